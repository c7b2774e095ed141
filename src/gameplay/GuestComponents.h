#pragma once

namespace hotel {

class ComponentRegistry;

// The component types of the guests that scene files may name.
void RegisterGuestComponents(ComponentRegistry& registry);

}  // namespace hotel
