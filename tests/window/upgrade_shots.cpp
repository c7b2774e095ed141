// Pictures of the upgrade screen for docs/screenshots/upgrade: boots the game on a
// throw-away save set up for one picture, opens the lobby, presses the buttons a player
// would, and writes the window's picture. Usage: hotel-upgrade-shots SHOT FILE.png [WIDTH HEIGHT]
//   SHOT: room machine pending no-coins hotel-3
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
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/selection/SelectionInput.h"
#include "platform/ui/Button.h"
#include "render/RunWindow.h"
#include "screens/level/ScreenServices.h"
#include "screens/upgrade/UpgradeRules.h"
#include "platform/KeyValueStorage.h"
#include "screens/rewards/DailyRewardController.h"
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
    std::fprintf(stderr, "usage: hotel-upgrade-shots SHOT FILE.png [WIDTH HEIGHT]\n");
    return 2;
  }
  const std::string shot = argv[1];
  const std::filesystem::path file = argv[2];
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("hotel-upgrade-shot-" + std::to_string(std::rand()) + shot);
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
  // Today's daily reward taken: its pop-up would cover the screen pictured.
  engine.Storage().SetInt(DailyRewardController::kLastDateKey, reward_calendar::DateKey(reward_calendar::LocalNow()));
  std::vector<Press> presses;
  const double after = 3;
  const std::string upgrade = "LobbyCanvas/LobbyStates/LobbyState/UpgradeButton";
  const std::string tiles = "SubCanvas/UpgradePanelState/Panel/Content/";
  presses.push_back({1.5, upgrade});
  if (shot == "room") {
    Win(1, 8);
    data->SetItemLevel(1201, 2);
    data->SetItemLevel(1302, 2);
    presses.push_back({2.2, tiles + "UpgradeLayout_1/Tiles/Tile_1201"});
  } else if (shot == "machine") {
    Win(1, 12);
    data->SetItemLevel(1302, 2);
    data->SetItemLevel(1303, 3);
    presses.push_back({2.2, tiles + "UpgradeLayout_1/Tiles/Tile_1303"});
  } else if (shot == "pending") {
    Win(1, 12);
    data->SetItemLevel(1303, 2);
    // Started 12 minutes ago: 8 of its 20 minutes are left.
    data->SetItemStamp(1303, upgrade_rules::Now() - 12 * 60);
    presses.push_back({2.2, tiles + "UpgradeLayout_1/Tiles/Tile_1303"});
  } else if (shot == "no-coins") {
    Win(1, 12);
    data->gameData->coin = 90;
    presses.push_back({2.2, tiles + "UpgradeLayout_1/Tiles/Tile_1303"});
    presses.push_back({2.4, "SubCanvas/UpgradePanelState/Panel/Details/BuyRow/UpgradeButton"});
  } else if (shot == "hotel-3") {
    Win(1, 20);
    Win(2, 20);
    Win(3, 9);
    data->SetItemLevel(3302, 2);
    presses.push_back({2.2, tiles + "UpgradeLayout_3/Tiles/Tile_3302"});
  } else {
    std::fprintf(stderr, "unknown shot '%s'\n", shot.c_str());
    return 2;
  }
  levels->InitCurrentLevel();
  // The lobby shows hotel 1 unless the shot is of another hotel.
  if (shot != "hotel-3") levels->currentLevel = *levels->GetLevelData(1, shot == "room" ? 9 : 13);
  data->SaveData();
  if (!engine.Scenes().LoadSceneNow("Menu")) return 1;
  auto* presser = engine.AddSystem<Presser>(engine, presses);
  presser->start_ = Time::realtimeSinceStartup();

  WindowOptions window;
  window.title = "Hotel upgrades";
  if (argc >= 5) {
    window.width = std::atoi(argv[3]);
    window.height = std::atoi(argv[4]);
  }
  window.screenshotAfter = after;
  window.screenshotFile = file;
  const int rc = RunWindow(engine, window);
  std::filesystem::remove_all(dataDir);
  return rc;
}
