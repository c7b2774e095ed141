#pragma once

namespace hotel {

class ComponentRegistry;

// The reward screens' components and the methods their buttons call.
void RegisterRewardsComponents(ComponentRegistry& registry);

}  // namespace hotel
