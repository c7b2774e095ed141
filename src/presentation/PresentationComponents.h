#pragma once

namespace hotel {

class ComponentRegistry;
class Engine;

// The component types of presentation that scene files may name.
void RegisterPresentationComponents(ComponentRegistry& registry);
// Turns the defaults on for the scenes of `engine`: every button gets its press effect
// and click, every tappable its bounce.
void InstallPresentationDefaults(Engine& engine);

}  // namespace hotel
