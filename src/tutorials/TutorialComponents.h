#pragma once

namespace hotel {

class ComponentRegistry;

// The tutorials' component types and the methods their overlay buttons call.
void RegisterTutorialComponents(ComponentRegistry& registry);

}  // namespace hotel
