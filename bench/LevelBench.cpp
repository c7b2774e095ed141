// Whole levels played by the expert bot on the virtual clock: the first, middle and
// last level of each hotel (the last is the busiest).
#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace hotel::app
