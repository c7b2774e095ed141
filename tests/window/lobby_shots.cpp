// Pictures of the lobby for docs/screenshots: boots the game on a throw-away save set up
// for one picture, opens the lobby, presses the buttons a player would, and writes the
// window's picture. Usage: hotel-lobby-shots SHOT FILE.png [WIDTH HEIGHT]
//   SHOT: lobby-1 lobby-2 lobby-3 play-panel refill-panel hotel-selection level-reward
#include "ShotHarness.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"

using namespace hotel;
using namespace hotel::shots;

namespace {

int Prepare(ShotSetup& s) {
  const std::string lobby = "LobbyCanvas/LobbyStates/LobbyState/";
  if (s.shot == "lobby-1") {
    Win(1, 3);
  } else if (s.shot == "lobby-2") {
    Win(1, 10);
    Win(2, 4);
  } else if (s.shot == "lobby-3") {
    Win(1, 10);
    Win(2, 10);
    Win(3, 6);
  } else if (s.shot == "play-panel") {
    Win(1, 8);
    s.presses.push_back({1.5, lobby + "PlayButton"});
  } else if (s.shot == "refill-panel") {
    Win(1, 8);
    s.data.gameData->heart = 0;
    s.presses.push_back({1.5, "CurrencyCanvas/CurrencyBar/EnergyPanel/PlusButton"});
  } else if (s.shot == "hotel-selection") {
    Win(1, 12);
    Win(2, 3);
    s.presses.push_back({1.5, lobby + "HotelButton"});
    s.after = 4;
  } else if (s.shot == "level-reward") {
    Win(1, 9);
    s.levels.InitCurrentLevel();
    s.levels.latestPassLevel = *s.levels.GetLevelData(1, 10);
    s.levels.totalCoinGain = 184;
    s.after = 4.2;
  } else {
    return Unknown(s.shot);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return Run({.name = "lobby", .title = "Hotel lobby", .prepare = Prepare}, argc, argv);
}
