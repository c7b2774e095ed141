/*
 * Builds navigation meshes from plain outlines and compares their answers with numbers worked out
 * from those outlines by hand. The mesh is made on a grid of cells, so its edges are matched with
 * a tolerance, while query points well inside are expected back almost exactly. Most tests build
 * through one helper, ask for a path, and then sample that path finely to prove that it never
 * leaves the mesh. The later ones cover refused input, meshes that were never built, and builds
 * that must repeat exactly.
 */
#include "platform/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/navigation/NavLayouts.h"

namespace hotel {
namespace {

using navtest::PathLength;
using navtest::Rect;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Infinity passes checks such as `x > 0` that stop NaN, and turns into NaN once it is subtracted
// from itself, so both are tried.
constexpr float kInf = std::numeric_limits<float>::infinity();
// The mesh edge may sit about half a cell (0.05) plus the edge error off an outline.
constexpr float kEdgeTolerance = 0.1f;

// Shoelace formula: the cross products of neighbouring points add up to twice the signed area, and
// the modulo closes the ring. Rect(0, 0, 6, 2) gives 0 + 12 + 12 + 0 = 24, so 12. The absolute
// value makes the winding irrelevant, and doubles keep precision where large products cancel.
float Area(const NavPolygon& poly) {
  double twice = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    twice += double(a.x) * b.y - double(b.x) * a.y;
  }
  return float(std::abs(twice) / 2);
}

// The sum equals the covered floor only if mesh polygons do not overlap, so an overlap kept twice
// shows up as too large an area.
float MeshArea(const NavMesh& mesh) {
  float total = 0;
  for (const NavPolygon& p : mesh.Polygons()) total += Area(p);
  return total;
}

NavMesh Built(const std::vector<NavPolygon>& walkable, const std::vector<NavPolygon>& obstacles = {},
              NavMeshSettings settings = {}) {
  NavMesh mesh;
  std::string error;
  // ASSERT needs a function that returns void, so a failed build is recorded and an unbuilt mesh
  // goes back to the test.
  EXPECT_TRUE(mesh.Build(walkable, obstacles, settings, &error)) << error;
  return mesh;
}

// Every point of the walk, sampled finely, lies on the mesh.
void ExpectWalkStaysOnMesh(const NavMesh& mesh, Vec2 from, const std::vector<Vec2>& corners) {
  for (Vec2 c : corners) {
    const float length = Vec2::Distance(from, c);
    // Samples lie about 0.02 apart. The minimum of 1 avoids a division by zero on a leg shorter
    // than that, and the loop includes both ends of the leg.
    const int samples = std::max(1, int(length / 0.02f));
    for (int i = 0; i <= samples; ++i) {
      const Vec2 p = from + (c - from) * (float(i) / samples);
      EXPECT_TRUE(mesh.IsOnMesh(p, 0.01f)) << "off mesh at " << p.x << "," << p.y;
    }
    from = c;
  }
}

struct ULayout {
  const char* name;
  std::vector<NavPolygon> walkable;
  Vec2 offset;  // where the U's corner (0, 0) lies
};

// Each TEST_P below runs once per layout. Points are written in the U's own coordinates and moved
// by the layout's offset.
class NavMeshUTest : public ::testing::TestWithParam<ULayout> {};

TEST_P(NavMeshUTest, PathBendsAroundTheGap) {
  const NavMesh mesh = Built(GetParam().walkable);
  const Vec2 o = GetParam().offset;
  const Vec2 from = o + Vec2{1, 9}, to = o + Vec2{9, 9};

  Vec2 hit;
  // Raycast returns true when the straight line is blocked. Here it leaves the left arm at x = 2,
  // still at height 9.
  EXPECT_TRUE(mesh.Raycast(from, to, &hit));
  EXPECT_NEAR(hit.x, o.x + 2, kEdgeTolerance);
  EXPECT_NEAR(hit.y, o.y + 9, 1e-3);

  std::vector<Vec2> corners;
  // Starts as true so that a call which never writes it fails the check below.
  bool partial = true;
  ASSERT_TRUE(mesh.FindPath(from, to, &corners, &partial));
  EXPECT_FALSE(partial);
  // More corners are allowed, as the length check below limits any detour.
  ASSERT_GE(corners.size(), 3u);  // round both inner corners, then the end
  EXPECT_NEAR(corners.back().x, to.x, 1e-4);
  EXPECT_NEAR(corners.back().y, to.y, 1e-4);
  EXPECT_GT(Vec2::Distance(corners.front(), from), 1e-3) << "the start is not part of the corners";
  // Down to (2, 2), across to (8, 2), up to the end.
  const float shortest = 2 * std::sqrt(1.0f + 49.0f) + 6;
  EXPECT_NEAR(PathLength(from, corners), shortest, 0.3f);
  ExpectWalkStaysOnMesh(mesh, from, corners);
}

TEST_P(NavMeshUTest, OpenStraightWalkHasOnlyTheEnd) {
  const NavMesh mesh = Built(GetParam().walkable);
  const Vec2 o = GetParam().offset;
  std::vector<Vec2> corners;
  ASSERT_TRUE(mesh.FindPath(o + Vec2{1, 1}, o + Vec2{9, 1.5f}, &corners));
  ASSERT_EQ(corners.size(), 1u);
  EXPECT_NEAR(corners[0].x, o.x + 9, 1e-4);
  EXPECT_NEAR(corners[0].y, o.y + 1.5f, 1e-4);
  EXPECT_FALSE(mesh.Raycast(o + Vec2{1, 1}, o + Vec2{9, 1.5f}));
}

// One U described in three ways, so the results must not depend on how the outline is given. The
// last layout's offset has to match the shift of its points. The names become part of the test
// names, which gtest wants unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Layouts, NavMeshUTest,
                         ::testing::Values(ULayout{"OverlappingBars", navtest::UFromBars(), {}},
                                           ULayout{"ConcaveOutline", navtest::UOutline(), {}},
                                           // Off the cell grid, far from the origin.
                                           ULayout{"ShiftedOutline",
                                                   navtest::Shifted(navtest::UOutline(), {-31.013f, 7.031f}),
                                                   {-31.013f, 7.031f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavMeshTest, RectanglesThatOverlapOrTouchFormOneArea) {
  struct Case {
    const char* name;
    std::vector<NavPolygon> walkable;
    float area;
    Vec2 from, to;
  };
  // Shared floor counts once: the overlapping pair is 12 + 12 - 2 = 22. In the last case the
  // second outline is clockwise, and its overlap with the first must not cancel out.
  const Case cases[] = {
      {"overlap", {Rect(0, 0, 6, 2), Rect(4, 1, 10, 3)}, 22, {1, 1}, {9, 2.5f}},
      {"touch", {Rect(0, 0, 5, 2), Rect(5, 0, 10, 2)}, 20, {1, 1}, {9, 1}},
      {"inside", {Rect(0, 0, 10, 4), Rect(2, 1, 3, 2)}, 40, {1, 1}, {9, 3}},
      {"opposite windings", {Rect(0, 0, 6, 2), {{4, 1}, {4, 3}, {10, 3}, {10, 1}}}, 22, {1, 1}, {9, 2.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NavMesh mesh = Built(c.walkable);
    EXPECT_NEAR(MeshArea(mesh), c.area, 0.3f);
    std::vector<Vec2> corners;
    bool partial = true;
    ASSERT_TRUE(mesh.FindPath(c.from, c.to, &corners, &partial));
    EXPECT_FALSE(partial);
    EXPECT_NEAR(Vec2::Distance(corners.back(), c.to), 0, 1e-4);
    ExpectWalkStaysOnMesh(mesh, c.from, corners);
  }
}

TEST(NavMeshTest, ObstaclesSubtractFromTheWalkableArea) {
  // A wall from the bottom leaves a gap at the top, y in (3, 4).
  const NavMesh mesh = Built({Rect(0, 0, 10, 4)}, {Rect(4, -1, 6, 3)});
  EXPECT_FALSE(mesh.IsOnMesh({5, 1}));
  EXPECT_TRUE(mesh.IsOnMesh({5, 3.5f}));
  // Only the part of the wall that lies on the floor is taken away: 2 wide and 3 high, so 6. The
  // piece below y = 0 covers nothing.
  EXPECT_NEAR(MeshArea(mesh), 40 - 6, 0.3f);
  std::vector<Vec2> corners;
  ASSERT_TRUE(mesh.FindPath({1, 1}, {9, 1}, &corners));
  // From (1, 1) up to (4, 3), across to (6, 3) and down to (9, 1): about 3.61 + 2 + 3.61 = 9.2.
  const float overTheWall = 2 * std::sqrt(9.0f + 4.0f) + 2;
  EXPECT_NEAR(PathLength({1, 1}, corners), overTheWall, 0.3f);
  ExpectWalkStaysOnMesh(mesh, {1, 1}, corners);

  // A concave obstacle: a C open to the right, with walkable floor inside it.
  const NavPolygon c = {{3, 0.5f}, {7, 0.5f}, {7, 1}, {4, 1}, {4, 3}, {7, 3}, {7, 3.5f}, {3, 3.5f}};
  const NavMesh withC = Built({Rect(0, 0, 10, 4)}, {c});
  EXPECT_FALSE(withC.IsOnMesh({3.5f, 2}));
  EXPECT_TRUE(withC.IsOnMesh({5, 2}));
  EXPECT_TRUE(withC.FindPath({1, 2}, {5, 2}, &corners));
  // The target is 4 units away in a straight line, but the back of the C is in between. Going
  // round one arm takes about 2.5 + 4 + 0.5 + 2.24 = 9.2.
  EXPECT_GT(PathLength({1, 2}, corners), 8.0f) << "walks round the C into its mouth";
  ExpectWalkStaysOnMesh(withC, {1, 2}, corners);
}

TEST(NavMeshTest, UnreachableTargetEndsAtTheNearestReachablePoint) {
  // The obstacle cuts the floor in two islands.
  const NavMesh mesh = Built({Rect(0, 0, 10, 4)}, {Rect(4, -1, 6, 5)});
  std::vector<Vec2> corners;
  // Starts as false, the opposite of what is expected, so the call must set it.
  bool partial = false;
  ASSERT_TRUE(mesh.FindPath({1, 1}, {8, 1}, &corners, &partial));
  EXPECT_TRUE(partial);
  EXPECT_NEAR(corners.back().x, 4, kEdgeTolerance);
  EXPECT_NEAR(corners.back().y, 1, kEdgeTolerance);
  ExpectWalkStaysOnMesh(mesh, {1, 1}, corners);
}

TEST(NavMeshTest, TargetsOffTheMeshSnapWithinTheSnapDistanceOnly) {
  const NavMesh mesh = Built(navtest::UFromBars());  // snap distance 1
  std::vector<Vec2> corners;
  bool partial = true;
  ASSERT_TRUE(mesh.FindPath({1, 1}, {10.6f, 1}, &corners, &partial));
  // A target 0.6 off the edge is moved onto the mesh and then fully reached, so the path does not
  // count as partial.
  EXPECT_FALSE(partial);
  EXPECT_NEAR(corners.back().x, 10, kEdgeTolerance);
  EXPECT_NEAR(corners.back().y, 1, kEdgeTolerance);

  // 2 units off, beyond the snap distance.
  EXPECT_FALSE(mesh.FindPath({1, 1}, {12, 1}, &corners));
  EXPECT_FALSE(mesh.FindPath({-3, 1}, {9, 1}, &corners)) << "start too far off";
  EXPECT_FALSE(mesh.FindPath({1, 1}, {kNaN, 1}, &corners));
  EXPECT_FALSE(mesh.FindPath({kInf, 1}, {1, 1}, &corners));
}

TEST(NavMeshTest, SamplePositionFindsTheNearestPointWithinTheRadius) {
  const NavMesh mesh = Built(navtest::UFromBars());
  struct Case {
    const char* name;
    Vec2 near;
    float radius;
    bool found;
    Vec2 expected;
    float tolerance;
  };
  // The edge is 2 units from (12, 1), so radius 3 finds it and 1.5 does not. (4, 6) is 2 from the
  // left arm and 4 from the right arm and the bottom, so only the left arm can answer.
  const Case cases[] = {
      {"inside, zero radius", {5, 1}, 0, true, {5, 1}, 1e-4f},
      {"inside", {1.3f, 7.7f}, 4, true, {1.3f, 7.7f}, 1e-4f},
      {"outside, within", {12, 1}, 3, true, {10, 1}, kEdgeTolerance},
      {"outside, beyond", {12, 1}, 1.5f, false, {}, 0},
      {"in the gap, within", {4, 6}, 2.5f, true, {2, 6}, kEdgeTolerance},
      {"in the gap, beyond", {4, 6}, 1, false, {}, 0},
      {"negative radius", {5, 1}, -1, false, {}, 0},
      {"NaN radius", {5, 1}, kNaN, false, {}, 0},
      {"NaN point", {kNaN, 1}, 4, false, {}, 0},
      {"infinite point", {1, -kInf}, 4, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts far outside the mesh, so a call that returns true without writing a point fails.
    Vec2 out{-99, -99};
    ASSERT_EQ(mesh.SamplePosition(c.near, c.radius, &out), c.found);
    if (!c.found) continue;
    EXPECT_NEAR(out.x, c.expected.x, c.tolerance);
    EXPECT_NEAR(out.y, c.expected.y, c.tolerance);
    EXPECT_LE(Vec2::Distance(out, c.near), c.radius + 1e-4f);
  }
  EXPECT_TRUE(mesh.IsOnMesh({9, 9}));
  EXPECT_FALSE(mesh.IsOnMesh({5, 9}));
  // (5, 9) is 3 units from both arms, and the second argument widens the test enough to accept it.
  EXPECT_TRUE(mesh.IsOnMesh({5, 9}, 3.1f));
}

TEST(NavMeshTest, AgentRadiusKeepsTheMeshAwayFromWalls) {
  NavMeshSettings settings;
  settings.agentRadius = 0.3f;
  const NavMesh mesh = Built(navtest::UFromBars(), {}, settings);
  Vec2 out;
  // x = 0.05 is inside the outline but closer to its edge than the agent radius, so the nearest
  // mesh point is near x = 0.3.
  ASSERT_TRUE(mesh.SamplePosition({0.05f, 5}, 1, &out));
  EXPECT_NEAR(out.x, 0.3f, kEdgeTolerance);
  std::vector<Vec2> corners;
  ASSERT_TRUE(mesh.FindPath({1, 9}, {9, 9}, &corners));
  for (Vec2 c : corners) {
    // Corners of the path keep clear of the U's inner corners by about the radius, less the edge
    // tolerance.
    EXPECT_GT(Vec2::Distance(c, {2, 2}), 0.3f - kEdgeTolerance);
    EXPECT_GT(Vec2::Distance(c, {8, 2}), 0.3f - kEdgeTolerance);
  }
  // The end was inside the clearance band at the top and is pulled in.
  EXPECT_LT(corners.back().y, 9.8f);
}

TEST(NavMeshTest, GarbageFailsTheBuildWithAReason) {
  NavMeshSettings zeroCell, nanCell, negativeRadius, nanSnap, wideAgent, hugeAgent;
  zeroCell.cellSize = 0;
  nanCell.cellSize = kNaN;
  negativeRadius.agentRadius = -0.1f;
  nanSnap.snapDistance = kNaN;
  // The floor is 4 deep, so a radius of 3 leaves nothing of it. The radius of 7 is tried on a 30
  // by 30 floor, where a 16 by 16 middle would remain, so that case fails because of the radius
  // and not for lack of floor.
  wideAgent.agentRadius = 3;
  hugeAgent.agentRadius = 7;  // too many cells for Recast's erosion, which would then skip it
  struct Case {
    const char* name;
    std::vector<NavPolygon> walkable, obstacles;
    NavMeshSettings settings;
  };
  const std::vector<NavPolygon> floor = {Rect(0, 0, 10, 4)};
  // One bad outline refuses the whole build, even beside a good one, and a bad obstacle does so on
  // a good floor.
  const Case cases[] = {
      {"no polygons", {}, {}, {}},
      {"empty polygon", {{}}, {}, {}},
      {"two points", {{{0, 0}, {1, 1}}}, {}, {}},
      {"collinear", {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}}, {}, {}},
      {"one point repeated", {{{1, 1}, {1, 1}, {1, 1}}}, {}, {}},
      {"NaN point", {{{0, 0}, {kNaN, 0}, {1, 1}}}, {}, {}},
      {"infinite point", {{{0, 0}, {kInf, 0}, {1, 1}}}, {}, {}},
      {"good and bad", {Rect(0, 0, 4, 4), {{0, 0}, {1, 0}}}, {}, {}},
      {"degenerate obstacle", floor, {{{1, 1}, {2, 2}}}, {}},
      {"zero cell", floor, {}, zeroCell},
      {"NaN cell", floor, {}, nanCell},
      {"negative radius", floor, {}, negativeRadius},
      {"NaN snap", floor, {}, nanSnap},
      {"far too big", {Rect(-1e6f, -1e6f, 1e6f, 1e6f)}, {}, {}},
      {"huge coordinates", {Rect(-3e38f, -3e38f, 3e38f, 3e38f)}, {}, {}},
      {"all covered", floor, {Rect(-1, -1, 11, 5)}, {}},
      {"eroded away", floor, {}, wideAgent},
      {"radius beyond erosion", {Rect(0, 0, 30, 30)}, {}, hugeAgent},
      {"thinner than a cell", {Rect(0, 0, 10, 0.01f)}, {}, {}},
  };

  std::vector<std::string> warnings;
  // The sink refers to the local `warnings`, so it must be replaced before the function returns.
  // The loop below uses only EXPECT, which does not return early, so the restore after it is
  // reached.
  const Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMesh mesh = Built(navtest::UFromBars());  // a failed rebuild must not leave this behind
    std::string error;
    // Cleared after the first build, so the count of one belongs to the refused build alone.
    warnings.clear();
    EXPECT_FALSE(mesh.Build(c.walkable, c.obstacles, c.settings, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(mesh.IsBuilt());
    // A tolerance of 100 would reach any floor left over from the earlier build.
    EXPECT_FALSE(mesh.IsOnMesh({1, 1}, 100));
    std::vector<Vec2> corners;
    EXPECT_FALSE(mesh.FindPath({1, 1}, {2, 1}, &corners));
    // With no mesh, every straight walk counts as blocked.
    EXPECT_TRUE(mesh.Raycast({1, 1}, {2, 1}));
    EXPECT_TRUE(mesh.Polygons().empty());
    // And the same object builds again afterwards.
    EXPECT_TRUE(mesh.Build(floor, {}, {}, &error)) << error;
    EXPECT_TRUE(mesh.IsOnMesh({1, 1}));
  }
  Log::SetSink(previous);
}

TEST(NavMeshTest, UnbuiltMeshAnswersNothing) {
  NavMesh mesh;
  Vec2 out;
  std::vector<Vec2> corners;
  EXPECT_FALSE(mesh.IsBuilt());
  EXPECT_FALSE(mesh.SamplePosition({0, 0}, 10, &out));
  EXPECT_FALSE(mesh.FindPath({0, 0}, {1, 1}, &corners));
  EXPECT_TRUE(mesh.Polygons().empty());

  NavMesh built = Built(navtest::UFromBars());
  // The moved-to mesh must answer queries by itself, having taken over what was built.
  NavMesh moved = std::move(built);
  EXPECT_TRUE(moved.IsOnMesh({1, 1}));
}

TEST(NavMeshTest, BuildsAndPathsAreRepeatable) {
  const std::vector<NavPolygon> walkable = {
      Rect(0, 0, 20, 3), Rect(2, 3, 5, 12), Rect(9, 2, 13, 12), {{15, 3}, {19, 3}, {19, 11}, {17, 7}, {15, 11}}};
  // Both blocks stand inside arms with floor on either side, so a path past them has to choose a
  // way round. That choice must come out the same each time.
  const std::vector<NavPolygon> obstacles = {Rect(10, 5, 12, 6), Rect(3, 8, 4, 9)};
  NavMesh a = Built(walkable, obstacles);
  const NavMesh b = Built(walkable, obstacles);
  const std::vector<std::pair<Vec2, Vec2>> queries = {
      {{1, 1}, {3, 11}}, {{3, 11}, {18.5f, 10}}, {{11, 11}, {16, 10}}, {{10.5f, 4}, {11, 7}}};
  auto pathsOf = [&](const NavMesh& mesh) {
    std::vector<std::vector<Vec2>> all;
    for (auto [from, to] : queries) {
      std::vector<Vec2> corners;
      EXPECT_TRUE(mesh.FindPath(from, to, &corners));
      all.push_back(corners);
    }
    return all;
  };
  const auto first = pathsOf(a);
  // Polygons and corners are compared without tolerance: equal input must give bit-for-bit usable
  // equality, not merely close values.
  EXPECT_EQ(a.Polygons(), b.Polygons());
  EXPECT_EQ(first, pathsOf(b));
  // Building again in an object that has already answered queries shows that nothing from its
  // earlier use changes the paths.
  ASSERT_TRUE(a.Build(walkable, obstacles, {}));
  EXPECT_EQ(first, pathsOf(a));
}

}  // namespace
}  // namespace hotel
