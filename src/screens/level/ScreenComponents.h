#pragma once

namespace hotel {

class ComponentRegistry;

// The component types of the level screens that scene files may name.
void RegisterScreenComponents(ComponentRegistry& registry);

}  // namespace hotel
