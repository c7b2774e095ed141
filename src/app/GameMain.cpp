// The game with its window: opens a level of the first hotel and hands the engine to
// the window's loop.
#include <cstdio>
#include <string>
#include <vector>

#include "app/common/Bot.h"
#include "app/common/GameOptions.h"
#include "app/common/ScriptPlayer.h"
#include "app/common/SimScript.h"
#include "platform/AtomicFile.h"
#include "app/common/LevelRunner.h"
#include "content/SceneLoader.h"
#include "core/GameController.h"
#include "data/DataController.h"
#include "screens/level/ScreenServices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "render/RunWindow.h"

namespace {

using namespace hotel;

// Until the level's screens land, nobody can answer the second-chance offer in the
// window; it is declined so that the level ends instead of waiting for ever.
class DeclineUnansweredSecondChance : public EngineSystem {
 public:
  void OnInput() override {
    auto* session = GameController::TryInstance();
    if (session && session->waitForSecondChance && !session->subStateMachine) session->OnPlayerCloseSecondChancePanel();
  }
};

// A bot or a script playing in the window (demonstrations, tests, pictures).
class PlayerAtTheWindow : public EngineSystem {
 public:
  PlayerAtTheWindow(app::LevelRunner& runner, std::unique_ptr<app::Player> player)
      : runner_(runner), player_(std::move(player)) {}
  void OnInput() override {
    auto* session = GameController::TryInstance();
    if (!session) return;
    if (session->phase() == GameController::Phase::Playing) player_->OnFrame(runner_);
    if (session->waitForSecondChance && runner_.SecondChanceShown() && !answered_) answered_ = player_->AnswerSecondChance(runner_);
    if (!session->waitForSecondChance) answered_ = false;
  }

 private:
  app::LevelRunner& runner_;
  std::unique_ptr<app::Player> player_;
  bool answered_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = app::ParseGameOptions(args, &error);
  if (!options) {
    std::fprintf(stderr, "hotel: %s\n%s", error.c_str(), app::GameUsage());
    return 2;
  }
  if (options->help) {
    std::fputs(app::GameUsage(), stdout);
    return 0;
  }

  app::SimOptions level;
  // The boot flow and the lobby come later: every start opens a level, hotel 1's first by default.
  level.chapter = options->chapter > 0 ? options->chapter : 1;
  level.level = options->chapter > 0 ? options->level : 1;
  level.assets = options->assets;
  level.data = options->data.empty() ? DefaultDataFolder() : options->data;
  level.seed = options->seed;
  level.saveGeneration = options->saveGeneration;
  app::LevelRunner runner(level, /*fixWallClock=*/false);
  if (!runner.Setup(&error)) {
    std::fprintf(stderr, "hotel: %s\n", error.c_str());
    return 2;
  }
  runner.engine().AddSystem<DeclineUnansweredSecondChance>();
  // Until the lobby exists, leaving a level (win, lose, quit) plays the level again.
  const std::string levelScene = runner.levelSceneName();
  ScreenServices::Current().loadScene = [levelScene](const std::string& scene, bool saveFirst) {
    if (saveFirst)
      if (auto* data = DataController::TryInstance()) data->SaveData();
    const bool exists = !SceneLoader::Compose(scene, nullptr).is_null();
    if (!exists) Log::Info("no scene '" + scene + "' yet: the level starts again");
    Time::SetTimeScale(1);
    Engine::Current().Scenes().LoadSceneAsync(exists ? scene : levelScene);
  };
  if (!options->bot.empty()) {
    runner.engine().AddSystem<PlayerAtTheWindow>(runner, app::MakeBot(options->bot, options->seed));
  } else if (!options->script.empty()) {
    auto text = app::ReadScriptFile(options->script, &error);
    auto script = text ? app::ParseScript(*text, &error) : std::nullopt;
    if (!script) {
      std::fprintf(stderr, "hotel: %s\n", error.c_str());
      return 2;
    }
    runner.engine().AddSystem<PlayerAtTheWindow>(runner, std::make_unique<app::ScriptPlayer>(*script));
  }
  // Without screens in the scene nothing would start the session; with them the
  // target screen does.
  if (!runner.session()->mainStateMachine) runner.session()->StartGameLoop();

  WindowOptions window;
  window.title = "Hotel";
  window.screenshotAfter = options->screenshotAfter;
  window.screenshotFile = options->screenshotFile;
  window.quitAfter = options->quitAfter;
  window.profile = options->profile;
  return RunWindow(runner.engine(), window);
}
