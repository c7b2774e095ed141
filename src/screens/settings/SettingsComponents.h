#pragma once

namespace hotel {

class ComponentRegistry;

// The settings screen, its side panels and the methods their buttons call.
void RegisterSettingsComponents(ComponentRegistry& registry);

}  // namespace hotel
