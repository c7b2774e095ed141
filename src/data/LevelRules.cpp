/*
 * Answers rule questions for a level from its data, the hotel tables, the player's save and the
 * chosen boosts. Controllers are looked up at each call and may be absent; the answer then falls
 * back to false, null, a loss count of 0, desk level 1 or a fixed time.
 */
#include "data/LevelRules.h"

#include <algorithm>
#include <string>

#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/PassHelperController.h"
#include "platform/Log.h"

namespace hotel::level_rules {

bool HasCondition(const LevelData& level, ConditionKind kind) {
  return std::find(level.conditions.begin(), level.conditions.end(), static_cast<int>(kind)) != level.conditions.end();
}

bool IsBoostActive(BoostType boost) {
  auto* levels = LevelDataController::TryInstance();
  if (!levels) return false;
  return std::find(levels->boosts.begin(), levels->boosts.end(), boost) != levels->boosts.end();
}

const HelperData* CurrentHelper() {
  auto* helpers = PassHelperController::TryInstance();
  if (!helpers) return nullptr;
  int lostCount = 0;
  if (auto* data = DataController::TryInstance(); data && data->gameData) lostCount = data->gameData->lostCount;
  return helpers->GetHelperData(lostCount);
}

float ReceptionGreen(int deskId) {
  auto* hotels = HotelDataController::TryInstance();
  const MachineData* desk = hotels ? hotels->GetMachineDataById(deskId) : nullptr;
  if (!desk || desk->workTimes.empty()) {
    Log::Warning("no work times for the reception desk " + std::to_string(deskId));
    return kFallbackDeskGreen;
  }
  int level = 1;
  if (auto* data = DataController::TryInstance()) level = data->GetItemLevel(deskId);
  const int last = static_cast<int>(desk->workTimes.size()) - 1;
  // Level 1 reads entry 0. With three entries, level 5 is clamped to index 2, the last one; the
  // empty check above keeps that upper bound from being negative.
  return desk->workTimes[static_cast<std::size_t>(std::clamp(level - 1, 0, last))];
}

}  // namespace hotel::level_rules
