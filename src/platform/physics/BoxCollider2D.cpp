#include "platform/physics/BoxCollider2D.h"

#include <array>
#include <cmath>
#include <cstring>

namespace hotel {

namespace {
// Bit for bit, so that a reused shape is exactly the one that would be made.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

Shape2D BoxCollider2D::WorldShape() const {
  const Placement at = CurrentPlacement();
  if (made_ && SameBits(made_->at.position, at.position) && SameBits(made_->at.scale, at.scale) &&
      SameBits(made_->at.foreshortening, at.foreshortening) && SameBits(made_->offset, offset) &&
      SameBits(made_->size, size))
    return made_->shape;
  const float hx = std::fabs(size.x) / 2, hy = std::fabs(size.y) / 2;
  const std::array<Vec2, 4> corners{at.Point(offset + Vec2(-hx, -hy)), at.Point(offset + Vec2(hx, -hy)),
                                    at.Point(offset + Vec2(hx, hy)), at.Point(offset + Vec2(-hx, hy))};
  made_ = Made{at, offset, size, Shape2D::Polygon(std::span<const Vec2>(corners))};
  return made_->shape;
}

}  // namespace hotel
