#pragma once
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/ui/ScreenState.h"

namespace hotel {

// Shown once the last hotel's required levels are all won: more hotels are on the way.
class ComingSoonState : public ScreenState {
 public:
  static constexpr double kLeaveSeconds = 0.25;  // real time

  Ref<GameObject> popupHolder;

  HOTEL_FIELDS_WITH_BASE(ScreenState, popupHolder)

  void OnClickOk();
  void OnEnter() override;
};

}  // namespace hotel
