#pragma once
#include <optional>

#include "platform/physics/Collider2D.h"

namespace hotel {

// A rectangle of `size` centred on the object's position plus `offset`.
class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  HOTEL_FIELDS_WITH_BASE(Collider2D, size)

  const Shape2D& CurrentShape() const override;

 private:
  // What the shape was last made from: most boxes stand still between steps.
  struct Made {
    Placement at;
    Vec2 offset, size;
    // The object's own transform, which alone places a box on a root object.
    bool root;
    Vec3 localPosition, localScale;
    float localRotationY;
  };
  mutable std::optional<Made> made_;
  mutable Shape2D shape_;
};

}  // namespace hotel
