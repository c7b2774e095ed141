// The game with its window: boots to the splash (or opens a level directly) and hands
// the engine to the window's loop. The levels run exactly as in the simulator; only
// the clock (the wall clock) and who taps (the person, or a bot or script) differ.
#include <cstdio>
#include <string>
#include <vector>

#include "app/common/Bot.h"
#include "app/common/GameOptions.h"
#include "app/common/LevelDriver.h"
#include "app/common/LevelRunner.h"
#include "app/common/ScriptPlayer.h"
#include "app/common/SimScript.h"
#include "platform/AtomicFile.h"
#include "platform/Resources.h"
#include "render/RunWindow.h"
#include "services/AccountSecretStore.h"
#include "services/PushNotificationController.h"

using namespace hotel;

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = app::ParseGameOptions(args, &error);
  if (!options) {
    std::fprintf(stderr, "hotel: %s\n%s", error.c_str(), app::GameUsage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::GameUsage().c_str(), stdout);
    return 0;
  }
  std::vector<app::ScriptAction> script;
  if (!options->script.empty()) {
    auto text = app::ReadScriptFile(options->script, &error);
    auto parsed = text ? app::ParseScript(*text, &error) : std::nullopt;
    if (!parsed) {
      std::fprintf(stderr, "hotel: %s\n", error.c_str());
      return 2;
    }
    script = std::move(*parsed);
  }

  // The desktop's notifications and keyring; the simulator only records and keeps files.
  PushNotificationController::UseDesktop(true);
  AccountSecretStore::UseDesktopKeyring(true);
  if (options->fromNotification > 0) PushNotificationController::SetOpenedFrom(options->fromNotification);
  app::SimOptions run = *options;
  run.data = options->data.empty() ? DefaultDataFolder() : options->data;
  app::LevelRunner runner(run, /*fixWallClock=*/false);
  const bool started = options->chapter > 0 ? runner.Setup(&error) : runner.Boot(&error);
  if (!started) {
    std::fprintf(stderr, "hotel: %s\n", error.c_str());
    return 2;
  }
  // A bot or a script plays in the window (demonstrations, tests, pictures); a fresh
  // one for each level, as in the simulator.
  if (!options->bot.empty()) {
    const std::string bot = options->bot;
    const auto seed = options->seed;
    runner.driver().SetPlayerFactory([bot, seed] { return app::MakeBot(bot, seed); });
  } else if (!options->script.empty()) {
    runner.driver().SetPlayerFactory([script] { return std::make_unique<app::ScriptPlayer>(script); });
  }

  WindowOptions window;
  window.title = "Hotel";
  window.screenshotAfter = options->screenshotAfter;
  window.screenshotFile = options->screenshotFile;
  window.quitAfter = options->quitAfter;
  window.profile = options->profile;
  window.width = options->windowWidth;
  window.height = options->windowHeight;
  return RunWindow(runner.engine(), window);
}
