/*
 * Hands out the circle in world space, remade and its shapeVersion_ raised only when the placed
 * centre or radius differs from last time.
 */
#include "platform/physics/CircleCollider2D.h"

namespace hotel {

const Shape2D& CircleCollider2D::CurrentShape() const {
  const Placement at = CurrentPlacement();
  const Vec2 center = at.Point(offset);
  const float r = Length(at, radius);
  if (made_ && SameBits(center, madeCenter_) && SameBits(r, madeRadius_)) return shape_;
  shape_.SetCircle(center, r);
  madeCenter_ = center;
  madeRadius_ = r;
  made_ = true;
  ++shapeVersion_;
  return shape_;
}

}  // namespace hotel
