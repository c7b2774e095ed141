// The routines' share of a frame: a frame's walk visits the routines that poll (next
// frame, a condition) and those whose wait on a clock ends in it; the rest sleep by the
// time they are due. Walking every routine each frame, as it was done, is beside it: the
// same routines, each checked against the clocks every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

namespace hotel {
namespace {

struct Host : Component {};

Routine Tick(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await NextFrame();
  }
}

// A guest's long wait: most of a level's routines wait seconds for something.
Routine Nap(int* naps, double seconds) {
  for (;;) {
    co_await WaitSeconds(GameSeconds(seconds));
    ++*naps;
  }
}

// 60 routines polling every frame (a guest's patience and command loop) beside
// range(0) routines waiting seconds, staggered so that a few are due in most frames.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.Scenes().CreateScene("Bench");
  Host* host = scene.CreateObject("host")->AddComponent<Host>();
  engine.Frame(1.0 / 60);
  int ticks = 0, naps = 0;
  for (int i = 0; i < 60; ++i) host->StartRoutine(Tick(&ticks));
  const auto sleeping = static_cast<int>(state.range(0));
  for (int i = 0; i < sleeping; ++i) host->StartRoutine(Nap(&naps, 2.0 + (i % 97) * 0.05));
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["resumed_per_frame"] =
      benchmark::Counter(static_cast<double>(ticks + naps) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(0)->Arg(240)->Arg(1000);

// 60 characters whose command is still running (guests waiting in line): each frame a
// loop that polls it by resuming every frame, as it was, beside a loop that waits on a
// plain test the walk asks in its place, as the characters' loops do now.
struct Busy {
  bool done = false;
  static bool Done(void* self) { return static_cast<Busy*>(self)->done; }
};

Routine PollingLoop(Busy* busy, int* acted) {
  for (;;) {
    if (busy->done) ++*acted;
    co_await NextFrame();
  }
}

Routine LoopOnATest(Busy* busy, int* acted) {
  for (;;) {
    if (busy->done) ++*acted;
    co_await NextFrame();
    co_await WaitUntilTest(&Busy::Done, busy);
  }
}

template <Routine (*Loop)(Busy*, int*)>
void BM_CommandLoops(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.Scenes().CreateScene("Bench");
  Host* host = scene.CreateObject("host")->AddComponent<Host>();
  engine.Frame(1.0 / 60);
  std::vector<std::unique_ptr<Busy>> busy;
  int acted = 0;
  for (int i = 0; i < 60; ++i) host->StartRoutine(Loop(busy.emplace_back(std::make_unique<Busy>()).get(), &acted));
  for (auto _ : state) engine.Frame(1.0 / 60);
  benchmark::DoNotOptimize(acted);
}
BENCHMARK(BM_CommandLoops<PollingLoop>)->Name("BM_CommandLoopsPollingEveryFrame");
BENCHMARK(BM_CommandLoops<LoopOnATest>)->Name("BM_CommandLoopsWaitingOnATest");

// The former walk: every routine visited each frame, its owner and clock checked.
struct ScannedEntry {
  Ref<Component> owner;
  WaitKind wait = WaitKind::GameTime;
  double until = 0;
  std::int64_t suspendedFrame = 0;
  bool finished = false, stopped = false, running = false;
};

void BM_WalkEveryRoutine(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.Scenes().CreateScene("Bench");
  Host* host = scene.CreateObject("host")->AddComponent<Host>();
  std::vector<std::unique_ptr<ScannedEntry>> entries;
  const auto sleeping = static_cast<int>(state.range(0));
  for (int i = 0; i < 60 + sleeping; ++i) {
    auto e = std::make_unique<ScannedEntry>();
    e->owner = host;
    e->wait = i < 60 ? WaitKind::NextFrame : WaitKind::GameTime;
    e->until = 1e9;
    entries.push_back(std::move(e));
  }
  std::int64_t frame = 1;
  const double now = 1;
  std::size_t ready = 0;
  for (auto _ : state) {
    ++frame;
    for (auto& p : entries) {
      ScannedEntry& e = *p;
      if (e.finished || e.stopped || e.running || e.suspendedFrame >= frame) continue;
      if (!e.owner) continue;
      if (e.wait == WaitKind::NextFrame || (e.wait == WaitKind::GameTime && now + 1e-6 >= e.until)) ++ready;
    }
    benchmark::DoNotOptimize(ready);
  }
}
BENCHMARK(BM_WalkEveryRoutine)->Arg(0)->Arg(240)->Arg(1000);

}  // namespace
}  // namespace hotel
