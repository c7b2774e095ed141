// Pictures of the timed events' screens for docs/screenshots/events: boots the game on a
// throw-away save set up for one picture, opens the lobby, presses what a player would,
// and writes the window's picture. Usage: hotel-events-shots SHOT FILE.png [WIDTH HEIGHT]
//   SHOT: panel reward-box locked tutorial notice end shared streak-warning
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/SceneLoader.h"
#include "core/SceneController.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "events/EventsController.h"
#include "events/ReputationEvent.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/selection/SelectionInput.h"
#include "platform/ui/Button.h"
#include "render/RunWindow.h"
#include "screens/level/ScreenServices.h"

namespace {

using namespace hotel;

struct Press {
  double at;  // seconds of real time after the lobby opens
  std::string path;
};

class Presser : public EngineSystem {
 public:
  Presser(Engine& engine, std::vector<Press> presses) : engine_(engine), presses_(std::move(presses)) {}
  void OnInput() override {
    const double t = Time::realtimeSinceStartup() - start_;
    for (auto& p : presses_)
      if (!p.path.empty() && t >= p.at) {
        if (!Button::PressByPath(engine_, p.path)) std::fprintf(stderr, "could not press %s\n", p.path.c_str());
        p.path.clear();
      }
  }
  double start_ = 0;

 private:
  Engine& engine_;
  std::vector<Press> presses_;
};

void Win(int hotel, int n) {
  auto* data = DataController::Instance();
  for (int id = 1; id <= n; ++id)
    if (LevelState* s = data->GetLevelById(hotel, id)) s->level = 1;
}

EventProgress Event(int progress, int milestone, std::vector<int> collected, double hoursAgo) {
  EventProgress e = EventProgress::Open(300001, progress, 72, EventsController::Now() - hoursAgo * 3600);
  e.milestone = milestone;
  e.rewardProgress = std::move(collected);
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: hotel-events-shots SHOT FILE.png [WIDTH HEIGHT]\n");
    return 2;
  }
  const std::string shot = argv[1];
  const std::filesystem::path file = argv[2];
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("hotel-events-shot-" + std::to_string(std::rand()) + shot);
  std::filesystem::remove_all(dataDir);
  // The share of the "shared" picture goes to this throw-away folder, not the user's pictures.
  setenv("HOME", dataDir.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dataDir / "config").c_str(), 1);

  EngineOptions eo;
  eo.dataDir = dataDir;
  Engine engine(eo);
  InputSystem::Of(engine);
  SelectionInput::Of(engine);
  TemplateLibrary::Of(engine);
  SceneLoader::Install(engine);
  if (shot != "streak-warning")
    ScreenServices::Current().loadScene = [](const std::string& scene, bool) {
      std::fprintf(stderr, "the lobby asked for scene %s\n", scene.c_str());
    };
  if (!engine.Scenes().LoadSceneNow("Boot")) return 1;
  for (int i = 0; i < 120 && !(DataController::TryInstance() && DataController::TryInstance()->gameData); ++i)
    engine.Frame(1.0 / 60);
  for (int i = 0; i < 900; ++i) {
    Scene* active = engine.Scenes().GetActiveScene();
    auto* flow = SceneController::TryInstance();
    if (active && active->name() == "Splash" && flow && !flow->IsChanging()) break;
    engine.Frame(1.0 / 60);
  }
  auto* data = DataController::TryInstance();
  auto* levels = LevelDataController::TryInstance();
  if (!data || !data->gameData || !levels) return 1;

  data->gameData->coin = 1250;
  data->gameData->gem = 45;
  data->gameData->heart = 4;
  // Seen before: the pictures show the panels, not the first-time pop-ups.
  data->gameData->tutorialsData = {300001, 300002};
  std::vector<Press> presses;
  double after = 3;
  const std::string events = "LobbyCanvas/LobbyStates/LobbyState/SideColumn/EventsButton";
  const std::string panel = "SubCanvas/EventState/Panel/";
  auto& list = data->gameData->eventProgresses;
  if (shot == "panel") {
    Win(1, 8);
    list.push_back(Event(7, 1, {1}, 30));  // the panel opens by itself on the day's first visit
  } else if (shot == "reward-box") {
    Win(1, 8);
    list.push_back(Event(7, 1, {1}, 30));
    presses.push_back({2.2, panel + "Open/Rewards/Reward3"});
  } else if (shot == "locked") {
    Win(1, 3);
    presses.push_back({1.5, events});
  } else if (shot == "tutorial") {
    Win(1, 8);
    list.push_back(Event(3, 0, {}, 2));
    presses.push_back({2.2, panel + "Open/HelpButton"});
    presses.push_back({2.6, "SubCanvas/EventTutorialState/Panel/NextButton"});
    after = 4;
  } else if (shot == "notice") {
    // The shipped tables open every event within a hotel's first ten levels, too early
    // for a notice ten levels ahead; this picture uses an entry that is far enough.
    Win(1, 1);
    data->gameData->tutorialsData = {300002};
    if (auto* event = ReputationEvent::Find()) event->unlockLevels = {{1, 12, 72}};
    levels->InitCurrentLevel();
    levels->latestPassLevel = *levels->GetLevelData(1, 1);
    levels->totalCoinGain = 60;
    after = 5;
  } else if (shot == "end" || shot == "shared") {
    Win(1, 9);
    list.push_back(Event(4, 2, {1, 2}, 80));
    after = 4;
    if (shot == "shared") {
      presses.push_back({3, "SubCanvas/EventEndState/Panel/ShareButton"});
      after = 3.8;
    }
  } else if (shot == "streak-warning") {
    // Into level 1_6 (a level without a rule to explain), then pause, quit, and confirm the quit.
    Win(1, 5);
    list.push_back(Event(6, 1, {1}, 5));
    // Every tutorial seen, so the picture shows the warning alone.
    data->gameData->tutorialsData.insert(data->gameData->tutorialsData.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    for (int id = 800000; id < 800999; ++id) data->gameData->tutorialsData.push_back(id);
    for (int item = 1000; item < 4000; ++item) data->gameData->tutorialsData.push_back(200000000 + item);
    const std::string level = "LevelCanvas/MainStates/";
    presses = {{1.5, "SubCanvas/EventState/Panel/CloseButton"},
               {3, "LobbyCanvas/LobbyStates/LobbyState/PlayButton"},
               {12, level + "PlayState/Pause"},
               {13, level + "PauseState/Panel/QuitButton"},
               {14, level + "QuitState/Panel/ConfirmButton"}};
    after = 15;
  } else {
    std::fprintf(stderr, "unknown shot '%s'\n", shot.c_str());
    return 2;
  }
  if (!levels->latestPassLevel) levels->InitCurrentLevel();
  data->SaveData();
  if (!engine.Scenes().LoadSceneNow("Menu")) return 1;
  auto* presser = engine.AddSystem<Presser>(engine, presses);
  presser->start_ = Time::realtimeSinceStartup();

  WindowOptions window;
  window.title = "Hotel events";
  if (argc >= 5) {
    window.width = std::atoi(argv[3]);
    window.height = std::atoi(argv[4]);
  }
  if (const char* at = std::getenv("HOTEL_SHOT_AFTER")) after = std::atof(at);
  window.screenshotAfter = after;
  window.screenshotFile = file;
  const int rc = RunWindow(engine, window);
  std::filesystem::remove_all(dataDir);
  return rc;
}
