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
#include <limits>

#include "platform/Log.h"

namespace hotel {

namespace {

// Each span is one voxel tall at Detour height 0; the vertical numbers only need to
// keep neighbouring cells connected.
constexpr float kCellHeight = 0.1f;
constexpr int kWalkableHeightCells = 2;
constexpr int kWalkableClimbCells = 1;
// Keeps walkable cells off the grid border, where Recast treats edges differently.
constexpr int kBorderPadCells = 2;
// Regions below this many cells are merged into a neighbour: fewer, larger polygons.
constexpr int kMergeRegionCells = 400;
// Caps the grid so a huge layout or a tiny cell cannot exhaust memory; Detour also
// stores vertex coordinates in 16 bits.
constexpr double kMaxGridSide = 4096;
constexpr double kMaxGridCells = 4.0 * 1024 * 1024;
constexpr double kMaxErodeCells = 127;
constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr float kVerticalExtent = 1.0f;
constexpr float kMinHorizontalExtent = 1e-3f;
constexpr float kDistanceSlack = 1e-5f;
// Corners closer than this to the previous one add nothing to a walk.
constexpr float kSameCorner = 1e-4f;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

struct RecastContext : rcContext {
  RecastContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && msg && len > 0) lastError.assign(msg, static_cast<size_t>(len));
  }
};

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
    if ((a.y > rowY) == (b.y > rowY)) continue;
    const double t = (rowY - a.y) / (static_cast<double>(b.y) - a.y);
    crossings.push_back(a.x + t * (static_cast<double>(b.x) - a.x));
  }
  std::sort(crossings.begin(), crossings.end());
  const double lastCell = static_cast<double>(row.size()) - 1;
  for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
    // Cells whose centre x satisfies crossings[i] <= x < crossings[i + 1].
    const double first = std::max(0.0, std::ceil((crossings[i] - originX) / cellSize - 0.5));
    const double last = std::min(lastCell, std::ceil((crossings[i + 1] - originX) / cellSize - 0.5) - 1);
    if (first > last) continue;
    std::fill(row.begin() + static_cast<ptrdiff_t>(first), row.begin() + static_cast<ptrdiff_t>(last) + 1, value);
  }
}

void ToDetour(Vec2 v, float out[3]) {
  out[0] = v.x;
  out[1] = 0;
  out[2] = v.y;
}

Vec2 FromDetour(const float* v) { return {v[0], v[2]}; }

}  // namespace

struct NavMesh::Impl {
  NavMeshSettings settings;
  std::unique_ptr<dtNavMesh, NavDeleter> nav;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  dtQueryFilter filter;

  // The nearest polygon and point within `radius` of `p`.
  bool Nearest(Vec2 p, float radius, dtPolyRef* ref, float point[3]) const {
    if (!Finite(p) || !(radius >= 0)) return false;
    radius = std::min(radius, 1e6f);
    float center[3];
    ToDetour(p, center);
    const float extent = std::max(radius, kMinHorizontalExtent);
    const float extents[3] = {extent, kVerticalExtent, extent};
    *ref = 0;
    if (dtStatusFailed(query->findNearestPoly(center, extents, &filter, ref, point)) || *ref == 0) return false;
    return Vec2::Distance(FromDetour(point), p) <= radius + kDistanceSlack;
  }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

void NavMesh::Clear() {
  if (!impl_) impl_ = std::make_unique<Impl>();
  impl_->query.reset();
  impl_->nav.reset();
  impl_->settings = {};
}

bool NavMesh::IsBuilt() const { return impl_ && impl_->query; }

const NavMeshSettings& NavMesh::Settings() const {
  static const NavMeshSettings kDefaults;
  return impl_ ? impl_->settings : kDefaults;
}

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
  for (const NavPolygon& poly : walkable) {
    for (Vec2 p : poly) {
      minX = std::min(minX, double(p.x));
      maxX = std::max(maxX, double(p.x));
      minY = std::min(minY, double(p.y));
      maxY = std::max(maxY, double(p.y));
    }
  }
  const double cs = settings.cellSize;
  const double gridW = std::ceil((maxX - minX) / cs) + 2 * kBorderPadCells;
  const double gridH = std::ceil((maxY - minY) / cs) + 2 * kBorderPadCells;
  if (!(gridW <= kMaxGridSide && gridH <= kMaxGridSide && gridW * gridH <= kMaxGridCells))
    return fail("layout too large for the cell size");
  // Recast keeps the erosion threshold in 8 bits (twice the radius in cells).
  const double erodeCellsWide = std::ceil(settings.agentRadius / cs);
  if (!(erodeCellsWide <= kMaxErodeCells)) return fail("agent radius too large for the cell size");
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
    for (const NavPolygon& poly : walkable) FillRow(poly, rowY, originX, cs, 1, crossings, row);
    for (const NavPolygon& poly : obstacles) FillRow(poly, rowY, originX, cs, 0, crossings, row);
    for (int x = 0; x < width; ++x) {
      if (row[x] && !rcAddSpan(&ctx, *hf, x, y, 0, 1, RC_WALKABLE_AREA, 1))
        return fail("out of memory for the grid");
    }
  }

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, kWalkableHeightCells, kWalkableClimbCells, *hf, *chf))
    return fail("compact grid: " + ctx.lastError);
  hf.reset();
  if (erodeCells > 0 && !rcErodeWalkableArea(&ctx, erodeCells, *chf)) return fail("erosion: " + ctx.lastError);
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field: " + ctx.lastError);
  if (!rcBuildRegions(&ctx, *chf, 0, 0, kMergeRegionCells)) return fail("regions: " + ctx.lastError);

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, float(settings.edgeMaxError / cs), 0, *cset))
    return fail("contours: " + ctx.lastError);
  if (cset->nconts == 0) return fail("nothing walkable at this cell size and agent radius");

  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh))
    return fail("polygons: " + ctx.lastError);
  if (pmesh->npolys == 0) return fail("nothing walkable at this cell size and agent radius");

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

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("too many polygons or vertices for one mesh");
  std::unique_ptr<dtNavMesh, NavDeleter> nav(dtAllocNavMesh());
  if (!nav) {
    dtFree(data);
    return fail("out of memory for the mesh");
  }
  if (dtStatusFailed(nav->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return fail("mesh data rejected");
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(nav.get(), kMaxSearchNodes))) return fail("query set-up failed");

  impl_->settings = settings;
  impl_->nav = std::move(nav);
  impl_->query = std::move(query);
  return true;
}

bool NavMesh::SamplePosition(Vec2 near, float maxDistance, Vec2* out) const {
  if (!IsBuilt()) return false;
  dtPolyRef ref;
  float point[3];
  if (!impl_->Nearest(near, maxDistance, &ref, point)) return false;
  if (out) *out = FromDetour(point);
  return true;
}

bool NavMesh::IsOnMesh(Vec2 point, float tolerance) const { return SamplePosition(point, tolerance, nullptr); }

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
  bool isPartial = polys[polyCount - 1] != endRef;
  if (isPartial) {
    float clamped[3];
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
    for (int i = 1; i < count; ++i) {
      const Vec2 c = FromDetour(&straight[i * 3]);
      if (Vec2::Distance(c, previous) < kSameCorner) continue;
      corners->push_back(c);
      previous = c;
    }
    if (corners->empty()) corners->push_back(FromDetour(&straight[(count - 1) * 3]));
  }
  if (partial) *partial = isPartial;
  return true;
}

bool NavMesh::Raycast(Vec2 from, Vec2 to, Vec2* hit) const {
  if (hit) *hit = from;
  if (!IsBuilt() || !Finite(to)) return true;
  const Impl& m = *impl_;
  dtPolyRef startRef;
  float start[3], end[3];
  if (!m.Nearest(from, m.settings.snapDistance, &startRef, start)) return true;
  ToDetour(to, end);
  float t = 0, normal[3];
  dtPolyRef visited[kMaxPathPolys];
  int visitedCount = 0;
  if (dtStatusFailed(m.query->raycast(startRef, start, end, &m.filter, &t, normal, visited, &visitedCount,
                                      kMaxPathPolys)))
    return true;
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
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      NavPolygon outline;
      for (int k = 0; k < poly.vertCount; ++k) outline.push_back(FromDetour(&tile->verts[poly.verts[k] * 3]));
      result.push_back(std::move(outline));
    }
  }
  return result;
}

}  // namespace hotel
