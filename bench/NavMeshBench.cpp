// Cost of building a level-sized navigation mesh, finding paths on it and walking agents
// along them. A level asks for a few paths per second per character, so FindPath time is
// the number to watch against a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/navigation/NavAgentMotion.h"
#include "platform/navigation/NavMesh.h"

namespace hotel {
namespace {

NavPolygon Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// A hotel floor of about 20 x 12: a lobby along the bottom, five rooms above it, each
// reached through its own door, with a desk, machines and beds in the way.
struct Layout {
  std::vector<NavPolygon> walkable, obstacles;
};

Layout HotelLayout() {
  Layout l;
  l.walkable.push_back(Rect(0, 0, 20, 4));
  for (int i = 0; i < 5; ++i) {
    const float x = 0.5f + i * 3.9f;
    l.walkable.push_back(Rect(x, 5, x + 3.5f, 11.5f));
    l.walkable.push_back(Rect(x + 1.25f, 3.9f, x + 2.25f, 5.1f));  // the door
    l.obstacles.push_back(Rect(x + 0.4f, 8, x + 3.1f, 10.8f));     // the bed
  }
  l.obstacles.push_back(Rect(8, 1, 12, 2));  // reception desk
  l.obstacles.push_back(Rect(2, 1.5f, 3, 2.5f));
  l.obstacles.push_back(Rect(16, 1, 17, 3));
  l.obstacles.push_back({{5, 2.5f}, {6, 2}, {6.5f, 3}, {5.5f, 3.5f}});
  return l;
}

const NavMesh& SharedMesh() {
  static const NavMesh mesh = [] {
    NavMesh m;
    const Layout l = HotelLayout();
    m.Build(l.walkable, l.obstacles, {});
    return m;
  }();
  return mesh;
}

// Deterministic pairs of mesh points spread over the whole floor.
std::vector<std::pair<Vec2, Vec2>> QueryPairs(int count) {
  const NavMesh& mesh = SharedMesh();
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1 << 24);
  };
  auto point = [&] {
    for (;;) {
      Vec2 p;
      if (mesh.SamplePosition({next() * 20, next() * 12}, 0.5f, &p)) return p;
    }
  };
  std::vector<std::pair<Vec2, Vec2>> pairs;
  while (int(pairs.size()) < count) pairs.emplace_back(point(), point());
  return pairs;
}

void Quiet() { Log::SetQuiet(true); }

void BM_Build(benchmark::State& state) {
  Quiet();
  const Layout l = HotelLayout();
  NavMeshSettings settings;
  settings.cellSize = state.range(0) / 1000.0f;
  NavMesh mesh;
  for (auto _ : state) {
    bool ok = mesh.Build(l.walkable, l.obstacles, settings);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["polygons"] = double(mesh.Polygons().size());
}
BENCHMARK(BM_Build)->Arg(100)->Arg(50)->Arg(25)->Unit(benchmark::kMillisecond);

// What a start costs instead of BM_Build when the mesh is baked: taking the built data.
void BM_LoadBuiltData(benchmark::State& state) {
  Quiet();
  const Layout l = HotelLayout();
  NavMeshSettings settings;
  settings.cellSize = state.range(0) / 1000.0f;
  NavMesh built;
  built.Build(l.walkable, l.obstacles, settings);
  const std::vector<unsigned char> data = built.Data();
  NavMesh mesh;
  for (auto _ : state) {
    bool ok = mesh.Load(data, settings);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["bytes"] = double(data.size());
}
BENCHMARK(BM_LoadBuiltData)->Arg(100)->Arg(50)->Arg(25)->Unit(benchmark::kMillisecond);

void BM_FindPath(benchmark::State& state) {
  Quiet();
  const NavMesh& mesh = SharedMesh();
  const auto pairs = QueryPairs(512);
  std::vector<Vec2> corners;
  size_t i = 0, cornerTotal = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[i++ % pairs.size()];
    bool ok = mesh.FindPath(from, to, &corners);
    benchmark::DoNotOptimize(ok);
    cornerTotal += corners.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["corners"] = double(cornerTotal) / double(state.iterations());
}
BENCHMARK(BM_FindPath)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
  Quiet();
  const NavMesh& mesh = SharedMesh();
  const auto pairs = QueryPairs(512);
  size_t i = 0;
  Vec2 out;
  for (auto _ : state) {
    const Vec2 near = pairs[i++ % pairs.size()].first + Vec2{0.7f, 0.7f};
    bool ok = mesh.SamplePosition(near, 4, &out);
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

// One whole walk: the path, then 60 fps steps at 4 units per second until arrival.
void BM_AgentWalk(benchmark::State& state) {
  Quiet();
  const NavMesh& mesh = SharedMesh();
  const auto pairs = QueryPairs(128);
  NavAgentMotion agent(&mesh);
  agent.speed = 4;
  size_t i = 0, steps = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[i++ % pairs.size()];
    agent.Warp(from);
    agent.SetDestination(to);
    while (agent.HasPath()) {
      agent.Step(1.0f / 60);
      ++steps;
    }
    benchmark::DoNotOptimize(agent.Position());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["stepsPerWalk"] = double(steps) / double(state.iterations());
}
BENCHMARK(BM_AgentWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hotel
