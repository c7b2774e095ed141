#pragma once

namespace hotel {

class ComponentRegistry;

// The upgrade screen's components and the methods its buttons call.
void RegisterUpgradeComponents(ComponentRegistry& registry);

}  // namespace hotel
