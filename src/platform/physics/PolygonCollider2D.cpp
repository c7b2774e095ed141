/*
 * Builds the world outline anew on each call: the placement is read once, offset is added to each
 * point before scaling, and shape_ keeps its own copy of the result.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <array>

namespace hotel {

const Shape2D& PolygonCollider2D::CurrentShape() const {
  const Placement at = CurrentPlacement();
  if (points.size() <= Shape2D::kInlinePoints) {
    std::array<Vec2, Shape2D::kInlinePoints> world;
    for (std::size_t i = 0; i < points.size(); ++i) world[i] = at.Point(offset + points[i]);
    shape_.SetPolygon(std::span<const Vec2>(world.data(), points.size()));
    ++shapeVersion_;
    return shape_;
  }
  world_.clear();
  for (Vec2 p : points) world_.push_back(at.Point(offset + p));
  shape_.SetPolygon(world_);
  ++shapeVersion_;
  return shape_;
}

}  // namespace hotel
