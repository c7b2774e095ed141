#pragma once

namespace hotel {

class ComponentRegistry;

// Accounts and local notifications: the controllers, the sign-in panels and the overlay.
void RegisterAccountComponents(ComponentRegistry& registry);

}  // namespace hotel
