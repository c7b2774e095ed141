#include "platform/physics/PolygonCollider2D.h"

#include <array>

namespace hotel {

Shape2D PolygonCollider2D::WorldShape() const {
  const Placement at = CurrentPlacement();
  if (points.size() <= Shape2D::kInlinePoints) {
    std::array<Vec2, Shape2D::kInlinePoints> world;
    for (std::size_t i = 0; i < points.size(); ++i) world[i] = at.Point(offset + points[i]);
    return Shape2D::Polygon(std::span<const Vec2>(world.data(), points.size()));
  }
  std::vector<Vec2> world;
  world.reserve(points.size());
  for (Vec2 p : points) world.push_back(at.Point(offset + p));
  return Shape2D::Polygon(world);
}

}  // namespace hotel
