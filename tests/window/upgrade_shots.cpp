// Pictures of the upgrade screen for docs/screenshots/upgrade: boots the game on a
// throw-away save set up for one picture, opens the lobby, presses the buttons a player
// would, and writes the window's picture. Usage: hotel-upgrade-shots SHOT FILE.png [WIDTH HEIGHT]
//   SHOT: room machine pending no-coins hotel-3
#include "ShotHarness.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "screens/upgrade/UpgradeRules.h"

using namespace hotel;
using namespace hotel::shots;

namespace {

int Prepare(ShotSetup& s) {
  DataController& data = s.data;
  // Today's daily reward taken: its pop-up would cover the screen pictured.
  DailyRewardTaken(s.engine);
  const std::string tiles = "SubCanvas/UpgradePanelState/Panel/Content/";
  s.presses.push_back({1.5, "LobbyCanvas/LobbyStates/LobbyState/UpgradeButton"});
  if (s.shot == "room") {
    Win(1, 8);
    data.SetItemLevel(1201, 2);
    data.SetItemLevel(1302, 2);
    s.presses.push_back({2.2, tiles + "UpgradeLayout_1/Tiles/Tile_1201"});
  } else if (s.shot == "machine") {
    Win(1, 12);
    data.SetItemLevel(1302, 2);
    data.SetItemLevel(1303, 3);
    s.presses.push_back({2.2, tiles + "UpgradeLayout_1/Tiles/Tile_1303"});
  } else if (s.shot == "pending") {
    Win(1, 12);
    data.SetItemLevel(1303, 2);
    // Started 12 minutes ago: 8 of its 20 minutes are left.
    data.SetItemStamp(1303, upgrade_rules::Now() - 12 * 60);
    s.presses.push_back({2.2, tiles + "UpgradeLayout_1/Tiles/Tile_1303"});
  } else if (s.shot == "no-coins") {
    Win(1, 12);
    data.gameData->coin = 90;
    s.presses.push_back({2.2, tiles + "UpgradeLayout_1/Tiles/Tile_1303"});
    s.presses.push_back({2.4, "SubCanvas/UpgradePanelState/Panel/Details/BuyRow/UpgradeButton"});
  } else if (s.shot == "hotel-3") {
    Win(1, 20);
    Win(2, 20);
    Win(3, 9);
    data.SetItemLevel(3302, 2);
    s.presses.push_back({2.2, tiles + "UpgradeLayout_3/Tiles/Tile_3302"});
  } else {
    return Unknown(s.shot);
  }
  s.levels.InitCurrentLevel();
  // The lobby shows hotel 1 unless the shot is of another hotel.
  if (s.shot != "hotel-3") s.levels.currentLevel = *s.levels.GetLevelData(1, s.shot == "room" ? 9 : 13);
  s.initLevels = false;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return Run({.name = "upgrade", .title = "Hotel upgrades", .hearts = std::nullopt, .prepare = Prepare}, argc, argv);
}
