#include "platform/physics/BoxCollider2D.h"

#include <cmath>

namespace hotel {

Shape2D BoxCollider2D::WorldShape() const {
  const float hx = std::fabs(size.x) / 2, hy = std::fabs(size.y) / 2;
  return Shape2D::Polygon({TransformPoint(offset + Vec2(-hx, -hy)), TransformPoint(offset + Vec2(hx, -hy)),
                           TransformPoint(offset + Vec2(hx, hy)), TransformPoint(offset + Vec2(-hx, hy))});
}

}  // namespace hotel
