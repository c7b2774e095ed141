/*
 * Gives the platform's component types the names under which scene files ask for them, from camera
 * and sprites to colliders, selection and navigation.
 */
#include "content/ComponentLists.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Singleton.h"
#include "platform/SpriteRenderer.h"
#include "platform/anim/AnimComponents.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/selection/Selectable.h"
#include "platform/ui/UiComponents.h"

namespace hotel {

void RegisterPlatformComponents(ComponentRegistry& r) {
  r.Register<Camera>("Camera");
  r.Register<SingletonInitializer>("SingletonInitializer");
  r.Register<SpriteRenderer>("SpriteRenderer");
  r.Register<CircleCollider2D>("CircleCollider2D");
  r.Register<BoxCollider2D>("BoxCollider2D");
  r.Register<PolygonCollider2D>("PolygonCollider2D");
  r.Register<Selectable>("Selectable");
  r.Register<NavMeshAgent>("NavMeshAgent");
  r.Register<NavMeshSurface>("NavMeshSurface");
  // The UI and animation types come from their own lists but go into the same registry, so scenes
  // name them just like the ones above.
  RegisterUiComponents(r);
  RegisterAnimComponents(r);
}

}  // namespace hotel
