#pragma once
#include <string>

#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

// Stands in for a lobby screen that a later update brings (upgrades, settings, free
// gems, events, daily rewards): the button works and says plainly that the screen is
// coming soon. The screen keeps the name its real version will have.
class PendingFeatureState : public ScreenState {
 public:
  static constexpr double kLeaveSeconds = 0.25;  // real time

  std::string featureName;  // "Upgrades"
  Ref<Text> title;

  HOTEL_FIELDS_WITH_BASE(ScreenState, featureName, title)

  void OnClickClose();
  void OnEnter() override;
};

}  // namespace hotel
