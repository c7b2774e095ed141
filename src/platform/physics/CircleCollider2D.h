#pragma once
#include "platform/physics/Collider2D.h"

namespace hotel {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  HOTEL_FIELDS_WITH_BASE(Collider2D, radius)

  const Shape2D& CurrentShape() const override;

 private:
  // What the shape was last made from.
  mutable Vec2 madeCenter_;
  mutable float madeRadius_ = 0;
  mutable bool made_ = false;
  mutable Shape2D shape_;
};

}  // namespace hotel
