#pragma once

namespace hotel {

class ComponentRegistry;

// The component types that scene files may name, one list per subsystem. Each list is
// defined next to the types it names.
void RegisterPlatformComponents(ComponentRegistry& registry);
void RegisterCoreComponents(ComponentRegistry& registry);
void RegisterGuestComponents(ComponentRegistry& registry);
void RegisterStaffComponents(ComponentRegistry& registry);
void RegisterMachineComponents(ComponentRegistry& registry);
void RegisterScreenComponents(ComponentRegistry& registry);
void RegisterLobbyComponents(ComponentRegistry& registry);
void RegisterServiceComponents(ComponentRegistry& registry);

// All of the above, into the global registry (once).
void RegisterAllComponents();

}  // namespace hotel
