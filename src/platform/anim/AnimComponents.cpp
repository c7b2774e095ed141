/*
 * Binds each animation component class to its name string in the given registry, keeping no state
 * here.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"

namespace hotel {

void RegisterAnimComponents(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator");
  registry.Register<SkeletonAnimation>("SkeletonAnimation");
}

}  // namespace hotel
