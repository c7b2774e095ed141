/*
 * Enters the collider in the engine's Physics2D while it is enabled, and turns the object's
 * transform into the placement and lengths from which derived colliders build their world shapes.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Physics2D.h"

namespace hotel {

void Collider2D::OnEnable() {
  if (Engine::HasCurrent()) Physics2D::Of(Engine::Current())->Register(this);
}

void Collider2D::OnDisable() {
  if (!Engine::HasCurrent()) return;
  // GetSystem, unlike Of, does not create the system just to leave it.
  if (auto* physics = Engine::Current().GetSystem<Physics2D>()) physics->Unregister(this);
  serial_ = 0;
}

Collider2D::Placement Collider2D::CurrentPlacement() const {
  const Transform::Pose pose = transform().pose();
  // cos(0) is exactly 1: most objects are not turned.
  const float r = pose.rotationY * 3.14159265358979f / 180.f;
  return {pose.position, pose.scale, r == 0 ? 1.f : std::cos(r)};
}

float Collider2D::Length(const Placement& at, float local) {
  // Scale (2, -3) turns 0.5 into 1.5.
  return local * std::max(std::fabs(at.scale.x), std::fabs(at.scale.y));
}

float Collider2D::TransformLength(float local) const { return Length(CurrentPlacement(), local); }

}  // namespace hotel
