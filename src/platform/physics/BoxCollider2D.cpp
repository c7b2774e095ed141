#include "platform/physics/BoxCollider2D.h"

#include <array>
#include <cmath>

namespace hotel {

Shape2D BoxCollider2D::WorldShape() const {
  const float hx = std::fabs(size.x) / 2, hy = std::fabs(size.y) / 2;
  const Placement at = CurrentPlacement();
  const std::array<Vec2, 4> corners{at.Point(offset + Vec2(-hx, -hy)), at.Point(offset + Vec2(hx, -hy)),
                                    at.Point(offset + Vec2(hx, hy)), at.Point(offset + Vec2(-hx, hy))};
  return Shape2D::Polygon(std::span<const Vec2>(corners));
}

}  // namespace hotel
