#pragma once

namespace hotel {

class ComponentRegistry;

// The component types of the the assistant and the items that scene files may name.
void RegisterStaffComponents(ComponentRegistry& registry);

}  // namespace hotel
