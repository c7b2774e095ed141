#pragma once
#include <vector>

#include "platform/physics/Collider2D.h"

namespace hotel {

// An outline of local points (at least three, convex or not) shifted by `offset`.
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;
  HOTEL_FIELDS_WITH_BASE(Collider2D, points)

  const Shape2D& CurrentShape() const override;

 private:
  mutable std::vector<Vec2> world_;  // scratch for outlines too long to sit in the shape
  mutable Shape2D shape_;
};

}  // namespace hotel
