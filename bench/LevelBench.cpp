// Whole levels played by the expert bot on the virtual clock: the first, middle and
// last level of each hotel (the last is the busiest).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <vector>

#include "app/common/Bot.h"
#include "app/common/LevelRunner.h"
#include "platform/Log.h"

namespace hotel::app {
namespace {

void BM_WholeLevelByBot(benchmark::State& state) {
  Log::SetQuiet(true);
  auto sink = Log::SetSink([](LogLevel, std::string_view) {});
  double gameSeconds = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    SimOptions o;
    o.chapter = static_cast<int>(state.range(0));
    o.level = static_cast<int>(state.range(1));
    LevelRunner runner(o);
    std::string error;
    if (!runner.Setup(&error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    auto bot = MakeBot("expert", 1);
    LevelResult r = runner.Play(bot.get());
    gameSeconds += r.gameTime;
    frames += r.frames;
  }
  Log::SetSink(sink);
  // Speed-up: seconds of play per second of wall time; cost: wall time per frame.
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  // Against the virtual clock of the whole run (screens included), as hotel-sim runs.
  state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
  state.counters["frame_us"] =
      benchmark::Counter(static_cast<double>(frames) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeLevelByBot)
    ->ArgNames({"hotel", "level"})
    ->ArgsProduct({{1, 2, 3}, {1, 10, 20}})
    ->Unit(benchmark::kMillisecond);

// The window profile's case without the window: a copy of the assets whose level 3_20
// sends 60 guests at once into the check-in line, played by the idle bot (who serves
// nobody, so all stand in line from about 3 s on).
std::filesystem::path SixtyGuestAssets() {
  namespace fs = std::filesystem;
  // Removed when the benchmark ends.
  struct Folder {
    fs::path path;
    ~Folder() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  };
  static const Folder folder{[] {
    const fs::path d = fs::temp_directory_path() / ("hotel-bench-60-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::copy(HOTEL_SOURCE_ASSETS, d, fs::copy_options::recursive);
    const fs::path file = d / "LevelsData" / "level_3_20.json";
    nlohmann::json level = nlohmann::json::parse(std::ifstream(file));
    nlohmann::json guest = level["customers"][0];
    guest.update({{"appearDelay", 0.05},
                  {"totalOrder", 0},
                  {"preCheckIn", 0},
                  {"preOrder", 0},
                  {"preCheckOut", 0},
                  {"postOrder", 0}});
    level["customers"] = nlohmann::json::array();
    for (int i = 0; i < 60; ++i) level["customers"].push_back(guest);
    level["maxQueueCount"] = 60;
    level["limitTime"] = 600;
    std::ofstream(file) << level.dump();
    return d;
  }()};
  return folder.path;
}

// Plays the 60-guest level once per iteration with the player `make` gives; after each
// play `after` sees the player. Reports the time per frame.
template <class MakePlayer, class AfterPlay>
void PlaySixtyGuests(benchmark::State& state, MakePlayer make, AfterPlay after) {
  Log::SetQuiet(true);
  auto sink = Log::SetSink([](LogLevel, std::string_view) {});
  std::int64_t frames = 0;
  for (auto _ : state) {
    SimOptions o;
    o.chapter = 3;
    o.level = 20;
    o.assets = SixtyGuestAssets();
    LevelRunner runner(o);
    std::string error;
    if (!runner.Setup(&error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    auto player = make();
    frames += runner.Play(player.get()).frames;
    after(*player);
  }
  Log::SetSink(sink);
  state.counters["frame_us"] =
      benchmark::Counter(static_cast<double>(frames) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SixtyGuestsInLine(benchmark::State& state) {
  PlaySixtyGuests(
      state, [] { return MakeBot("idle", 1); }, [](Player&) {});
}
BENCHMARK(BM_SixtyGuestsInLine)->Unit(benchmark::kMillisecond);

// The same with the caches emptied between frames, as the window's drawing leaves
// them (the window's logic at 60 guests): only the frames are timed, not the emptying.
class CacheFlusher : public Player {
 public:
  void OnFrame(LevelRunner&) override {}
  void OnAnyFrame(LevelRunner&) override {
    const auto start = std::chrono::steady_clock::now();
    if (started_) framed += std::chrono::duration<double>(start - last_).count();
    started_ = true;
    for (std::size_t i = 0; i < junk_.size(); i += 64) junk_[i] = static_cast<char>(junk_[i] + 1);
    benchmark::DoNotOptimize(junk_.data());
    last_ = std::chrono::steady_clock::now();
  }
  double framed = 0;  // seconds spent in frames

 private:
  std::vector<char> junk_ = std::vector<char>(std::size_t{48} << 20);  // beyond the shared cache
  std::chrono::steady_clock::time_point last_;
  bool started_ = false;
};

void BM_SixtyGuestsInLineColdCache(benchmark::State& state) {
  PlaySixtyGuests(
      state, [] { return std::make_unique<CacheFlusher>(); },
      [&state](Player& p) { state.SetIterationTime(static_cast<CacheFlusher&>(p).framed); });
}
// Emptying the caches takes seconds a run: a few runs only.
BENCHMARK(BM_SixtyGuestsInLineColdCache)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hotel::app
