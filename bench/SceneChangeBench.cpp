// Scene changes without their designed waits (no loading screen, no fades): what
// building and tearing down the scenes costs.
#include <benchmark/benchmark.h>

#include "app/common/LevelRunner.h"
#include "content/SceneLoader.h"
#include "core/SceneController.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace hotel::app {
namespace {

// The game booted headless with its save loaded, on the lobby (the splash while there
// is no lobby scene).
struct BootedGame {
  BootedGame() {
    Log::SetQuiet(true);
    sink = Log::SetSink([](LogLevel, std::string_view) {});
    std::string error;
    if (!runner.Setup(&error)) {
      failure = error;
      return;
    }
    lobby = SceneLoader::Compose("Menu", nullptr).is_null() ? "Splash" : "Menu";
  }
  ~BootedGame() { Log::SetSink(sink); }
  static SimOptions Options() {
    SimOptions o;
    o.chapter = 1;
    o.level = 1;
    return o;
  }
  LevelRunner runner{Options()};
  std::string lobby;
  std::string failure;
  Log::Sink sink;
};

const char* LevelName(int index) {
  static const char* names[] = {"Hotel_1_5", "Hotel_2_10", "Hotel_3_15"};
  return names[index];
}

// Building one level scene from its files and activating it (navigation mesh included).
void BM_BuildLevelScene(benchmark::State& state) {
  BootedGame game;
  if (!game.failure.empty()) return state.SkipWithError(game.failure.c_str());
  SceneController* flow = SceneController::Instance();
  const std::string level = LevelName(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!flow->OpenNow(level)) return state.SkipWithError("the level scene could not be built");
    state.PauseTiming();
    flow->OpenNow(game.lobby);
    state.ResumeTiming();
  }
  state.SetLabel(level);
}
BENCHMARK(BM_BuildLevelScene)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Lobby to level and back, each side's first frame included.
void BM_LobbyToLevelAndBack(benchmark::State& state) {
  BootedGame game;
  if (!game.failure.empty()) return state.SkipWithError(game.failure.c_str());
  SceneController* flow = SceneController::Instance();
  const std::string level = LevelName(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    flow->OpenNow(level);
    game.runner.Frame();
    flow->OpenNow(game.lobby);
    game.runner.Frame();
  }
  state.SetLabel(level + " and " + game.lobby);
}
BENCHMARK(BM_LobbyToLevelAndBack)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hotel::app

namespace hotel::app {
namespace {

// The part of a build that reads and composes the files (base, objects, overrides).
void BM_ComposeLevelSceneFiles(benchmark::State& state) {
  BootedGame game;
  if (!game.failure.empty()) return state.SkipWithError(game.failure.c_str());
  const std::string level = LevelName(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SceneLoader::Compose(level, nullptr));
  state.SetLabel(level);
}
BENCHMARK(BM_ComposeLevelSceneFiles)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hotel::app
