#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Record.h"

namespace hotel {

// Upgrade state of one room, ingredient or machine.
struct ItemState {
  std::int32_t id = 0;
  std::int32_t level = 1;
  double timeStamp = 0;  // start of the upgrade in progress (seconds since 2000); 0 = none
  HOTEL_FIELDS(id, level, timeStamp)
};

// Per-kind lists of older saves; read only to move them into GameData::items.
struct MachineState : ItemState {};
struct IngredientState : ItemState {};
struct RoomDataState : ItemState {};

struct LevelState {
  std::int32_t chapterId = 0;
  std::int32_t id = 0;
  std::int32_t level = 0;  // 1 = won
  HOTEL_FIELDS(chapterId, id, level)
};

struct BoostState {
  std::int32_t id = 0;  // a BoostType value
  std::int32_t quantity = 0;
  bool firstTime = true;  // until the boost is used once
  HOTEL_FIELDS(id, quantity, firstTime)
};

// Progress of one timed event (the event framework's record; its id's last two decimal
// digits are the hotel).
struct EventProgress {
  std::int32_t id = 0;
  // Timed events: every field below was added after the first saves.
  std::int32_t progress = 0;                      // the event's counter (reputation: wins in a row)
  std::int32_t milestone = 0;                     // milestones reached
  std::vector<std::int32_t> rewardProgress = {};  // milestones whose reward is collected
  std::int32_t lifeTime = 0;                      // seconds
  double firstSpawn = 0;                          // local wall-clock seconds since 2000
  bool isDone = false;
  HOTEL_FIELDS(id, progress, milestone, rewardProgress, lifeTime, firstSpawn, isDone)

  // A new record; `lifeTimeHours` in hours, as the unlock tables give it.
  static EventProgress Open(std::int32_t eventId, std::int32_t startProgress, std::int32_t lifeTimeHours, double spawn);
};

// The player's save.
struct GameData {
  std::int32_t heart = 5;
  std::int32_t unlimitedHeartDuration = 0;  // seconds left
  std::int32_t coin = 0;
  std::int32_t gem = 0;
  std::int32_t lostCount = 0;  // levels lost or quit since the last win
  double heartTimeStamp = 0;   // start of the current heart refill period (UTC)
  double unlimitedHeartTimeStamp = 0;
  double firstDayTimeStamp = 0;  // first start, local wall-clock seconds since 2000
  std::vector<BoostState> boosts;
  std::vector<MachineState> machines;
  std::vector<IngredientState> ingredients;
  std::vector<RoomDataState> rooms;
  std::vector<ItemState> items;
  std::vector<LevelState> levels;
  std::vector<std::int32_t> tutorialsData;
  std::vector<std::int32_t> dayPlayed;  // local dates as yyyymmdd
  std::vector<EventProgress> eventProgresses;
  HOTEL_FIELDS(heart, unlimitedHeartDuration, coin, gem, lostCount, heartTimeStamp, unlimitedHeartTimeStamp,
               firstDayTimeStamp, boosts, machines, ingredients, rooms, items, levels, tutorialsData, dayPlayed,
               eventProgresses)

  // Linear searches, first match; null when absent. Pointers last until the lists change.
  ItemState* GetItem(int id);
  const ItemState* GetItem(int id) const;
  LevelState* GetLevel(int chapter, int id);
  const LevelState* GetLevel(int chapter, int id) const;
  BoostState* GetBoost(int id);
  const BoostState* GetBoost(int id) const;
  // One more level lost or quit; the count stops at the largest int instead of wrapping.
  void CountLoss() {
    if (lostCount < INT32_MAX) ++lostCount;
  }
  // Level states with level above 0 (won levels).
  int GetTotalLevel() const;
  // Paths of values that no writer of this game produces (negative coins, an upgrade
  // level outside 1 to 5, a level state neither won nor open): signs of a damaged file
  // that clamping could only guess at.
  std::vector<std::string> ImpossibleValues() const;
  // Whether a save may lack the field at `path` ("items[3].level"): true only for fields
  // added to the record after saves were first written, which older saves cannot have.
  // Each new field of a save record goes on that list (GameData.cpp).
  static bool MayBeAbsent(const std::string& path);
};

}  // namespace hotel
