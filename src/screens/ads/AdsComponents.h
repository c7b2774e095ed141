#pragma once

namespace hotel {

class ComponentRegistry;

// The ad policy, its sources, the ad pop-ups and the bridge to the screens and sound.
void RegisterAdsComponents(ComponentRegistry& registry);

}  // namespace hotel
