#pragma once

namespace hotel {

class ComponentRegistry;

// The component types of the machines that scene files may name.
void RegisterMachineComponents(ComponentRegistry& registry);

}  // namespace hotel
