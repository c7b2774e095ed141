#include "platform/physics/BoxCollider2D.h"

#include <array>
#include <cmath>

namespace hotel {

const Shape2D& BoxCollider2D::CurrentShape() const {
  const Placement at = CurrentPlacement();
  if (made_ && SameBits(made_->at.position, at.position) && SameBits(made_->at.scale, at.scale) &&
      SameBits(made_->at.foreshortening, at.foreshortening) && SameBits(made_->offset, offset) &&
      SameBits(made_->size, size))
    return shape_;
  const float hx = std::fabs(size.x) / 2, hy = std::fabs(size.y) / 2;
  const std::array<Vec2, 4> corners{at.Point(offset + Vec2(-hx, -hy)), at.Point(offset + Vec2(hx, -hy)),
                                    at.Point(offset + Vec2(hx, hy)), at.Point(offset + Vec2(-hx, hy))};
  made_ = Made{at, offset, size};
  shape_.SetPolygon(std::span<const Vec2>(corners));
  ++shapeVersion_;
  return shape_;
}

}  // namespace hotel
