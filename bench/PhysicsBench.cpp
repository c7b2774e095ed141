// The trigger step of a scene as the hotels build it: many solid shapes (walls, counters,
// furniture) and a few triggers moving among them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"

namespace hotel {
namespace {

void BM_TriggerStepAmongSolids(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.Scenes().CreateScene("Bench");
  const int solids = static_cast<int>(state.range(0));
  const int triggers = static_cast<int>(state.range(1));
  // Wide shapes that overlap along x, as floors and rows of furniture do.
  for (int i = 0; i < solids; ++i) {
    GameObject* o = scene.CreateObject("solid" + std::to_string(i));
    o->transform.localPosition = Vec3(static_cast<float>(i % 20), static_cast<float>(i / 20) * 2.0f, 0);
    o->AddComponent<BoxCollider2D>()->size = {6, 1};
  }
  std::vector<GameObject*> moving;
  for (int i = 0; i < triggers; ++i) {
    GameObject* o = scene.CreateObject("trigger" + std::to_string(i));
    auto* box = o->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {1, 1};
    moving.push_back(o);
  }
  auto* physics = Physics2D::Of(engine);
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (std::size_t i = 0; i < moving.size(); ++i)
      moving[i]->transform.localPosition =
          Vec3(10 + 8 * std::sin(t + static_cast<float>(i)), static_cast<float>(i % 10), 0);
    physics->OnFixedStep();
  }
}
BENCHMARK(BM_TriggerStepAmongSolids)->Args({40, 2})->Args({40, 12})->Args({200, 12})->Unit(benchmark::kMicrosecond);

// A hotel floor as the levels build it: two dozen standing boxes (rooms, machines,
// counters), two small trigger areas standing inside the queue boxes they belong to, and
// a few walking guests.
void BM_TriggerStepHotelFloor(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.Scenes().CreateScene("Bench");
  auto box = [&](const std::string& name, float x, float y, float w, float h, bool trigger) {
    GameObject* o = scene.CreateObject(name);
    o->transform.localPosition = Vec3(x, y, 0);
    auto* b = o->AddComponent<BoxCollider2D>();
    b->size = {w, h};
    b->isTrigger = trigger;
  };
  for (int i = 0; i < 22; ++i)
    box("stand" + std::to_string(i), -10 + static_cast<float>(i % 11) * 1.9f, i < 11 ? 3.5f : -4.4f, 1.4f, 1.3f, false);
  box("lineIn", -2.2f, 2.3f, 3.6f, 1.3f, false);
  box("lineOut", 2.2f, 2.3f, 3.6f, 1.3f, false);
  box("waitIn", -1, 2.45f, 0.5f, 0.5f, true);
  box("waitOut", 1, 2.45f, 0.5f, 0.5f, true);
  std::vector<GameObject*> guests;
  for (int i = 0; i < 3; ++i) {
    GameObject* o = scene.CreateObject("guest" + std::to_string(i));
    o->AddComponent<CircleCollider2D>()->radius = 0.3f;
    guests.push_back(o);
  }
  auto* physics = Physics2D::Of(engine);
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (std::size_t i = 0; i < guests.size(); ++i)
      guests[i]->transform.localPosition = Vec3(6 * std::sin(t + static_cast<float>(i)), -1 + static_cast<float>(i), 0);
    physics->OnFixedStep();
  }
}
BENCHMARK(BM_TriggerStepHotelFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hotel
