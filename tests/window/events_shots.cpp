// Pictures of the timed events' screens for docs/screenshots/events: boots the game on a
// throw-away save set up for one picture, opens the lobby, presses what a player would,
// and writes the window's picture. Usage: hotel-events-shots SHOT FILE.png [WIDTH HEIGHT]
//   SHOT: panel reward-box locked tutorial notice end shared streak-warning
#include <string>
#include <vector>

#include "ShotHarness.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "events/EventsController.h"
#include "events/ReputationEvent.h"

using namespace hotel;
using namespace hotel::shots;

namespace {

EventProgress Event(int progress, int milestone, std::vector<int> collected, double hoursAgo) {
  EventProgress e = EventProgress::Open(300001, progress, 72, EventsController::Now() - hoursAgo * 3600);
  e.milestone = milestone;
  e.rewardProgress = std::move(collected);
  return e;
}

int Prepare(ShotSetup& s) {
  GameData& game = *s.data.gameData;
  // Seen before: the pictures show the panels, not the first-time pop-ups.
  game.tutorialsData = {300001, 300002};
  const std::string events = "LobbyCanvas/LobbyStates/LobbyState/SideColumn/EventsButton";
  const std::string panel = "SubCanvas/EventState/Panel/";
  auto& list = game.eventProgresses;
  if (s.shot == "panel") {
    Win(1, 8);
    list.push_back(Event(7, 1, {1}, 30));  // the panel opens by itself on the day's first visit
  } else if (s.shot == "reward-box") {
    Win(1, 8);
    list.push_back(Event(7, 1, {1}, 30));
    s.presses.push_back({2.2, panel + "Open/Rewards/Reward3"});
  } else if (s.shot == "locked") {
    Win(1, 3);
    s.presses.push_back({1.5, events});
  } else if (s.shot == "tutorial") {
    Win(1, 8);
    list.push_back(Event(3, 0, {}, 2));
    s.presses.push_back({2.2, panel + "Open/HelpButton"});
    s.presses.push_back({2.6, "SubCanvas/EventTutorialState/Panel/NextButton"});
    s.after = 4;
  } else if (s.shot == "notice") {
    // The shipped tables open every event within a hotel's first ten levels, too early
    // for a notice ten levels ahead; this picture uses an entry that is far enough.
    Win(1, 1);
    game.tutorialsData = {300002};
    if (auto* event = ReputationEvent::Find()) event->unlockLevels = {{1, 12, 72}};
    s.levels.InitCurrentLevel();
    s.levels.latestPassLevel = *s.levels.GetLevelData(1, 1);
    s.levels.totalCoinGain = 60;
    s.after = 5;
  } else if (s.shot == "end" || s.shot == "shared") {
    Win(1, 9);
    list.push_back(Event(4, 2, {1, 2}, 80));
    s.after = 4;
    if (s.shot == "shared") {
      s.presses.push_back({3, "SubCanvas/EventEndState/Panel/ShareButton"});
      s.after = 3.8;
    }
  } else if (s.shot == "streak-warning") {
    // Into level 1_6 (a level without a rule to explain), then pause, quit, and confirm the quit.
    Win(1, 5);
    list.push_back(Event(6, 1, {1}, 5));
    // Every tutorial seen, so the picture shows the warning alone.
    game.tutorialsData.insert(game.tutorialsData.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    for (int id = 800000; id < 800999; ++id) game.tutorialsData.push_back(id);
    for (int item = 1000; item < 4000; ++item) game.tutorialsData.push_back(200000000 + item);
    const std::string level = "LevelCanvas/MainStates/";
    s.presses = {{1.5, "SubCanvas/EventState/Panel/CloseButton"},
                 {3, "LobbyCanvas/LobbyStates/LobbyState/PlayButton"},
                 {12, level + "PlayState/Pause"},
                 {13, level + "PauseState/Panel/QuitButton"},
                 {14, level + "QuitState/Panel/ConfirmButton"}};
    s.after = 15;
  } else {
    return Unknown(s.shot);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return Run({.name = "events",
              .title = "Hotel events",
              // The share of the "shared" picture goes to the throw-away folder, not the user's pictures.
              .privateHome = true,
              // The streak warning's level really opens.
              .sceneRequests =
                  [](const std::string& shot) {
                    if (shot != "streak-warning") LogSceneRequests();
                  },
              .prepare = Prepare},
             argc, argv);
}
