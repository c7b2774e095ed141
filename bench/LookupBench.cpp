// Finding components and systems by type: a scan of the scene that casts every component
// (the way it was done) beside the engine's type index, on a level-sized tree.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace hotel {
namespace {

struct Filler : Component {};
struct Machine : Component {};
struct Oven : Machine {};
struct SystemA : EngineSystem {};
struct SystemB : EngineSystem {};
struct SystemC : EngineSystem {};

// About what a busy level holds: a few hundred objects in nested groups, a handful of
// them carrying the searched type.
struct World {
  Engine engine;
  Scene* scene = &engine.Scenes().CreateScene("Bench");
  World() {
    for (int g = 0; g < 20; ++g) {
      GameObject* group = scene->CreateObject("group" + std::to_string(g));
      for (int i = 0; i < 15; ++i) {
        GameObject* o = group->CreateChild("o" + std::to_string(i));
        o->AddComponent<Filler>();
        o->AddComponent<Filler>();
        if (i == 3) o->AddComponent<Oven>();
      }
    }
    engine.AddSystem<SystemA>();
    engine.AddSystem<SystemB>();
    engine.AddSystem<SystemC>();
  }
};

void BM_FindByScanningScene(benchmark::State& state) {
  World w;
  std::vector<Machine*> found;
  for (auto _ : state) {
    found.clear();
    w.scene->FindComponents(found);
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_FindByScanningScene);

void BM_FindByTypeIndex(benchmark::State& state) {
  World w;
  std::size_t n = 0;
  for (auto _ : state) {
    n = 0;
    for (Machine* m : w.engine.ComponentsOfType<Machine>()) {
      benchmark::DoNotOptimize(m);
      ++n;
    }
  }
  state.counters["found"] = static_cast<double>(n);
}
BENCHMARK(BM_FindByTypeIndex);

void BM_SystemByScan(benchmark::State& state) {
  World w;
  for (auto _ : state) benchmark::DoNotOptimize(w.engine.ScanSystem<SystemC>());
}
BENCHMARK(BM_SystemByScan);

void BM_SystemByTypeIndex(benchmark::State& state) {
  World w;
  for (auto _ : state) benchmark::DoNotOptimize(w.engine.GetSystem<SystemC>());
}
BENCHMARK(BM_SystemByTypeIndex);

// What keeping the index current costs: one object switched off and on again.
void BM_ActivationWithIndex(benchmark::State& state) {
  World w;
  benchmark::DoNotOptimize(w.engine.ComponentsOfType<Machine>().size());
  GameObject* o = w.scene->roots()[5].get();
  for (auto _ : state) {
    o->SetActive(false);
    o->SetActive(true);
  }
}
BENCHMARK(BM_ActivationWithIndex);

// An object as the hotels build them (a handful of components), asked for the one it
// carries last: every component cast with dynamic_cast beside the cast table.
struct Crowded {
  Engine engine;
  GameObject* object = engine.Scenes().CreateScene("Bench").CreateObject("machine");
  Crowded() {
    for (int i = 0; i < 5; ++i) object->AddComponent<Filler>();
    object->AddComponent<Oven>();
  }
};

void BM_GetComponentByDynamicCast(benchmark::State& state) {
  Crowded w;
  for (auto _ : state) {
    Machine* found = nullptr;
    for (auto& c : w.object->components())
      if ((found = dynamic_cast<Machine*>(c.get()))) break;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_GetComponentByDynamicCast);

void BM_GetComponentByCastTable(benchmark::State& state) {
  Crowded w;
  for (auto _ : state) benchmark::DoNotOptimize(w.object->GetComponent<Machine>());
}
BENCHMARK(BM_GetComponentByCastTable);

}  // namespace
}  // namespace hotel
