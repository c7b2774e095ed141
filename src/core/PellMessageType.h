#pragma once
#include <cstdint>

namespace hotel {

// Game-flow news. The numbers are fixed: 6 and 12 have no sender but keep their place.
enum class PellMessageType : std::int32_t {
  OnGameStart = 0,
  OnGameEnd = 1,
  OnWinGame = 2,
  OnLoseGame = 3,
  OnDataChange = 4,
  OnCustomerBecameFirst = 5,
  OnCustomerStopWaiting = 6,
  OnGamePlay = 7,
  OnGamePause = 8,
  OnCustomerOrder = 9,
  OnCustomerCheckout = 10,
  OnCustomerCheckin = 11,
  OnCloseQueuePopup = 12,
  OnChangeScene = 13,
  OnFullHand = 14,
  OnCompleteTutorial = 15,
  OnDoneLegitAction = 16,
  OnTryDeliverNonThrowable = 17,
};

// The type's name as written in scene data ("OnGameStart"); empty for unknown values.
const char* PellMessageTypeName(PellMessageType type);
// Parses a name or a decimal number; false when it is neither.
bool ParsePellMessageType(const char* text, PellMessageType& out);

}  // namespace hotel
