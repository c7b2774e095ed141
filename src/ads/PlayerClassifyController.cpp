/*
 * Sorts the player into class 0, 1 or 2 by levels passed and uses that number as an index into the
 * per-class ad rules. LoadData must run first for loaded rules to apply; until then the default
 * record is in force.
 */
#include "ads/PlayerClassifyController.h"

#include "data/LevelDataController.h"
#include "data/TableSource.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "services/RemoteConfigController.h"

namespace hotel {

void PlayerClassifyController::LoadData() {
  std::string text;
  if (auto* remote = RemoteConfigController::TryInstance()) text = remote->GetPlayerClassifyData();
  // Falls through to the built-in copy when the remote text is empty or LoadFrom rejects it.
  if (!text.empty() && LoadFrom(text)) return;
  const std::string builtIn = TableSource::ReadResource("player_classify_data").value_or("");
  // If both sources fail, the defaults remain: thresholds 15 and 40 with empty rule lists.
  if (!LoadFrom(builtIn)) playerClassifyData = {};
}

bool PlayerClassifyController::LoadFrom(const std::string& json) {
  // Read into a local and moved only after the checks, so a rejected text leaves the current rules
  // untouched.
  PlayerClassifyData data;
  std::string error;
  if (json.empty() || !FromJson(json, data, &error)) {
    if (!json.empty()) Log::Error("player_classify_data cannot be read: " + error);
    return false;
  }
  if (data.levelThresholds.size() < 2) {
    Log::Error("player_classify_data needs two level thresholds");
    return false;
  }
  playerClassifyData = std::move(data);
  return true;
}

// The thresholds are exclusive: with 15 and 40, 15 passed levels give class 0, 16 give 1, 40 still
// 1 and 41 give 2.
int PlayerClassifyController::ClassFor(const PlayerClassifyData& data, int passed) {
  const auto& t = data.levelThresholds;
  if (t.size() >= 2 && passed > t[1]) return 2;
  if (!t.empty() && passed > t[0]) return 1;
  return 0;
}

int PlayerClassifyController::GetPlayerClassifyLevel() const {
  const auto* levels = LevelDataController::TryInstance();
  return ClassFor(playerClassifyData, levels ? levels->GetCurrentTotalPassedLevel() : 0);
}

// A class the table does not cover takes the highest one it has.
AdsSettings PlayerClassifyController::GetAdsSettings() const {
  const auto& all = playerClassifyData.adsSettingsCollection;
  if (all.empty()) return {};
  // With two entries, class 2 is capped to index 1. The empty list was handled above, as size() -
  // 1 would wrap around.
  return all[std::min<std::size_t>(static_cast<std::size_t>(GetPlayerClassifyLevel()), all.size() - 1)];
}

AdsFullCondition PlayerClassifyController::GetAdsFullCondition() const {
  const auto& all = playerClassifyData.adsFullConditions;
  if (all.empty()) return {};
  return all[std::min<std::size_t>(static_cast<std::size_t>(GetPlayerClassifyLevel()), all.size() - 1)];
}

}  // namespace hotel
