// Pictures of the reward screens for docs/screenshots/rewards: boots the game on a
// throw-away save set up for one picture, opens the lobby, presses the buttons a player
// would, and writes the window's picture. Usage: hotel-rewards-shots SHOT FILE.png [WIDTH HEIGHT]
//   SHOT: reward-box reward-panel reward-rows daily-reward free-gem
#include <vector>

#include "ShotHarness.h"
#include "data/LevelDataController.h"
#include "data/Pack.h"
#include "platform/Engine.h"
#include "platform/KeyValueStorage.h"
#include "screens/rewards/FreeGemAdPanel.h"
#include "screens/rewards/RewardCalendar.h"

using namespace hotel;
using namespace hotel::shots;

namespace {

int Prepare(ShotSetup& s) {
  KeyValueStorage& storage = s.engine.Storage();
  // Today's daily reward taken, unless the picture is of it.
  DailyRewardTaken(s.engine);
  if (s.shot == "reward-box" || s.shot == "reward-panel") {
    // The tenth level just won: the large progress box, of a fixed content.
    Win(1, 9);
    s.levels.InitCurrentLevel();
    s.levels.latestPassLevel = *s.levels.GetLevelData(1, 10);
    s.levels.totalCoinGain = 184;
    s.after = s.shot == "reward-box" ? 4.6 : 8;
  } else if (s.shot == "daily-reward") {
    Win(1, 12);
    storage.SetInt("reward_progress", 3);
    storage.SetInt("last_reward_date", 20000101);
    storage.SetInt("last_reward_day", 1);
    s.after = 3.5;
  } else if (s.shot == "reward-rows") {
    // The week's last day, claimed: five parts in two rows.
    Win(1, 12);
    storage.SetInt("reward_progress", 6);
    storage.SetInt("last_reward_date", 20000101);
    s.presses.push_back({3.5, "SubCanvas/DailyRewardState/Panel/ClaimButton"});
    s.after = 5.5;
  } else if (s.shot == "free-gem") {
    Win(1, 12);
    const std::vector<Pack> ladder = reward_tables::Load(reward_tables::kAdRewards);
    for (int i = 0; i < 6; ++i)
      storage.SetFloat(FreeGemAdPanel::StampKey(ladder[static_cast<std::size_t>(i)]),
                       reward_calendar::StampForStorage(reward_calendar::LocalStampNow()));
    s.presses.push_back({1.5, "LobbyCanvas/LobbyStates/LobbyState/SideColumn/FreeGemButton"});
    s.after = 4;
  } else {
    return Unknown(s.shot);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return Run({.name = "rewards", .title = "Hotel rewards", .prepare = Prepare}, argc, argv);
}
