// Start-up: a level from nothing to its first frame (what a fresh hotel-sim process
// does), with the navigation mesh read from the baked file beside building it, and the
// level scene built from its files.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/common/LevelRunner.h"
#include "content/SceneLoader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"

namespace hotel::app {
namespace {

namespace fs = std::filesystem;

// The shipped assets without the baked meshes, so that every start builds its mesh.
const fs::path& AssetsWithoutBakes() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "hotel-bench-unbaked-assets";
    fs::remove_all(d);
    fs::copy(HOTEL_SOURCE_ASSETS, d, fs::copy_options::recursive);
    fs::remove_all(NavMeshSurface::BakedFolder(d));
    return d;
  }();
  return dir;
}

void StartLevel(benchmark::State& state, const fs::path& assets) {
  Log::SetQuiet(true);
  auto sink = Log::SetSink([](LogLevel, std::string_view) {});
  for (auto _ : state) {
    NavMesh::ForgetReused();  // as in a new process
    SceneLoader::ForgetComposed();
    SimOptions o;
    o.chapter = static_cast<int>(state.range(0));
    o.level = 20;
    o.assets = assets;
    LevelRunner runner(o);
    std::string error;
    if (!runner.Setup(&error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  Log::SetSink(sink);
}

// A fresh simulator process that only prints its usage: what loading the program and its
// libraries costs before any game code runs (the simulator beside this benchmark).
void BM_SimProcessStart(benchmark::State& state) {
  const fs::path sim = fs::read_symlink("/proc/self/exe").parent_path() / "hotel-sim";
  const std::string path = sim.string();
  char help[] = "--help";
  char* argv[] = {const_cast<char*>(path.c_str()), help, nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("hotel-sim --help did not run");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_SimProcessStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// A fresh simulator process that opens level 20 of the hotel, plays its first frame and
// prints the result: the whole headless start as a player of the simulator sees it.
void BM_SimProcessStartToFirstFrame(benchmark::State& state) {
  const fs::path sim = fs::read_symlink("/proc/self/exe").parent_path() / "hotel-sim";
  const std::string path = sim.string();
  std::vector<std::string> args = {path,       "--level", std::to_string(state.range(0)) + "_20", "--bot", "expert",
                                   "--frames", "0"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("hotel-sim --frames 0 did not run");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_SimProcessStartToFirstFrame)
    ->ArgName("hotel")
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StartToFirstFrameMeshBuilt(benchmark::State& state) { StartLevel(state, AssetsWithoutBakes()); }
BENCHMARK(BM_StartToFirstFrameMeshBuilt)->ArgName("hotel")->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrameMeshBaked(benchmark::State& state) { StartLevel(state, HOTEL_SOURCE_ASSETS); }
BENCHMARK(BM_StartToFirstFrameMeshBaked)->ArgName("hotel")->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

// The level scene's objects built from the scene and template files (not activated).
void BM_SceneBuildFromFiles(benchmark::State& state) {
  Log::SetQuiet(true);
  EngineOptions eo;
  Engine engine(eo);
  SceneLoader::Install(engine);
  const std::string name = "Hotel_" + std::to_string(state.range(0)) + "_20";
  for (auto _ : state) {
    Scene scene(name);
    if (!SceneLoader::Build(name, scene)) {
      state.SkipWithError("the scene could not be built");
      break;
    }
    benchmark::DoNotOptimize(scene.roots().size());
  }
}
BENCHMARK(BM_SceneBuildFromFiles)->ArgName("hotel")->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

// The same build as a process's first, its files parsed and composed each time.
void BM_SceneBuildFromFilesFirstInProcess(benchmark::State& state) {
  Log::SetQuiet(true);
  EngineOptions eo;
  Engine engine(eo);
  SceneLoader::Install(engine);
  const std::string name = "Hotel_" + std::to_string(state.range(0)) + "_20";
  for (auto _ : state) {
    SceneLoader::ForgetComposed();
    Scene scene(name);
    if (!SceneLoader::Build(name, scene)) {
      state.SkipWithError("the scene could not be built");
      break;
    }
    benchmark::DoNotOptimize(scene.roots().size());
  }
}
BENCHMARK(BM_SceneBuildFromFilesFirstInProcess)->ArgName("hotel")->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hotel::app
