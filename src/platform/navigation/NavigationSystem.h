#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Record.h"
#include "platform/navigation/NavMesh.h"

namespace hotel {

class NavMeshAgent;

// The walkable area of the running level and the agents that walk on it. Agents move
// in the navigation phase of the frame by the frame's game time, so they stand still
// while the time scale is 0. One mesh per engine: the level that builds it last owns it.
class NavigationSystem : public EngineSystem {
 public:
  static NavigationSystem* Of(Engine& engine);  // the engine's, created on first use

  // Replaces the mesh (see NavMesh::Build). On failure the mesh is empty and the
  // reason is logged. Agents re-place themselves on the new mesh at their next step.
  // The mesh of the same outlines is reused from an earlier build of this process or
  // from the files baked into `bakedDir` when there is one (see NavMesh::BuildOrReuse).
  bool Build(const std::vector<NavPolygon>& walkable, const std::vector<NavPolygon>& obstacles = {},
             const NavMeshSettings& settings = {}, std::string* error = nullptr,
             const std::filesystem::path& bakedDir = {});
  void Clear();
  const NavMesh& Mesh() const { return mesh_; }
  bool IsBuilt() const { return mesh_.IsBuilt(); }
  // Counts builds and clears, so agents notice a new mesh.
  std::uint64_t MeshVersion() const { return version_; }

  // The mesh point nearest `near` within `maxDistance`, if any.
  bool SamplePosition(Vec2 near, float maxDistance, Vec2* out) const;

  void OnNavigation(float deltaTime) override;

  // Called by agents when they are enabled and disabled.
  void Register(NavMeshAgent* agent);
  void Unregister(NavMeshAgent* agent);
  std::size_t AgentCount() const;

 private:
  NavMesh mesh_;
  std::uint64_t version_ = 0;
  std::vector<Ref<NavMeshAgent>> agents_;    // in the order they were enabled
  std::vector<Ref<NavMeshAgent>> stepping_;  // the pass walks this copy; kept for its memory
};

// The walkable outlines of a scene, built into the engine's navigation mesh when the
// component is enabled and cleared again when it is disabled. Outlines are in the
// object's plane: offset by its position and scaled by its scale.
class NavMeshSurface : public Component {
 public:
  std::vector<std::vector<Vec2>> walkable;
  std::vector<std::vector<Vec2>> obstacles;
  float cellSize = 0.05f;
  float agentRadius = 0.0f;
  float snapDistance = 1.0f;
  HOTEL_FIELDS(walkable, obstacles, cellSize, agentRadius, snapDistance)

  // Builds again from the current fields; false (logged) when the outlines are unusable.
  bool BuildNow();
  // The outlines as the mesh gets them: in world space, and the build settings.
  void WorldOutlines(std::vector<NavPolygon>* walkableOut, std::vector<NavPolygon>* obstaclesOut,
                     NavMeshSettings* settings) const;
  // Where the meshes baked into the assets are kept.
  static std::filesystem::path BakedFolder(const std::filesystem::path& assetsRoot) { return assetsRoot / "navmesh"; }
  // Whether the engine's mesh is the one this surface built.
  bool Owns() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t builtVersion_ = 0;
};

}  // namespace hotel
