// Frame cost of the engine with many live objects, and the cost of one routine resume.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace hotel {
namespace {

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += Time::deltaTime() * 90.f; }
};

Routine Ticker(int* counter) {
  for (;;) {
    ++*counter;
    co_await NextFrame();
  }
}

void BM_FrameWithObjects(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.Scenes().CreateScene("Bench");
  int ticks = 0;
  for (int i = 0; i < state.range(0); ++i) {
    auto* o = scene.CreateObject("o" + std::to_string(i));
    auto* s = o->AddComponent<Spinner>();
    s->StartRoutine(Ticker(&ticks));
  }
  engine.Frame(1.0 / 60);
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["per_object_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_FrameWithObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RoutineResume(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.Scenes().CreateScene("Bench");
  int ticks = 0;
  auto* s = scene.CreateObject("one")->AddComponent<Spinner>();
  s->StartRoutine(Ticker(&ticks));
  auto& routines = engine.Routines();
  for (auto _ : state) {
    engine.Clock().frameCount += 1;  // a new frame for the wait, without the rest of the frame
    routines.ResumeFrameWaits();
  }
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_RoutineResume);

void BM_EmptyFrame(benchmark::State& state) {
  Engine engine;
  engine.Scenes().CreateScene("Bench");
  for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
}  // namespace hotel
