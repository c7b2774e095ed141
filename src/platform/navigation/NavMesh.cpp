/*
 * Turns walkable and obstacle outlines into a flat Recast/Detour navigation mesh and answers
 * nearest-point, path and ray queries on it. Build rasterises the outlines to a grid, erodes it by
 * the agent radius, traces polygons from it and gives the tile bytes to Adopt, which Load also
 * uses for bytes made earlier. Without a finished Build or Load, paths and samples fail and rays
 * count as blocked. The bake functions at the end keep tile bytes in a file beside their exact
 * inputs, and BuildOrReuse tries the process-wide cache, then the file, then a build.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>

#include "platform/Log.h"

namespace hotel {

namespace {

// Each span is one voxel tall at Detour height 0; the vertical numbers only need to
// keep neighbouring cells connected.
constexpr float kCellHeight = 0.1f;
// The spans are equally tall, so the step between neighbours is 0 and stays within the climb limit
// of one cell.
constexpr int kWalkableHeightCells = 2;
constexpr int kWalkableClimbCells = 1;
// Keeps walkable cells off the grid border, where Recast treats edges differently.
constexpr int kBorderPadCells = 2;
// Regions below this many cells are merged into a neighbour: fewer, larger polygons.
constexpr int kMergeRegionCells = 400;
// Caps the grid so a huge layout or a tiny cell cannot exhaust memory; Detour also
// stores vertex coordinates in 16 bits.
constexpr double kMaxGridSide = 4096;
// Both caps apply: 4096 by 1024 cells just fits, 4096 by 4096 does not, though its sides do.
constexpr double kMaxGridCells = 4.0 * 1024 * 1024;
// Twice 127 is 254, which still fits in 8 bits; twice 128 would not.
constexpr double kMaxErodeCells = 127;
// A search that runs out of nodes ends at the best polygon found so far, which FindPath reports as
// a partial path.
constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr float kVerticalExtent = 1.0f;
// Keeps the search box from being flat when the radius is 0; the distance check in Nearest still
// applies the radius asked for.
constexpr float kMinHorizontalExtent = 1e-3f;
constexpr float kDistanceSlack = 1e-5f;
// Corners closer than this to the previous one add nothing to a walk.
constexpr float kSameCorner = 1e-4f;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Keeps the last error Recast logs, so that a failed build step can name its cause. Other log
// categories are dropped and the timers are off.
struct RecastContext : rcContext {
  RecastContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && msg && len > 0) lastError.assign(msg, static_cast<size_t>(len));
  }
};

// Recast and Detour objects come from the libraries' own allocators, so they must go back through
// the matching free function and never through delete.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct NavDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// Returns an empty string for a usable outline, otherwise the reason. The sum is twice the signed
// area; its sign only tells the winding, so both directions are accepted. A bow-tie such as (0,0),
// (1,1), (1,0), (0,1) sums to 0 - 1 + 1 + 0 = 0 and is refused like a line.
std::string CheckOutline(const NavPolygon& poly, const char* kind, size_t index) {
  std::string where = std::string(kind) + " polygon " + std::to_string(index);
  if (poly.size() < 3) return where + " has fewer than 3 points";
  double twiceArea = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i];
    const Vec2 b = poly[(i + 1) % poly.size()];
    if (!Finite(a)) return where + " has a non-finite point";
    twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  if (!(std::abs(twiceArea) > 1e-9)) return where + " has no area";
  return {};
}

// Returns an empty string when the settings can be used. Build divides by the cell size, so zero
// must not get through; the smallest value accepted is 0.0001.
std::string CheckSettings(const NavMeshSettings& s) {
  auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0; };
  if (!(std::isfinite(s.cellSize) && s.cellSize >= 1e-4f)) return "cell size must be a positive number";
  if (!nonNegative(s.agentRadius)) return "agent radius must be zero or more";
  if (!nonNegative(s.edgeMaxError)) return "edge error must be zero or more";
  if (!nonNegative(s.snapDistance)) return "snap distance must be zero or more";
  return {};
}

// Marks (or clears) the cells of one grid row whose centres lie inside `poly`, by the
// crossings of the row's centre line with the outline.
void FillRow(const NavPolygon& poly, double rowY, double originX, double cellSize, uint8_t value,
             std::vector<double>& crossings, std::vector<uint8_t>& row) {
  crossings.clear();
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i];
    const Vec2 b = poly[(i + 1) % poly.size()];
    // The half-open test counts a corner lying exactly on the line once where the outline passes
    // through it, and so keeps the crossings even in number. It also skips horizontal edges, for
    // which the division below would be by zero.
    if ((a.y > rowY) == (b.y > rowY)) continue;
    const double t = (rowY - a.y) / (static_cast<double>(b.y) - a.y);
    crossings.push_back(a.x + t * (static_cast<double>(b.x) - a.x));
  }
  std::sort(crossings.begin(), crossings.end());
  // The cell bounds stay in double until they are clamped to the row: an obstacle may reach so far
  // outside the grid that its cell number would not fit an integer.
  const double lastCell = static_cast<double>(row.size()) - 1;
  // Sorted crossings pair up as entry and exit. Where an outline overlaps itself, a doubly covered
  // stretch therefore counts as outside.
  for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
    // Cells whose centre x satisfies crossings[i] <= x < crossings[i + 1].
    const double first = std::max(0.0, std::ceil((crossings[i] - originX) / cellSize - 0.5));
    // With origin 0, cell size 1 and crossings 1.2 and 3.5, first is ceil(0.7) = 1 and last is
    // ceil(3.0) - 1 = 2: centres 1.5 and 2.5 are filled, while 3.5 belongs to whatever starts
    // there.
    const double last = std::min(lastCell, std::ceil((crossings[i + 1] - originX) / cellSize - 0.5) - 1);
    // Happens when the pair falls between two cell centres or wholly outside the grid.
    if (first > last) continue;
    std::fill(row.begin() + static_cast<ptrdiff_t>(first), row.begin() + static_cast<ptrdiff_t>(last) + 1, value);
  }
}

// The floor plan's y becomes Detour's z, since Detour's own y is height.
void ToDetour(Vec2 v, float out[3]) {
  out[0] = v.x;
  out[1] = 0;
  out[2] = v.y;
}

Vec2 FromDetour(const float* v) { return {v[0], v[2]}; }

}  // namespace

// The query points into the mesh, so it is declared after it and thus destroyed before it.
struct NavMesh::Impl {
  NavMeshSettings settings;
  std::vector<unsigned char> data;  // Detour's tile data before Detour linked it
  std::unique_ptr<dtNavMesh, NavDeleter> nav;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  dtQueryFilter filter;

  // The nearest polygon and point within `radius` of `p`.
  bool Nearest(Vec2 p, float radius, dtPolyRef* ref, float point[3]) const {
    // Written as a negation so that a NaN radius is refused as well.
    if (!Finite(p) || !(radius >= 0)) return false;
    radius = std::min(radius, 1e6f);
    float center[3];
    ToDetour(p, center);
    const float extent = std::max(radius, kMinHorizontalExtent);
    const float extents[3] = {extent, kVerticalExtent, extent};
    *ref = 0;
    // Detour reports success with a zero reference when no polygon touches the box, so the status
    // alone is not enough.
    if (dtStatusFailed(query->findNearestPoly(center, extents, &filter, ref, point)) || *ref == 0) return false;
    // The search area is a box, whose corners lie farther out than the radius. With radius 1, a
    // point 0.9 away on both axes is in the box but about 1.27 away, and is refused here.
    return Vec2::Distance(FromDetour(point), p) <= radius + kDistanceSlack;
  }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;
// A moved-from mesh has a null impl_. IsBuilt, Settings and Data allow for that, and Clear makes a
// new one, so such a mesh can be built or loaded again.
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

void NavMesh::Clear() {
  if (!impl_) impl_ = std::make_unique<Impl>();
  // The query goes first because it refers to the mesh.
  impl_->query.reset();
  impl_->nav.reset();
  impl_->settings = {};
  impl_->data.clear();
}

// Adopt sets the query last, so having one means that the mesh and settings are in place too.
bool NavMesh::IsBuilt() const { return impl_ && impl_->query; }

const NavMeshSettings& NavMesh::Settings() const {
  static const NavMeshSettings kDefaults;
  return impl_ ? impl_->settings : kDefaults;
}

// Drops the old mesh before checking anything, so a failure leaves the object unbuilt with default
// settings. `error` is written only on failure.
bool NavMesh::Build(const std::vector<NavPolygon>& walkable, const std::vector<NavPolygon>& obstacles,
                    const NavMeshSettings& settings, std::string* error) {
  Clear();
  auto fail = [&](const std::string& why) {
    Log::Warning("Navigation mesh not built: " + why);
    if (error) *error = why;
    return false;
  };

  std::string problem = CheckSettings(settings);
  if (!problem.empty()) return fail(problem);
  if (walkable.empty()) return fail("no walkable polygons");
  for (size_t i = 0; i < walkable.size(); ++i) {
    problem = CheckOutline(walkable[i], "walkable", i);
    if (!problem.empty()) return fail(problem);
  }
  for (size_t i = 0; i < obstacles.size(); ++i) {
    problem = CheckOutline(obstacles[i], "obstacle", i);
    if (!problem.empty()) return fail(problem);
  }

  // Grid bounds in double: float corner coordinates may be far apart.
  double minX = std::numeric_limits<double>::max(), minY = minX;
  double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
  // Only walkable outlines set the bounds; the parts of obstacles outside them are clipped by
  // FillRow.
  for (const NavPolygon& poly : walkable) {
    for (Vec2 p : poly) {
      minX = std::min(minX, double(p.x));
      maxX = std::max(maxX, double(p.x));
      minY = std::min(minY, double(p.y));
      maxY = std::max(maxY, double(p.y));
    }
  }
  const double cs = settings.cellSize;
  // A layout 10 units wide with cells of 0.25 takes 40 + 4 = 44 columns, and the origin lies 0.5
  // to the left of it.
  const double gridW = std::ceil((maxX - minX) / cs) + 2 * kBorderPadCells;
  const double gridH = std::ceil((maxY - minY) / cs) + 2 * kBorderPadCells;
  // Checked while the sizes are still doubles, before the casts to int below.
  if (!(gridW <= kMaxGridSide && gridH <= kMaxGridSide && gridW * gridH <= kMaxGridCells))
    return fail("layout too large for the cell size");
  // Recast keeps the erosion threshold in 8 bits (twice the radius in cells).
  const double erodeCellsWide = std::ceil(settings.agentRadius / cs);
  if (!(erodeCellsWide <= kMaxErodeCells)) return fail("agent radius too large for the cell size");
  // Rounded up so that the erosion is never narrower than the radius: 0.3 with cells of 0.25 gives
  // 2 cells, or 0.5 units.
  const int erodeCells = static_cast<int>(erodeCellsWide);
  const int width = static_cast<int>(gridW);
  const int height = static_cast<int>(gridH);
  const double originX = minX - kBorderPadCells * cs;
  const double originY = minY - kBorderPadCells * cs;

  RecastContext ctx;
  // Detour height 0 is the top of the one-voxel spans.
  const float bmin[3] = {float(originX), -kCellHeight, float(originY)};
  const float bmax[3] = {float(originX + width * cs), kCellHeight * 4, float(originY + height * cs)};
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, width, height, bmin, bmax, float(cs), kCellHeight))
    return fail("out of memory for the grid");

  std::vector<uint8_t> row(static_cast<size_t>(width));
  std::vector<double> crossings;
  for (int y = 0; y < height; ++y) {
    const double rowY = originY + (y + 0.5) * cs;
    std::fill(row.begin(), row.end(), uint8_t{0});
    // Walkable outlines first, then obstacles: an obstacle cuts through whatever floor it covers,
    // whatever the order within the lists. Overlapping walkable outlines simply merge.
    for (const NavPolygon& poly : walkable) FillRow(poly, rowY, originX, cs, 1, crossings, row);
    for (const NavPolygon& poly : obstacles) FillRow(poly, rowY, originX, cs, 0, crossings, row);
    for (int x = 0; x < width; ++x) {
      if (row[x] && !rcAddSpan(&ctx, *hf, x, y, 0, 1, RC_WALKABLE_AREA, 1)) return fail("out of memory for the grid");
    }
  }

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, kWalkableHeightCells, kWalkableClimbCells, *hf, *chf))
    return fail("compact grid: " + ctx.lastError);
  // The later steps work on the compact grid alone, so the first one is released early to lower
  // the peak memory.
  hf.reset();
  // Erosion has to come before the distance field, which is measured from the edges that erosion
  // leaves and from which the regions are then grown.
  if (erodeCells > 0 && !rcErodeWalkableArea(&ctx, erodeCells, *chf)) return fail("erosion: " + ctx.lastError);
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field: " + ctx.lastError);
  // The zeros mean no border and no smallest region, so a small island is kept rather than
  // dropped.
  if (!rcBuildRegions(&ctx, *chf, 0, 0, kMergeRegionCells)) return fail("regions: " + ctx.lastError);

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  // Recast wants the edge error in cells: 0.1 units with cells of 0.05 gives 2. The zero after it
  // sets no limit on edge length, so long straight walls are not split.
  if (!cset || !rcBuildContours(&ctx, *chf, float(settings.edgeMaxError / cs), 0, *cset))
    return fail("contours: " + ctx.lastError);
  // Reached, for example, when a corridor is so narrow that erosion from both sides removes it.
  if (cset->nconts == 0) return fail("nothing walkable at this cell size and agent radius");

  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh)) return fail("polygons: " + ctx.lastError);
  if (pmesh->npolys == 0) return fail("nothing walkable at this cell size and agent radius");

  // One area type for the whole floor makes the path cost plain distance under the default filter.
  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->areas[i] = 0;
    pmesh->flags[i] = 1;  // the default query filter skips polygons without flags
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  // No height detail: the floor is flat, and Detour triangulates the polygons itself.
  params.walkableHeight = kWalkableHeightCells * kCellHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = kWalkableClimbCells * kCellHeight;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = float(cs);
  params.ch = kCellHeight;
  params.buildBvTree = true;

  // Detour allocates these bytes, and Adopt takes them over whether it succeeds or not, so nothing
  // is freed here.
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("too many polygons or vertices for one mesh");
  // Detour links the tiles inside the bytes it is given: the kept copy is taken first.
  std::vector<unsigned char> original(data, data + dataSize);
  if (!Adopt(data, dataSize, settings, error)) return false;
  // Stored only after Adopt succeeds, so a failed build leaves Data empty.
  impl_->data = std::move(original);
  return true;
}

// Takes ownership of `data`, which must come from Detour's allocator. Callers run Clear first;
// impl_ is filled only once the mesh and its query are both ready.
bool NavMesh::Adopt(unsigned char* data, int dataSize, const NavMeshSettings& settings, std::string* error) {
  auto fail = [&](const std::string& why) {
    Log::Warning("Navigation mesh not built: " + why);
    if (error) *error = why;
    return false;
  };
  std::unique_ptr<dtNavMesh, NavDeleter> nav(dtAllocNavMesh());
  if (!nav) {
    dtFree(data);
    return fail("out of memory for the mesh");
  }
  // The flag hands the bytes to the mesh, but only if init succeeds; on failure they are still
  // ours to free.
  if (dtStatusFailed(nav->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return fail("mesh data rejected");
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  // No dtFree here: the mesh owns the bytes by now and releases them as it goes out of scope.
  if (!query || dtStatusFailed(query->init(nav.get(), kMaxSearchNodes))) return fail("query set-up failed");

  impl_->settings = settings;
  impl_->nav = std::move(nav);
  impl_->query = std::move(query);
  return true;
}

const std::vector<unsigned char>& NavMesh::Data() const {
  static const std::vector<unsigned char> kNone;
  return impl_ ? impl_->data : kNone;
}

// Restores a mesh from bytes that Data returned earlier. The settings must be the ones used for
// that build, because nothing here compares them with the bytes, and later queries use their snap
// distance.
bool NavMesh::Load(std::span<const unsigned char> bytes, const NavMeshSettings& settings, std::string* error) {
  Clear();
  const std::string problem = CheckSettings(settings);
  // Detour takes sizes as int, hence the upper limit.
  if (!problem.empty() || bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    if (error) *error = problem.empty() ? "no mesh data" : problem;
    return false;
  }
  // Detour changes the bytes while linking and frees them at the end, so it gets its own copy. The
  // caller's bytes may be a shared cache entry.
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
  if (!copy) {
    if (error) *error = "out of memory for the mesh";
    return false;
  }
  std::memcpy(copy, bytes.data(), bytes.size());
  if (!Adopt(copy, static_cast<int>(bytes.size()), settings, error)) return false;
  impl_->data.assign(bytes.begin(), bytes.end());
  return true;
}

namespace {
// Meshes built or read in this process, by their inputs.
struct Reused {
  std::mutex lock;
  // The key is the full input, not a hash, so different inputs cannot share an entry. The shared
  // pointer lets a thread go on reading the bytes after giving up the lock, even if ForgetReused
  // runs meanwhile.
  std::map<std::vector<unsigned char>, std::shared_ptr<const std::vector<unsigned char>>> byInput;
};
Reused& ReusedMeshes() {
  // Created on first use; the language makes that initialisation happen once even with several
  // threads.
  static Reused r;
  return r;
}
}  // namespace

// Meshes already loaded are unaffected, since they hold their own copies.
void NavMesh::ForgetReused() {
  Reused& reused = ReusedMeshes();
  std::lock_guard<std::mutex> hold(reused.lock);
  reused.byInput.clear();
}

// Holds the lock only around map access, not while reading or building. Two threads asking for the
// same new input may therefore both build it; the later result replaces the earlier.
bool NavMesh::BuildOrReuse(const std::vector<NavPolygon>& walkable, const std::vector<NavPolygon>& obstacles,
                           const NavMeshSettings& settings, const std::filesystem::path& bakedDir, std::string* error) {
  std::vector<unsigned char> key = NavMeshBake::InputKey(walkable, obstacles, settings);
  Reused& reused = ReusedMeshes();
  std::shared_ptr<const std::vector<unsigned char>> known;
  {
    std::lock_guard<std::mutex> hold(reused.lock);
    if (auto it = reused.byInput.find(key); it != reused.byInput.end()) known = it->second;
  }
  if (!known && !bakedDir.empty()) {
    // The key is passed along with the name made from it, so a file whose inputs merely hash to
    // the same name is refused.
    std::vector<unsigned char> baked;
    if (NavMeshBake::Read(bakedDir / NavMeshBake::FileName(key), key, &baked))
      known = std::make_shared<const std::vector<unsigned char>>(std::move(baked));
  }
  // `error` is not passed, because a refusal here is not final: a build follows.
  if (known && Load(*known, settings)) {
    std::lock_guard<std::mutex> hold(reused.lock);
    reused.byInput.emplace(std::move(key), known);
    return true;
  }
  // Unknown, or bytes that Detour refused: build.
  if (!Build(walkable, obstacles, settings, error)) return false;
  std::lock_guard<std::mutex> hold(reused.lock);
  // Assigns instead of using emplace, so that bytes Detour has just refused are replaced.
  reused.byInput[std::move(key)] = std::make_shared<const std::vector<unsigned char>>(impl_->data);
  return true;
}

// `out` may be null, and is left alone on failure.
bool NavMesh::SamplePosition(Vec2 near, float maxDistance, Vec2* out) const {
  if (!IsBuilt()) return false;
  dtPolyRef ref;
  float point[3];
  if (!impl_->Nearest(near, maxDistance, &ref, point)) return false;
  if (out) *out = FromDetour(point);
  return true;
}

bool NavMesh::IsOnMesh(Vec2 point, float tolerance) const { return SamplePosition(point, tolerance, nullptr); }

// Moves both ends onto the mesh within the snap distance, finds a chain of polygons, then pulls a
// straight-cornered line through it. On success the corners leave out the start and hold at least
// one point; on failure neither output is touched.
bool NavMesh::FindPath(Vec2 from, Vec2 to, std::vector<Vec2>* corners, bool* partial) const {
  if (!IsBuilt()) return false;
  const Impl& m = *impl_;
  dtPolyRef startRef, endRef;
  float start[3], end[3];
  if (!m.Nearest(from, m.settings.snapDistance, &startRef, start)) return false;
  if (!m.Nearest(to, m.settings.snapDistance, &endRef, end)) return false;

  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  const dtStatus status = m.query->findPath(startRef, endRef, start, end, &m.filter, polys, &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount <= 0) return false;
  // When the goal cannot be reached, Detour still succeeds with a chain to the polygon nearest it.
  // A chain cut off at 1024 polygons shows up in the same way.
  bool isPartial = polys[polyCount - 1] != endRef;
  if (isPartial) {
    float clamped[3];
    // The line must end inside the last polygon of the chain, so the end moves to the point there
    // closest to the goal.
    if (dtStatusFailed(m.query->closestPointOnPoly(polys[polyCount - 1], end, clamped, nullptr))) return false;
    dtVcopy(end, clamped);
  }

  float straight[kMaxCorners * 3];
  int count = 0;
  const dtStatus straightStatus =
      m.query->findStraightPath(start, end, polys, polyCount, straight, nullptr, nullptr, &count, kMaxCorners);
  if (dtStatusFailed(straightStatus) || count <= 0) return false;
  // A corner list cut short by the buffer still ends on the mesh: the walk stops early.
  if (straightStatus & DT_BUFFER_TOO_SMALL) isPartial = true;

  if (corners) {
    corners->clear();
    Vec2 previous = FromDetour(start);
    // Entry 0 is the start itself.
    for (int i = 1; i < count; ++i) {
      const Vec2 c = FromDetour(&straight[i * 3]);
      // Compared with the last corner kept: after a start at 0, corners at 0.00005 and 3 leave
      // only 3.
      if (Vec2::Distance(c, previous) < kSameCorner) continue;
      corners->push_back(c);
      previous = c;
    }
    // Start and goal practically coincide. The end is still reported, because NavAgentMotion takes
    // an empty list as a failure.
    if (corners->empty()) corners->push_back(FromDetour(&straight[(count - 1) * 3]));
  }
  if (partial) *partial = isPartial;
  return true;
}

// Returns true when the way is blocked, and also when the question cannot be answered: no mesh, a
// non-finite target, or a start too far from the mesh. In those cases `hit` stays at `from`.
bool NavMesh::Raycast(Vec2 from, Vec2 to, Vec2* hit) const {
  if (hit) *hit = from;
  if (!IsBuilt() || !Finite(to)) return true;
  const Impl& m = *impl_;
  dtPolyRef startRef;
  float start[3], end[3];
  if (!m.Nearest(from, m.settings.snapDistance, &startRef, start)) return true;
  // The target is not moved onto the mesh, so a ray aimed outside it is stopped at the edge.
  ToDetour(to, end);
  float t = 0, normal[3];
  dtPolyRef visited[kMaxPathPolys];
  int visitedCount = 0;
  if (dtStatusFailed(
          m.query->raycast(startRef, start, end, &m.filter, &t, normal, visited, &visitedCount, kMaxPathPolys)))
    return true;
  // Detour's sign that the ray reached its end without meeting a wall. Otherwise t is the fraction
  // of the way from the snapped start: from 0 to 10 with t = 0.25, the hit is at 2.5.
  if (t == FLT_MAX) {
    if (hit) *hit = to;
    return false;
  }
  if (hit) {
    const Vec2 s = FromDetour(start);
    *hit = s + (to - s) * t;
  }
  return true;
}

std::vector<NavPolygon> NavMesh::Polygons() const {
  std::vector<NavPolygon> result;
  if (!IsBuilt()) return result;
  const dtNavMesh& nav = *impl_->nav;
  for (int t = 0; t < nav.getMaxTiles(); ++t) {
    const dtMeshTile* tile = nav.getTile(t);
    // Unused tile slots have no header.
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      NavPolygon outline;
      // A polygon stores indices into the tile's vertex list, which has three floats per vertex.
      for (int k = 0; k < poly.vertCount; ++k) outline.push_back(FromDetour(&tile->verts[poly.verts[k] * 3]));
      result.push_back(std::move(outline));
    }
  }
  return result;
}

}  // namespace hotel

namespace hotel::NavMeshBake {
namespace {

constexpr char kMagic[8] = {'H', 'N', 'A', 'V', 'M', 'E', 'S', 'H'};
// Has to change whenever the layout written by Write does, so that Read refuses older files and
// the mesh is built anew.
constexpr std::uint32_t kFormat = 1;
constexpr std::uint64_t kMaxFileBytes = 64ull * 1024 * 1024;

// Copies the value's memory as it stands, in the machine's own byte order, so T must be plain
// data.
template <class T>
void Put(std::vector<unsigned char>& out, T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

// The counts go in front of the points so that the grouping matters: two triangles and one hexagon
// with the same six points give different bytes.
void PutPolygons(std::vector<unsigned char>& out, const std::vector<NavPolygon>& polygons) {
  Put<std::uint32_t>(out, static_cast<std::uint32_t>(polygons.size()));
  for (const NavPolygon& p : polygons) {
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(p.size()));
    for (Vec2 v : p) {
      Put(out, v.x);
      Put(out, v.y);
    }
  }
}

// Passing an earlier result as `h` continues the hash, as if both byte runs were one. File names
// and checksums depend on the two constants, so changing either orphans the files already baked.
std::uint64_t Fnv1a(std::span<const unsigned char> bytes, std::uint64_t h = 1469598103934665603ull) {
  for (unsigned char b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

// Reads a value at `at`, moving it on; false past the end.
template <class T>
bool Take(std::span<const unsigned char> in, std::size_t& at, T* value) {
  // The first test keeps the subtraction from wrapping below zero.
  if (at > in.size() || in.size() - at < sizeof(T)) return false;
  std::memcpy(value, in.data() + at, sizeof(T));
  at += sizeof(T);
  return true;
}

}  // namespace

// Compares inputs exactly: the same outline listed from another corner, or polygons in another
// order, gives a different key and so a separate mesh. A new setting that affects the mesh must be
// added here, or stale meshes would be reused.
std::vector<unsigned char> InputKey(const std::vector<NavPolygon>& walkable, const std::vector<NavPolygon>& obstacles,
                                    const NavMeshSettings& settings) {
  std::vector<unsigned char> key;
  PutPolygons(key, walkable);
  PutPolygons(key, obstacles);
  Put(key, settings.cellSize);
  Put(key, settings.agentRadius);
  Put(key, settings.edgeMaxError);
  Put(key, settings.snapDistance);
  return key;
}

std::string FileName(std::span<const unsigned char> inputKey) {
  static const char* kHex = "0123456789abcdef";
  std::uint64_t h = Fnv1a(inputKey);
  std::string name(16, '0');
  // Fills from the right, four bits at a time, keeping leading zeros: a hash of 0x1f gives
  // fourteen zeros and then 1f.
  for (int i = 15; i >= 0; --i, h >>= 4) name[static_cast<std::size_t>(i)] = kHex[h & 15];
  return name + ".navmesh";
}

// Returns false for a missing, damaged or foreign file, and assigns `data` only after the last
// check has passed.
bool Read(const std::filesystem::path& file, std::span<const unsigned char> inputKey,
          std::vector<unsigned char>* data) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // The size is limited before memory is reserved for it.
  if (ec || size > kMaxFileBytes) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return false;
  const std::span<const unsigned char> all(bytes);
  std::size_t at = 0;
  char magic[8];
  std::uint32_t format = 0;
  std::uint64_t keySize = 0, dataSize = 0, sum = 0;
  if (!Take(all, at, &magic) || std::memcmp(magic, kMagic, 8) != 0) return false;
  if (!Take(all, at, &format) || format != kFormat) return false;
  if (!Take(all, at, &keySize) || keySize != inputKey.size() || all.size() - at < keySize) return false;
  // The file name is only a 64-bit hash, so the whole key is compared.
  if (std::memcmp(all.data() + at, inputKey.data(), inputKey.size()) != 0) return false;
  at += inputKey.size();
  // Compared with the bytes left rather than added to the position, so a huge stored size cannot
  // overflow.
  if (!Take(all, at, &dataSize) || dataSize == 0 || all.size() - at < dataSize) return false;
  const std::span<const unsigned char> mesh = all.subspan(at, static_cast<std::size_t>(dataSize));
  at += mesh.size();
  // Bytes left over after the checksum also disqualify the file. The hash runs over key and then
  // mesh, as in Write.
  if (!Take(all, at, &sum) || at != all.size() || sum != Fnv1a(mesh, Fnv1a(inputKey))) return false;
  data->assign(mesh.begin(), mesh.end());
  return true;
}

// The layout is magic, format, key size, key, data size, data and checksum, or 36 bytes besides
// key and data: a key of 100 and data of 1000 make 1136. Read takes the fields in the same order.
bool Write(const std::filesystem::path& file, std::span<const unsigned char> inputKey,
           std::span<const unsigned char> data, std::string* error) {
  std::vector<unsigned char> out(kMagic, kMagic + 8);
  Put(out, kFormat);
  Put<std::uint64_t>(out, inputKey.size());
  out.insert(out.end(), inputKey.begin(), inputKey.end());
  Put<std::uint64_t>(out, data.size());
  out.insert(out.end(), data.begin(), data.end());
  Put(out, Fnv1a(data, Fnv1a(inputKey)));
  // Replaces an existing file. The folder must already exist, as the stream does not create it.
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace hotel::NavMeshBake
