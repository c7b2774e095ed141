// The game with its window: opens a level of the first hotel and hands the engine to
// the window's loop.
#include <cstdio>
#include <string>
#include <vector>

#include "app/common/Bot.h"
#include "app/common/GameOptions.h"
#include "app/common/LevelRunner.h"
#include "core/GameController.h"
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

// A bot playing in the window, for demonstrations: it taps once per frame of play.
class BotAtTheWindow : public EngineSystem {
 public:
  BotAtTheWindow(app::LevelRunner& runner, std::unique_ptr<app::Player> bot) : runner_(runner), bot_(std::move(bot)) {}
  void OnInput() override {
    auto* session = GameController::TryInstance();
    if (session && session->phase() == GameController::Phase::Playing) bot_->OnFrame(runner_);
  }

 private:
  app::LevelRunner& runner_;
  std::unique_ptr<app::Player> bot_;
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
  app::LevelRunner runner(level, /*fixWallClock=*/false);
  if (!runner.Setup(&error)) {
    std::fprintf(stderr, "hotel: %s\n", error.c_str());
    return 2;
  }
  runner.engine().AddSystem<DeclineUnansweredSecondChance>();
  if (!options->bot.empty()) runner.engine().AddSystem<BotAtTheWindow>(runner, app::MakeBot(options->bot, options->seed));
  // Without screens in the scene nothing would start the session; with them the
  // target screen does.
  if (!runner.session()->mainStateMachine) runner.session()->StartGameLoop();

  WindowOptions window;
  window.title = "Hotel";
  window.screenshotAfter = options->screenshotAfter;
  window.screenshotFile = options->screenshotFile;
  window.quitAfter = options->quitAfter;
  return RunWindow(runner.engine(), window);
}
