#pragma once
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/ui/ScreenState.h"
#include "screens/lobby/LobbyState.h"

namespace hotel {

class LobbyState;

// The hotel selection screen: one card per hotel; an open hotel's card moves the
// lobby to that hotel behind the fog.
class SelectHotelState : public ScreenState {
 public:
  static constexpr double kGuardSeconds = 1;       // game time between two hotel changes
  static constexpr double kReturnSeconds = 0.667;  // real time

  Ref<LobbyState> lobby;
  double timeStamp = -1000;

  HOTEL_FIELDS_WITH_BASE(ScreenState, lobby)

  void OnClickChangeWorld(int index);
  void OnClickClose();
  void OnEnter() override;
};

}  // namespace hotel
