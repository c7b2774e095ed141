#pragma once

namespace hotel {

class ComponentRegistry;
class Engine;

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
// Also gives every button its press effect and click, every tappable its bounce.
void RegisterPresentationComponents(ComponentRegistry& registry);
// Turns those defaults on for the scenes of `engine`.
void InstallPresentationDefaults(Engine& engine);

// All of the above, into the global registry (once).
void RegisterAllComponents();

}  // namespace hotel
