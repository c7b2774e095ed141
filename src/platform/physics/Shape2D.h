#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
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
// empty: it contains nothing and overlaps nothing. Polygons of up to kInlinePoints
// corners (boxes, most areas) are held in the shape itself, so that building one at
// every fixed step costs no heap memory.
class Shape2D {
 public:
  enum class Kind { Empty, Circle, Polygon };

  Shape2D() = default;
  static Shape2D Circle(Vec2 center, float radius);
  static constexpr std::size_t kInlinePoints = 8;
  static Shape2D Polygon(std::span<const Vec2> points);
  static Shape2D Polygon(const std::vector<Vec2>& points) { return Polygon(std::span<const Vec2>(points)); }
  static Shape2D Polygon(std::initializer_list<Vec2> points) {
    return Polygon(std::span<const Vec2>(points.begin(), points.size()));
  }

  // Make this shape the one Circle / Polygon would, reusing its memory.
  void SetCircle(Vec2 center, float radius);
  void SetPolygon(std::span<const Vec2> points);

  Kind kind() const { return kind_; }
  bool empty() const { return kind_ == Kind::Empty; }
  Vec2 center() const { return center_; }
  float radius() const { return radius_; }
  std::span<const Vec2> points() const { return {count_ <= kInlinePoints ? inline_.data() : spilled_.data(), count_}; }
  const Rect2& bounds() const { return bounds_; }

  bool Contains(Vec2 p) const;
  bool Overlaps(const Shape2D& other) const;

 private:
  // What a step reads of every shape (the kind, a circle, the bounds) comes first, in
  // one cache line; the points after it.
  Kind kind_ = Kind::Empty;
  std::uint32_t count_ = 0;
  Vec2 center_;
  float radius_ = 0;
  Rect2 bounds_;
  std::array<Vec2, kInlinePoints> inline_;
  std::vector<Vec2> spilled_;  // larger polygons only
};

}  // namespace hotel
