#pragma once
#include "platform/physics/Collider2D.h"

namespace hotel {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  HOTEL_FIELDS_WITH_BASE(Collider2D, radius)

  Shape2D WorldShape() const override;
};

}  // namespace hotel
