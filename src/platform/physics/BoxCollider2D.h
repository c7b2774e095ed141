#pragma once
#include "platform/physics/Collider2D.h"

namespace hotel {

// A rectangle of `size` centred on the object's position plus `offset`.
class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  HOTEL_FIELDS_WITH_BASE(Collider2D, size)

  Shape2D WorldShape() const override;
};

}  // namespace hotel
