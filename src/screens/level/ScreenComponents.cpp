#include "content/ComponentLists.h"
#include "platform/ComponentRegistry.h"

namespace hotel {

// The level's and the lobby's screens.
void RegisterScreenComponents(ComponentRegistry& registry) {}

}  // namespace hotel
