#pragma once

namespace hotel {

class ComponentRegistry;

// The timed events' components (controllers and screens), the methods their buttons
// call, and the screens the events open.
void RegisterEventsComponents(ComponentRegistry& registry);

}  // namespace hotel
