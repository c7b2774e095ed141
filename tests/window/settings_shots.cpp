// Pictures of the settings screen and its panels for docs/screenshots/settings: boots the
// game on a throw-away save, opens the lobby, presses the buttons a player would, and
// writes the window's picture. Usage: hotel-settings-shots SHOT FILE.png [WIDTH HEIGHT]
//   SHOT: settings settings-gift language gift-code gift-code-failed lobby-fr settings-fr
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
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/selection/SelectionInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "render/RunWindow.h"
#include "screens/level/ScreenServices.h"

namespace {

using namespace hotel;

struct Press {
  double at;  // seconds of real time after the lobby opens
  std::string path;
  std::string typed = {};  // when set: typed into the input field at `path` instead
};

// Presses the planned buttons when their time comes.
class Presser : public EngineSystem {
 public:
  Presser(Engine& engine, std::vector<Press> presses) : engine_(engine), presses_(std::move(presses)) {}
  void OnInput() override {
    const double t = Time::realtimeSinceStartup() - start_;
    for (auto& p : presses_)
      if (!p.path.empty() && t >= p.at) {
        if (!p.typed.empty()) {
          GameObject* o = engine_.Scenes().Find(p.path);
          if (auto* field = o ? o->GetComponent<InputField>() : nullptr) field->SetText(p.typed);
          else std::fprintf(stderr, "no input field at %s\n", p.path.c_str());
        } else if (!Button::PressByPath(engine_, p.path)) {
          std::fprintf(stderr, "could not press %s\n", p.path.c_str());
        }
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
    std::fprintf(stderr, "usage: hotel-lobby-shots SHOT FILE.png [WIDTH HEIGHT]\n");
    return 2;
  }
  const std::string shot = argv[1];
  const std::filesystem::path file = argv[2];
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("hotel-settings-shot-" + std::to_string(std::rand()) + shot);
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
  const std::string settings = "SubCanvas/SettingState/";
  Win(1, 4);
  if (shot == "settings") {
    presses.push_back({1.5, lobby + "SettingsButton"});
  } else if (shot == "settings-gift" || shot == "settings-fr") {
    Win(1, 8);
    if (shot == "settings-fr") Localization::ChooseLanguage("fr");
    presses.push_back({1.5, lobby + "SettingsButton"});
  } else if (shot == "language") {
    presses.push_back({1.5, lobby + "SettingsButton"});
    presses.push_back({2.2, settings + "Panel/LanguageButton"});
    presses.push_back({2.8, settings + "LanguagePanel/Panel/fr"});
    after = 3.5;
  } else if (shot == "gift-code" || shot == "gift-code-failed") {
    Win(1, 8);
    presses.push_back({1.5, lobby + "SettingsButton"});
    presses.push_back({2.2, settings + "Panel/GiftCodeButton"});
    presses.push_back({2.8, settings + "GiftCodePanel/Panel/Input", "WINTER2026"});
    if (shot == "gift-code-failed") presses.push_back({3.0, settings + "GiftCodePanel/Panel/RedeemButton"});
    after = 3.6;
  } else if (shot == "lobby-fr") {
    Win(1, 8);
    Localization::ChooseLanguage("fr");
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
  window.title = "Hotel settings";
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
