#include "platform/physics/PolygonCollider2D.h"

namespace hotel {

Shape2D PolygonCollider2D::WorldShape() const {
  std::vector<Vec2> world;
  world.reserve(points.size());
  for (Vec2 p : points) world.push_back(TransformPoint(offset + p));
  return Shape2D::Polygon(std::move(world));
}

}  // namespace hotel
