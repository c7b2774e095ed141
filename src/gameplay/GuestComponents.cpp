/*
 * Ties each guest component type to the name scene files use for it.
 */
#include "gameplay/GuestComponents.h"
#include "gameplay/AssistantCharacter.h"
#include "gameplay/CommandIndexTag.h"
#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "gameplay/HotelProduct.h"
#include "gameplay/RoundClockController.h"
#include "platform/ComponentRegistry.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hotel {

void RegisterGuestComponents(ComponentRegistry& registry) {
  // The string is the name looked up, independent of the C++ class name; changing it would leave
  // scene files that use the old name without a match.
  registry.Register<CustomerController>("CustomerController");
  registry.Register<CustomerFactory>("CustomerFactory");
  registry.Register<CommandIndexTag>("CommandIndexTag");
  registry.Register<RoundClockController>("RoundClockController");
}

}  // namespace hotel
