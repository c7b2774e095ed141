#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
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
  // The same mesh, taken from earlier builds where it can be: a build of the same
  // outlines and settings in this process, or a file baked into `bakedDir` (see
  // NavMeshBake); built and remembered otherwise. Meshes taken so are identical to
  // built ones, so walks do not change.
  bool BuildOrReuse(const std::vector<NavPolygon>& walkable, const std::vector<NavPolygon>& obstacles,
                    const NavMeshSettings& settings, const std::filesystem::path& bakedDir,
                    std::string* error = nullptr);
  // Drops what BuildOrReuse remembers of this process's builds (for measurements).
  static void ForgetReused();
  // Detour's data of the built mesh, as it came from the build (empty when none).
  const std::vector<unsigned char>& Data() const;
  // Takes a mesh from Data() of an earlier build with these settings; false (mesh
  // empty) when Detour refuses the bytes.
  bool Load(std::span<const unsigned char> data, const NavMeshSettings& settings, std::string* error = nullptr);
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
  // Takes Detour's tile data (and the duty to free it).
  bool Adopt(unsigned char* data, int dataSize, const NavMeshSettings& settings, std::string* error);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Meshes baked into the assets: one file per distinct set of outlines and settings,
// named by a hash of them and holding them in full, so a file can never be taken for
// other outlines. `hotel-navbake` writes and checks the files of every shipped scene.
namespace NavMeshBake {
// The inputs of a build, as bytes: what a file is matched on.
std::vector<unsigned char> InputKey(const std::vector<NavPolygon>& walkable, const std::vector<NavPolygon>& obstacles,
                                    const NavMeshSettings& settings);
std::string FileName(std::span<const unsigned char> inputKey);
// The mesh data of a baked file, if it is well formed and made from these inputs.
bool Read(const std::filesystem::path& file, std::span<const unsigned char> inputKey, std::vector<unsigned char>* data);
bool Write(const std::filesystem::path& file, std::span<const unsigned char> inputKey,
           std::span<const unsigned char> data, std::string* error);
}  // namespace NavMeshBake

}  // namespace hotel
