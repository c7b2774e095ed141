/*
 * Hands out a box as a world-space polygon, cached until its placement, offset or size changes.
 */
#include "platform/physics/BoxCollider2D.h"

#include <array>
#include <cmath>

#include "platform/GameObject.h"

namespace hotel {

const Shape2D& BoxCollider2D::CurrentShape() const {
  const Transform& t = transform();
  const bool root = !t.parent();
  // Without a parent the local values alone fix the placement, so equal ones spare computing it.
  // Testing made_->root rules out a shape made under a parent.
  if (made_ && made_->root && root && SameBits(made_->localPosition, t.localPosition) &&
      SameBits(made_->localScale, t.localScale) && SameBits(made_->localRotationY, t.localRotationY) &&
      SameBits(made_->offset, offset) && SameBits(made_->size, size))
    return shape_;
  const Placement at = CurrentPlacement();
  if (!made_ || !SameBits(made_->at.position, at.position) || !SameBits(made_->at.scale, at.scale) ||
      !SameBits(made_->at.foreshortening, at.foreshortening) || !SameBits(made_->offset, offset) ||
      !SameBits(made_->size, size)) {
    const float hx = std::fabs(size.x) / 2, hy = std::fabs(size.y) / 2;
    const std::array<Vec2, 4> corners{at.Point(offset + Vec2(-hx, -hy)), at.Point(offset + Vec2(hx, -hy)),
                                      at.Point(offset + Vec2(hx, hy)), at.Point(offset + Vec2(-hx, hy))};
    shape_.SetPolygon(std::span<const Vec2>(corners));
    ++shapeVersion_;
  }
  // Stored even when the polygon was kept, so that the short test above can succeed next time.
  made_ = Made{at, offset, size, root, t.localPosition, t.localScale, t.localRotationY};
  return shape_;
}

}  // namespace hotel
