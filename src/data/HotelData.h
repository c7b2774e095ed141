#pragma once
#include <string>
#include <vector>

#include "platform/Record.h"

namespace hotel {

// Anything the player upgrades. Per-level arrays are indexed by the item's current
// upgrade level; the length of upgradeDuration is its maximum level.
struct ItemData {
  int hotelId = 0;  // set from the owning hotel when the hotel table loads
  int id = 0;       // unique across hotels and item kinds
  int level = 1;    // starting upgrade level
  int unlock = 1;   // level of the hotel from which the item is in the level scene
  std::string name;
  std::vector<int> upgradePrices;              // coins
  std::vector<int> upgradeGem{0, 0, 0, 0, 0};  // gems instead; 0 = no gem option
  std::vector<int> upgradeDuration;            // minutes
  HOTEL_FIELDS(hotelId, id, level, unlock, name, upgradePrices, upgradeGem, upgradeDuration)
};

struct RoomData : ItemData {
  std::vector<int> checkInRewards;  // coins when a guest takes the room
  std::vector<int> checkoutReward;  // coins when the guest checks out
  std::vector<int> ordersWaitTime;  // seconds a guest in the room waits for an order
  HOTEL_FIELDS_WITH_BASE(ItemData, checkInRewards, checkoutReward, ordersWaitTime)
};

struct IngredientData : ItemData {
  std::vector<int> golds;  // coins one serving earns
  HOTEL_FIELDS_WITH_BASE(ItemData, golds)
};

struct MachineData : ItemData {
  std::vector<float> workTimes;                   // seconds one piece of work takes
  std::vector<int> count;                         // capacity; a first -2 marks a patience machine
  std::vector<float> activeTimes{0, 0, 0, 0, 0};  // seconds a started machine stays active
  HOTEL_FIELDS_WITH_BASE(ItemData, workTimes, count, activeTimes)
};

struct HotelData {
  int id = 0;            // hotel number (chapter), 1, 2, 3 ... without gaps
  int requirement = 10;  // levels to win here before the next hotel opens
  std::string hotelName;
  std::string sceneName;          // first part of the scene name of its levels
  std::string upgradeRecommends;  // "L_ID_LV-L_ID_LV..."
  std::vector<RoomData> rooms;
  std::vector<IngredientData> ingredients;
  std::vector<MachineData> machines;
  HOTEL_FIELDS(id, requirement, hotelName, sceneName, upgradeRecommends, rooms, ingredients, machines)
};

}  // namespace hotel
