#pragma once
#include <cstdint>
#include <cstring>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Record.h"
#include "platform/physics/Shape2D.h"

namespace hotel {

// A 2D shape on the x-y plane attached to an object. A trigger area (`isTrigger`)
// reports the colliders entering and leaving it; two plain colliders ignore each
// other. Shapes follow the object's transform (position, scale, turn about the vertical
// axis), read afresh at every fixed step.
class Collider2D : public Component {
 private:
  friend class Physics2D;
  // Identity of this enabling with the physics system; 0 while not registered. A
  // collider enabled again is a new participant, so it enters anew. First, with the
  // fields below: every step reads them of every collider.
  std::uint64_t serial_ = 0;

 public:
  bool isTrigger = false;
  Vec2 offset;  // local, before scale
  HOTEL_FIELDS(isTrigger, offset)

  // The shape where the transform puts it now.
  Shape2D WorldShape() const { return CurrentShape(); }
  // The same shape, held by the collider: valid until the next call on this collider.
  virtual const Shape2D& CurrentShape() const = 0;
  bool OverlapPoint(Vec2 worldPoint) const { return CurrentShape().Contains(worldPoint); }

  void OnEnable() final;
  void OnDisable() final;

 protected:
  // Where the transform puts the object's plane, read once for all points of a shape.
  struct Placement {
    Vec3 position;
    Vec3 scale;
    float foreshortening;  // a turn about the vertical axis shortens x; 180 degrees mirrors it
    Vec2 Point(Vec2 local) const {
      return {position.x + foreshortening * local.x * scale.x, position.y + local.y * scale.y};
    }
  };
  Placement CurrentPlacement() const;
  // A local point of the object's plane in world space.
  Vec2 TransformPoint(Vec2 local) const { return CurrentPlacement().Point(local); }
  // A local length in world space: the larger of the two scales.
  float TransformLength(float local) const;
  static float Length(const Placement& at, float local);

  // A count that changes whenever the shape does (the step keeps results of unchanged
  // pairs). Each kind keeps the shape it builds (reusing its memory) after what it was
  // made from, so that a step's reads of a collider fall in its first two cache lines.
  mutable std::uint64_t shapeVersion_ = 0;
  // Bit for bit, so that a kept shape is exactly the one that would be made.
  template <class T>
  static bool SameBits(const T& a, const T& b) {
    static_assert(sizeof(T) % sizeof(std::uint32_t) == 0);
    std::uint32_t x[sizeof(T) / sizeof(std::uint32_t)], y[sizeof(T) / sizeof(std::uint32_t)];
    std::memcpy(x, &a, sizeof(T));
    std::memcpy(y, &b, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T) / sizeof(std::uint32_t); ++i)
      if (x[i] != y[i]) return false;
    return true;
  }
};

}  // namespace hotel
