#include "platform/physics/CircleCollider2D.h"

namespace hotel {

Shape2D CircleCollider2D::WorldShape() const {
  return Shape2D::Circle(TransformPoint(offset), TransformLength(radius));
}

}  // namespace hotel
