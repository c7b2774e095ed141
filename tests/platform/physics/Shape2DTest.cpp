/*
 * Checks Shape2D's overlap and point-containment answers for circles, convex boxes and a concave
 * L. Two small builders make the polygons, and each test walks a table of named cases so that a
 * failure names the geometry behind it. Outlines count as part of a shape, while a degenerate
 * shape is empty and meets nothing.
 */
#include "platform/physics/Shape2D.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace hotel::test {
namespace {

// Takes the centre and the full width and height, so Box(0, 0, 2, 2) spans -1 to 1 on both axes.
Shape2D Box(float cx, float cy, float w, float h) {
  return Shape2D::Polygon(
      {{cx - w / 2, cy - h / 2}, {cx + w / 2, cy - h / 2}, {cx + w / 2, cy + h / 2}, {cx - w / 2, cy + h / 2}});
}

// An L: the square 0..2 x 0..2 without its top-right quarter 1..2 x 1..2.
Shape2D L() { return Shape2D::Polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}); }

struct OverlapCase {
  std::string name;
  Shape2D a, b;
  bool overlap;
};

TEST(Shape2D, OverlapsAcrossShapeKinds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<OverlapCase> cases = {
      {"circles apart", Shape2D::Circle({0, 0}, 1), Shape2D::Circle({2.5f, 0}, 1), false},
      {"circles overlapping", Shape2D::Circle({0, 0}, 1), Shape2D::Circle({1.5f, 0}, 1), true},
      {"circles touching", Shape2D::Circle({0, 0}, 1), Shape2D::Circle({2, 0}, 1), true},
      {"circle inside box", Shape2D::Circle({0, 0}, 0.1f), Box(0, 0, 4, 4), true},
      {"box inside circle", Box(0, 0, 0.2f, 0.2f), Shape2D::Circle({0, 0}, 3), true},
      {"circle near box corner, outside", Shape2D::Circle({1.8f, 1.8f}, 1), Box(0, 0, 2, 2), false},
      {"circle crossing box edge", Shape2D::Circle({1.5f, 0}, 0.6f), Box(0, 0, 2, 2), true},
      {"boxes apart", Box(0, 0, 1, 1), Box(3, 0, 1, 1), false},
      {"boxes crossing", Box(0, 0, 2, 2), Box(1.5f, 1.5f, 2, 2), true},
      {"box inside box", Box(0, 0, 1, 1), Box(0, 0, 5, 5), true},
      {"boxes sharing an edge", Box(0, 0, 2, 2), Box(2, 0, 2, 2), true},
      {"circle in the notch of an L", Shape2D::Circle({1.6f, 1.6f}, 0.3f), L(), false},
      {"circle in the arm of an L", Shape2D::Circle({1.5f, 0.5f}, 0.3f), L(), true},
      {"box in the notch of an L", Box(1.6f, 1.6f, 0.5f, 0.5f), L(), false},
      {"box across the inner corner of an L", Box(1.1f, 1.1f, 0.5f, 0.5f), L(), true},
      {"polygon of two points is empty", Shape2D::Polygon({{0, 0}, {1, 1}}), Box(0, 0, 5, 5), false},
      {"polygon with a NaN is empty", Shape2D::Polygon({{0, 0}, {1, nan}, {1, 0}}), Box(0, 0, 5, 5), false},
      {"negative radius is empty", Shape2D::Circle({0, 0}, -1), Shape2D::Circle({0, 0}, 1), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.Overlaps(c.b), c.overlap) << c.name;
    // Overlap must be symmetric, so mixed kinds such as circle against polygon are asked from both
    // sides.
    EXPECT_EQ(c.b.Overlaps(c.a), c.overlap) << c.name << " (swapped)";
  }
}

// The rim point lies exactly 0.5 from the centre and counts as inside; the clockwise square shows
// that winding does not matter.
TEST(Shape2D, ContainsPointsIncludingTheOutline) {
  struct Case {
    std::string name;
    Shape2D shape;
    Vec2 p;
    bool inside;
  };
  const std::vector<Case> cases = {
      {"circle centre", Shape2D::Circle({1, 1}, 0.5f), {1, 1}, true},
      {"circle rim", Shape2D::Circle({1, 1}, 0.5f), {1.5f, 1}, true},
      {"outside circle", Shape2D::Circle({1, 1}, 0.5f), {1.6f, 1}, false},
      {"box corner", Box(0, 0, 2, 2), {1, 1}, true},
      {"L arm", L(), {1.5f, 0.5f}, true},
      {"L notch", L(), {1.5f, 1.5f}, false},
      {"L inner corner", L(), {1, 1}, true},
      {"clockwise polygon", Shape2D::Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), {0.5f, 0.5f}, true},
      {"empty shape", Shape2D(), {0, 0}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shape.Contains(c.p), c.inside) << c.name;
}

}  // namespace
}  // namespace hotel::test
