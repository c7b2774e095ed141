#pragma once

namespace hotel {

class ComponentRegistry;

// The component types of this subsystem that scene files may name.
void RegisterServiceComponents(ComponentRegistry& registry);

}  // namespace hotel
