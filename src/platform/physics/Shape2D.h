#pragma once
#include <vector>

#include "platform/Math.h"

namespace hotel {

// An axis-aligned rectangle of the x-y plane.
struct Rect2 {
  Vec2 min, max;
  bool Overlaps(const Rect2& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A shape in world space on the x-y plane: a circle or a simple polygon (convex or
// not, either winding). Points on the outline count as inside, and shapes that only
// touch overlap. A shape built from bad numbers (too few points, not finite) is
// empty: it contains nothing and overlaps nothing.
class Shape2D {
 public:
  enum class Kind { Empty, Circle, Polygon };

  Shape2D() = default;
  static Shape2D Circle(Vec2 center, float radius);
  static Shape2D Polygon(std::vector<Vec2> points);

  Kind kind() const { return kind_; }
  bool empty() const { return kind_ == Kind::Empty; }
  Vec2 center() const { return center_; }
  float radius() const { return radius_; }
  const std::vector<Vec2>& points() const { return points_; }
  const Rect2& bounds() const { return bounds_; }

  bool Contains(Vec2 p) const;
  bool Overlaps(const Shape2D& other) const;

 private:
  Kind kind_ = Kind::Empty;
  Vec2 center_;
  float radius_ = 0;
  std::vector<Vec2> points_;
  Rect2 bounds_;
};

}  // namespace hotel
