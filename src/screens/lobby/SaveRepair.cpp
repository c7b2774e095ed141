/*
 * Checks a loaded GameData field by field and overwrites in place what is out of range, adding one
 * line of text per repair to the list it logs and returns. The two helpers take a field by
 * reference and leave good values untouched. Level marks come last and are checked only when the
 * level tables are loaded.
 */
#include "screens/lobby/SaveRepair.h"

#include <cmath>

#include "data/LevelDataController.h"
#include "platform/Log.h"
#include "screens/lobby/HeartClock.h"

namespace hotel {
namespace {

void FixStamp(double& stamp, double now, const char* name, std::vector<std::string>& fixes) {
  // The finite test is needed for minus infinity, which would pass as "not after now"; NaN already
  // fails the comparison. A stamp equal to now is kept.
  if (std::isfinite(stamp) && stamp <= now) return;
  fixes.push_back(std::string(name) + " " + std::to_string(stamp) + " is in the future; set to now");
  stamp = now;
}

void FixAtLeastZero(int& value, const char* name, std::vector<std::string>& fixes) {
  if (value >= 0) return;
  fixes.push_back(std::string(name) + " " + std::to_string(value) + " is negative; set to 0");
  value = 0;
}

}  // namespace

std::vector<std::string> SaveRepair::Clamp(GameData& d, double now, const LevelDataController* levels) {
  std::vector<std::string> fixes;
  if (d.heart < 0 || d.heart > HeartClock::kMaxHearts) {
    // The nearer end of the range is taken: -3 becomes 0, and anything above kMaxHearts becomes
    // kMaxHearts.
    const int fixed = d.heart < 0 ? 0 : HeartClock::kMaxHearts;
    fixes.push_back("hearts " + std::to_string(d.heart) + " out of range; set to " + std::to_string(fixed));
    d.heart = fixed;
  }
  FixStamp(d.heartTimeStamp, now, "heartTimeStamp", fixes);
  FixAtLeastZero(d.unlimitedHeartDuration, "unlimitedHeartDuration", fixes);
  // A stamp of 0 is the new game's; only one ahead of now is wrong.
  FixStamp(d.unlimitedHeartTimeStamp, now, "unlimitedHeartTimeStamp", fixes);
  FixAtLeastZero(d.coin, "coin", fixes);
  FixAtLeastZero(d.gem, "gem", fixes);
  // With no tables, or empty ones, every won level would look unknown and the player's whole
  // progress would be wiped, so the marks are left alone.
  if (levels && !levels->levelsData.empty()) {
    for (LevelState& s : d.levels) {
      if (s.level != 0 && s.level != 1) {
        fixes.push_back("level " + std::to_string(s.chapterId) + "_" + std::to_string(s.id) + " has mark " +
                        std::to_string(s.level) + "; read as won");
        s.level = 1;
      }
      // Runs after the mark has been normalised: a mark of 7 first becomes 1, and if the tables
      // lack that level it then becomes 0, giving two repair lines for one level.
      if (s.level == 1 && !levels->GetLevelData(s.chapterId, s.id)) {
        fixes.push_back("won level " + std::to_string(s.chapterId) + "_" + std::to_string(s.id) +
                        " is not in the tables; no longer counted");
        s.level = 0;
      }
    }
  }
  for (const auto& f : fixes) Log::Warning("save repaired: " + f);
  return fixes;
}

}  // namespace hotel
