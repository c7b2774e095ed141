// Pictures of the account screens for docs/screenshots/accounts: boots the game on a
// throw-away save, opens the lobby, opens a panel or the sign-in overlay as the settings
// screen or a sign-in would, and writes the window's picture.
// Usage: hotel-account-shots SHOT FILE.png [WIDTH HEIGHT]
//   SHOT: login-panel logout-panel overlay-processing overlay-welcome overlay-failed
//         signed-in (a real sign-in: the game's server must run where the settings point)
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
#include "platform/GameObject.h"
#include "platform/KeyValueStorage.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/selection/SelectionInput.h"
#include "platform/ui/Button.h"
#include "render/RunWindow.h"
#include "screens/account/SaveProgressPanel.h"
#include "screens/level/ScreenServices.h"
#include "services/AccountTransactionController.h"

namespace {

using namespace hotel;

// Runs the planned steps when their time comes.
class Steps : public EngineSystem {
 public:
  explicit Steps(std::vector<std::pair<double, std::function<void()>>> steps) : steps_(std::move(steps)) {}
  void OnInput() override {
    const double t = Time::realtimeSinceStartup() - start_;
    for (auto& [at, step] : steps_)
      if (step && t >= at) std::exchange(step, nullptr)();
  }
  double start_ = 0;

 private:
  std::vector<std::pair<double, std::function<void()>>> steps_;
};

GameObject* SubCanvas() {
  Scene* scene = Engine::Current().Scenes().GetActiveScene();
  return scene ? scene->Find("SubCanvas") : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: hotel-account-shots SHOT FILE.png [WIDTH HEIGHT]\n");
    return 2;
  }
  const std::string shot = argv[1];
  const std::filesystem::path file = argv[2];
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("hotel-account-shot-" + std::to_string(std::rand()) + shot);
  std::filesystem::remove_all(dataDir);

  EngineOptions eo;
  eo.dataDir = dataDir;
  Engine engine(eo);
  InputSystem::Of(engine);
  SelectionInput::Of(engine);
  TemplateLibrary::Of(engine);
  SceneLoader::Install(engine);
  ScreenServices::Current().loadScene = [](const std::string&, bool) {};
  if (!engine.Scenes().LoadSceneNow("Boot")) return 1;
  for (int i = 0; i < 900; ++i) {
    Scene* active = engine.Scenes().GetActiveScene();
    auto* flow = SceneController::TryInstance();
    auto* d = DataController::TryInstance();
    if (active && active->name() == "Splash" && flow && !flow->IsChanging() && d && d->gameData) break;
    engine.Frame(1.0 / 60);
  }
  auto* data = DataController::TryInstance();
  auto* levels = LevelDataController::TryInstance();
  if (!data || !data->gameData || !levels) return 1;
  data->gameData->coin = 1250;
  data->gameData->gem = 45;
  for (int id = 1; id <= 6; ++id)
    if (LevelState* s = data->GetLevelById(1, id)) s->level = 1;
  levels->InitCurrentLevel();
  data->SaveData();

  std::vector<std::pair<double, std::function<void()>>> steps;
  auto* account = AccountTransactionController::TryInstance();
  if (!account) return 1;
  if (shot == "login-panel") {
    steps.push_back({1.0, [] {
                       auto* p = SaveProgressPanel::Open("LoginPanel", SubCanvas());
                       if (!p) return;
                       if (p->nameField) p->nameField->SetText("alice");
                       if (p->passwordField) p->passwordField->SetText("correct-horse");
                     }});
  } else if (shot == "logout-panel") {
    engine.Storage().SetString(AccountTransactionController::APPLE_USER_ID, "u7");
    steps.push_back({1.0, [] { SaveProgressPanel::Open("LogoutPanel", SubCanvas()); }});
  } else if (shot == "overlay-processing") {
    steps.push_back({1.0, [account] { account->OpenTransactionOverlay(); }});
  } else if (shot == "overlay-welcome") {
    steps.push_back({1.0, [account] {
                       account->OpenTransactionOverlay();
                       account->ShowStatus("Logged in successful", "Data has saved");
                     }});
  } else if (shot == "overlay-failed") {
    steps.push_back({1.0, [account] {
                       account->OpenTransactionOverlay();
                       account->ShowStatus("Failed to log in. Try again later", "wrong name or password (403)");
                     }});
  } else if (shot == "signed-in") {
    // The player fills the form and presses the button; the server answers.
    steps.push_back({1.0, [] {
                       auto* p = SaveProgressPanel::Open("LoginPanel", SubCanvas());
                       if (!p) return;
                       if (p->nameField) p->nameField->SetText("player");
                       if (p->passwordField) p->passwordField->SetText("a-long-password");
                     }});
    steps.push_back({1.5, [] {
                       if (!Button::PressByPath(Engine::Current(), "SubCanvas/LoginPanel/Panel/SignInButton"))
                         std::fprintf(stderr, "could not press the sign-in button\n");
                     }});
  } else {
    std::fprintf(stderr, "unknown shot '%s'\n", shot.c_str());
    return 2;
  }
  if (!engine.Scenes().LoadSceneNow("Menu")) return 1;
  auto* runner = engine.AddSystem<Steps>(std::move(steps));
  runner->start_ = Time::realtimeSinceStartup();

  WindowOptions window;
  window.title = "Hotel accounts";
  if (argc >= 5) {
    window.width = std::atoi(argv[3]);
    window.height = std::atoi(argv[4]);
  }
  window.screenshotAfter = shot == "signed-in" ? 5 : 2.5;
  window.screenshotFile = file;
  const int rc = RunWindow(engine, window);
  std::filesystem::remove_all(dataDir);
  return rc;
}
