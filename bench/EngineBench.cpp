// Frame cost of the engine with many live objects, the cost of one routine resume, and
// world positions of deep objects.
#include <benchmark/benchmark.h>

#include <cmath>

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

// The world position as it was worked out before: each level asks its parent for
// position, scale and turn separately, each of which walks to the root again.
Vec3 RotateY(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * 3.14159265358979f / 180.f;
  const float c = std::cos(r), s = std::sin(r);
  return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}
float NestedRotation(const GameObject* o) {
  return o->transform.localRotationY + (o->parent() ? NestedRotation(o->parent()) : 0.f);
}
Vec3 NestedScale(const GameObject* o) {
  return o->parent() ? o->transform.localScale.Scaled(NestedScale(o->parent())) : o->transform.localScale;
}
Vec3 NestedPosition(const GameObject* o) {
  const GameObject* p = o->parent();
  if (!p) return o->transform.localPosition;
  return NestedPosition(p) + RotateY(o->transform.localPosition.Scaled(NestedScale(p)), NestedRotation(p));
}

// A chain of the given depth whose levels are turned and scaled, as a guest's carried
// item or a machine's parts are.
GameObject* Chain(Scene& scene, int depth) {
  GameObject* o = scene.CreateObject("root");
  for (int i = 1; i < depth; ++i) {
    o = o->CreateChild("level" + std::to_string(i));
    o->transform.localPosition = {0.5f, 0.25f, 0.1f};
    o->transform.localScale = {1.1f, 0.9f, 1};
    o->transform.localRotationY = i % 2 ? 15.f : 0.f;
  }
  return o;
}

void BM_WorldPositionWalkedPerLevel(benchmark::State& state) {
  Engine engine;
  GameObject* leaf = Chain(engine.Scenes().CreateScene("Bench"), static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(NestedPosition(leaf));
}
BENCHMARK(BM_WorldPositionWalkedPerLevel)->Arg(2)->Arg(4)->Arg(8);

void BM_WorldPositionOneWalk(benchmark::State& state) {
  Engine engine;
  GameObject* leaf = Chain(engine.Scenes().CreateScene("Bench"), static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(leaf->transform.position());
}
BENCHMARK(BM_WorldPositionOneWalk)->Arg(2)->Arg(4)->Arg(8);

}  // namespace
}  // namespace hotel
