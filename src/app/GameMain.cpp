// The game with its window: opens a level of the first hotel and hands the engine to
// the window's loop.
#include <cstdio>
#include <string>
#include <vector>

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
  runner.session()->StartGameLoop();

  WindowOptions window;
  window.title = "Hotel";
  window.screenshotAfter = options->screenshotAfter;
  window.screenshotFile = options->screenshotFile;
  window.quitAfter = options->quitAfter;
  return RunWindow(runner.engine(), window);
}
