#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace hotel {

// A closed outline in the walk plane; the last point joins the first.
using NavPolygon = std::vector<Vec2>;

struct NavMeshSettings {
  // Grid resolution of the build. Walkable strips narrower than about one cell are lost,
  // and the mesh edge may stray from an outline by about half a cell plus edgeMaxError.
  float cellSize = 0.05f;
  // The mesh edge is pulled in this far from every wall, so an agent's centre keeps
  // that clearance. 0 lets agents walk along the outline itself.
  float agentRadius = 0.0f;
  // How far a simplified mesh edge may stray from the cell outline it replaces.
  float edgeMaxError = 0.065f;
  // How far off the mesh a path's start or end, or a warp target, may lie and still be
  // moved onto it. Farther points are refused.
  float snapDistance = 1.0f;
};

// The walkable area of a scene as a Detour navigation mesh in the game's x-y plane
// (Detour's x-z plane, at Detour height 0). Not copyable. Queries are deterministic but
// share one search state, so they belong to one thread. Agents hold a pointer to the
// mesh, so it must outlive them.
class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Replaces the mesh with the union of `walkable` minus the union of `obstacles`.
  // Each outline is a simple polygon (concave allowed, either winding; a self-crossing
  // one is read by the even-odd rule). Fails on an empty list, an outline with fewer
  // than 3 points, no area or a non-finite coordinate, bad settings, a layout too big
  // for the cell size, or nothing walkable left; then the mesh is empty and `error`
  // (if given) says why.
  bool Build(const std::vector<NavPolygon>& walkable, const std::vector<NavPolygon>& obstacles,
             const NavMeshSettings& settings, std::string* error = nullptr);
  void Clear();
  bool IsBuilt() const;
  // The settings of the current mesh; the defaults while there is none.
  const NavMeshSettings& Settings() const;

  // The mesh point nearest `near`, if one lies within `maxDistance`.
  bool SamplePosition(Vec2 near, float maxDistance, Vec2* out) const;
  bool IsOnMesh(Vec2 point, float tolerance = 0.001f) const;

  // Straight-path corners from `from` towards `to`, the start excluded: the last corner
  // is where the walk ends. When `to` cannot be reached (another island) the walk ends at
  // the reachable point nearest it and `partial` is set. Both ends are first moved onto
  // the mesh within snapDistance; fails if either is farther, or on non-finite input.
  // On success `corners` holds at least one point.
  bool FindPath(Vec2 from, Vec2 to, std::vector<Vec2>* corners, bool* partial = nullptr) const;

  // Walks the straight segment from `from` to `to` over the mesh. Returns true and the
  // point where it leaves the mesh if it does; false (hit = `to`) if it stays on it.
  // A start off the mesh is blocked at once.
  bool Raycast(Vec2 from, Vec2 to, Vec2* hit = nullptr) const;

  // The convex polygons of the built mesh, for debug drawing and checks.
  std::vector<NavPolygon> Polygons() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hotel
