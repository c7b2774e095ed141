#pragma once
#include <cstdint>

namespace hotel {

// Game-flow news. The numbers are fixed: 6 and 12 have no sender but keep their place.
// Beside each type, what its payload holds (Message::Item index: type); every sender
// keeps to it, so a receiver can rely on it. A type without a note carries nothing.
enum class PellMessageType : std::int32_t {
  OnGameStart = 0,  // 0: std::vector<int>, the level's condition ids
  OnGameEnd = 1,
  OnWinGame = 2,   // 0: LevelData, the level won
  OnLoseGame = 3,  // 0: LevelData, the level lost or quit
  OnDataChange = 4,
  OnCustomerBecameFirst = 5,  // 0: Vec3, where the guest stands
  OnCustomerStopWaiting = 6,
  OnGamePlay = 7,
  OnGamePause = 8,
  OnCustomerOrder = 9,      // 0: std::vector<int>, the item ids ordered
  OnCustomerCheckout = 10,  // 0: Vec3, where the guest stands
  OnCustomerCheckin = 11,   // 0: Vec3, where the guest stands
  OnCloseQueuePopup = 12,
  OnChangeScene = 13,
  OnFullHand = 14,
  OnCompleteTutorial = 15,
  OnDoneLegitAction = 16,         // 0: GameObject*, what was tapped (a machine, a room, a guest); may be absent
  OnTryDeliverNonThrowable = 17,  // 0: RestRoom*, the room; 1: int, the item id it asks for
};

// The type's name as written in scene data ("OnGameStart"); empty for unknown values.
const char* PellMessageTypeName(PellMessageType type);
// Parses a name or a decimal number; false when it is neither.
bool ParsePellMessageType(const char* text, PellMessageType& out);

}  // namespace hotel
