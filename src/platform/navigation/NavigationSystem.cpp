/*
 * Holds the engine's one navigation mesh, steps the agents on it, and builds it from the outlines
 * of an enabled surface. Every build and clear raises a version number that ties the parts
 * together: agents compare it to notice a new mesh, and a surface compares it to learn whether the
 * mesh is still its own. Agents are held as Refs that can turn empty, so the list is swept before
 * each pass.
 */
#include "platform/navigation/NavigationSystem.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/navigation/NavMeshAgent.h"

namespace hotel {

NavigationSystem* NavigationSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<NavigationSystem>()) return s;
  return engine.AddSystem<NavigationSystem>();
}

bool NavigationSystem::Build(const std::vector<NavPolygon>& walkable, const std::vector<NavPolygon>& obstacles,
                             const NavMeshSettings& settings, std::string* error,
                             const std::filesystem::path& bakedDir) {
  std::string why;
  const bool ok = mesh_.BuildOrReuse(walkable, obstacles, settings, bakedDir, &why);
  // Raised on failure too, since a failed build has emptied the mesh and the surface that built
  // the former one must no longer own it.
  ++version_;
  // A caller that asks for the reason reports it itself.
  if (error) *error = why;
  else if (!ok)
    Log::Error("Navigation mesh not built: " + why);
  return ok;
}

void NavigationSystem::Clear() {
  mesh_.Clear();
  ++version_;
}

bool NavigationSystem::SamplePosition(Vec2 near, float maxDistance, Vec2* out) const {
  return mesh_.SamplePosition(near, maxDistance, out);
}

void NavigationSystem::Register(NavMeshAgent* agent) {
  if (!agent) return;
  // A second entry would step the agent twice a frame.
  for (const auto& r : agents_)
    if (r == agent) return;
  agents_.emplace_back(agent);
}

void NavigationSystem::Unregister(NavMeshAgent* agent) {
  std::erase_if(agents_, [agent](const Ref<NavMeshAgent>& r) { return !r || r == agent; });
}

std::size_t NavigationSystem::AgentCount() const {
  return std::count_if(agents_.begin(), agents_.end(), [](const Ref<NavMeshAgent>& r) { return bool(r); });
}

void NavigationSystem::OnNavigation(float deltaTime) {
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& r) { return !r; });
  // Agents enabled by another agent's move wait for the next frame.
  stepping_.assign(agents_.begin(), agents_.end());
  for (std::size_t i = 0; i < stepping_.size(); ++i) {
    if (i + 4 < stepping_.size()) stepping_[i + 4].Prefetch();  // they lie apart: overlap their misses
    // A move may destroy or disable agents later in the copy, so each is checked just before its
    // turn.
    if (NavMeshAgent* a = stepping_[i].Get(); a && a->isActiveAndEnabled()) a->Step(deltaTime);
  }
}

// ---- NavMeshSurface ----

void NavMeshSurface::WorldOutlines(std::vector<NavPolygon>* walkableOut, std::vector<NavPolygon>* obstaclesOut,
                                   NavMeshSettings* settings) const {
  const Vec3 origin = transform().position();
  const Vec3 scale = transform().lossyScale();
  auto place = [&](const std::vector<std::vector<Vec2>>& outlines, std::vector<NavPolygon>* out) {
    out->clear();
    out->reserve(outlines.size());
    for (const auto& outline : outlines) {
      NavPolygon p;
      p.reserve(outline.size());
      // With origin.x 2 and scale.x 0.5, a vertex at x 6 lands at 5. A negative scale on one axis
      // reverses the winding, which the mesh build accepts.
      for (Vec2 v : outline) p.push_back({origin.x + v.x * scale.x, origin.y + v.y * scale.y});
      out->push_back(std::move(p));
    }
  };
  place(walkable, walkableOut);
  place(obstacles, obstaclesOut);
  *settings = {};
  settings->cellSize = cellSize;
  settings->agentRadius = agentRadius;
  settings->snapDistance = snapDistance;
}

bool NavMeshSurface::BuildNow() {
  if (!Engine::HasCurrent()) return false;
  std::vector<NavPolygon> walk, blocked;
  NavMeshSettings settings;
  WorldOutlines(&walk, &blocked, &settings);
  Engine& engine = Engine::Current();
  auto* nav = NavigationSystem::Of(engine);
  std::string why;
  // Passing why keeps the system from logging, so a failure is logged once, with the object's
  // path.
  const bool ok = nav->Build(walk, blocked, settings, &why, BakedFolder(engine.Assets().root()));
  if (!ok) Log::Error("Navigation mesh of " + gameObject().Path() + " not built: " + why);
  builtVersion_ = nav->MeshVersion();
  return ok;
}

bool NavMeshSurface::Owns() const {
  // A new system's version is 0 as well, so without this test a surface that never built would own
  // its mesh.
  if (!Engine::HasCurrent() || builtVersion_ == 0) return false;
  auto* nav = Engine::Current().GetSystem<NavigationSystem>();
  return nav && nav->MeshVersion() == builtVersion_;
}

void NavMeshSurface::OnEnable() { BuildNow(); }

void NavMeshSurface::OnDisable() {
  // A surface built over by another leaves that one alone.
  if (Owns()) Engine::Current().GetSystem<NavigationSystem>()->Clear();
  builtVersion_ = 0;
}

}  // namespace hotel
