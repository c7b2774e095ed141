#pragma once

#include "gameplay/GuestComponents.h"
#include "gameplay/StaffComponents.h"
#include "machines/MachineComponents.h"
#include "presentation/PresentationComponents.h"
#include "screens/account/AccountComponents.h"
#include "screens/ads/AdsComponents.h"
#include "screens/events/EventsComponents.h"
#include "screens/level/ScreenComponents.h"
#include "screens/lobby/LobbyComponents.h"
#include "screens/rewards/RewardsComponents.h"
#include "screens/settings/SettingsComponents.h"
#include "screens/upgrade/UpgradeComponents.h"
#include "services/ServiceComponents.h"
#include "tutorials/TutorialComponents.h"

namespace hotel {

class ComponentRegistry;
class Engine;

// The component types that scene files may name, one list per subsystem. Each list is
// declared and defined next to the types it names; these two are the content's own.
void RegisterPlatformComponents(ComponentRegistry& registry);
void RegisterCoreComponents(ComponentRegistry& registry);

// All of the above, into the global registry (once).
void RegisterAllComponents();

}  // namespace hotel
