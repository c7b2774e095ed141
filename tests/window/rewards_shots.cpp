// Pictures of the reward screens for docs/screenshots/rewards: boots the game on a
// throw-away save set up for one picture, opens the lobby, presses the buttons a player
// would, and writes the window's picture. Usage: hotel-rewards-shots SHOT FILE.png [WIDTH HEIGHT]
//   SHOT: reward-box reward-panel reward-rows daily-reward free-gem
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/SceneLoader.h"
#include "core/SceneController.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "data/Pack.h"
#include "platform/Engine.h"
#include "platform/KeyValueStorage.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/selection/SelectionInput.h"
#include "platform/ui/Button.h"
#include "render/RunWindow.h"
#include "screens/level/ScreenServices.h"
#include "screens/rewards/FreeGemAdPanel.h"
#include "screens/rewards/RewardCalendar.h"

namespace {

using namespace hotel;

struct Press {
  double at;  // seconds of real time after the lobby opens
  std::string path;
};

// Presses the planned buttons when their time comes.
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: hotel-rewards-shots SHOT FILE.png [WIDTH HEIGHT]\n");
    return 2;
  }
  const std::string shot = argv[1];
  const std::filesystem::path file = argv[2];
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("hotel-rewards-shot-" + std::to_string(std::rand()) + shot);
  std::filesystem::remove_all(dataDir);

  EngineOptions eo;
  eo.dataDir = dataDir;
  Engine engine(eo);
  InputSystem::Of(engine);
  SelectionInput::Of(engine);
  TemplateLibrary::Of(engine);
  SceneLoader::Install(engine);
  ScreenServices::Current().loadScene = [](const std::string& scene, bool) {
    std::fprintf(stderr, "the lobby asked for scene %s\n", scene.c_str());
  };
  if (!engine.Scenes().LoadSceneNow("Boot")) return 1;
  for (int i = 0; i < 120 && !(DataController::TryInstance() && DataController::TryInstance()->gameData); ++i)
    engine.Frame(1.0 / 60);
  // The boot flow goes on to the splash; the lobby opens from there, as the splash's
  // play button opens it.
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
  std::vector<Press> presses;
  double after = 3;
  const std::string lobby = "LobbyCanvas/LobbyStates/LobbyState/";
  KeyValueStorage& storage = engine.Storage();
  // Today's daily reward taken, unless the picture is of it.
  storage.SetInt("last_reward_date", reward_calendar::DateKey(reward_calendar::LocalNow()));
  if (shot == "reward-box" || shot == "reward-panel") {
    // The tenth level just won: the large progress box, of a fixed content.
    Win(1, 9);
    levels->InitCurrentLevel();
    levels->latestPassLevel = *levels->GetLevelData(1, 10);
    levels->totalCoinGain = 184;
    after = shot == "reward-box" ? 4.6 : 8;
  } else if (shot == "daily-reward") {
    Win(1, 12);
    storage.SetInt("reward_progress", 3);
    storage.SetInt("last_reward_date", 20000101);
    storage.SetInt("last_reward_day", 1);
    after = 3.5;
  } else if (shot == "reward-rows") {
    // The week's last day, claimed: five parts in two rows.
    Win(1, 12);
    storage.SetInt("reward_progress", 6);
    storage.SetInt("last_reward_date", 20000101);
    presses.push_back({3.5, "SubCanvas/DailyRewardState/Panel/ClaimButton"});
    after = 5.5;
  } else if (shot == "free-gem") {
    Win(1, 12);
    const std::vector<Pack> ladder = reward_tables::Load(reward_tables::kAdRewards);
    for (int i = 0; i < 6; ++i)
      storage.SetFloat(FreeGemAdPanel::StampKey(ladder[static_cast<std::size_t>(i)]),
                       reward_calendar::StampForStorage(reward_calendar::LocalStampNow()));
    presses.push_back({1.5, lobby + "SideColumn/FreeGemButton"});
    after = 4;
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
  window.title = "Hotel rewards";
  if (argc >= 5) {
    window.width = std::atoi(argv[3]);
    window.height = std::atoi(argv[4]);
  }
  // HOTEL_SHOT_AFTER overrides the moment (seconds), for looking at a step in between.
  if (const char* at = std::getenv("HOTEL_SHOT_AFTER")) after = std::atof(at);
  window.screenshotAfter = after;
  window.screenshotFile = file;
  const int rc = RunWindow(engine, window);
  std::filesystem::remove_all(dataDir);
  return rc;
}
