// The game with its window: sets up the engine and hands it to the window's loop.
#include <cstdio>
#include <string>
#include <vector>

#include "app/common/GameOptions.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "render/DemoScene.h"
#include "render/RunWindow.h"

int main(int argc, char** argv) {
  using namespace hotel;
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

  EngineOptions engineOptions;
  engineOptions.seed = options->seed;
  engineOptions.assetsDir = options->assets;
  engineOptions.dataDir = options->data.empty() ? DefaultDataFolder() : options->data;
  Engine engine(engineOptions);

  // Until the game's scenes start here, every start shows the demo lobby.
  if (options->chapter > 0)
    Log::Info("level " + std::to_string(options->chapter) + "_" + std::to_string(options->level) +
              " cannot be opened yet; showing the demo scene");
  BuildDemoScene(engine);

  WindowOptions window;
  window.screenshotAfter = options->screenshotAfter;
  window.screenshotFile = options->screenshotFile;
  window.quitAfter = options->quitAfter;
  return RunWindow(engine, window);
}
