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
  if (auto* physics = Engine::Current().GetSystem<Physics2D>()) physics->Unregister(this);
  serial_ = 0;
}

Vec2 Collider2D::TransformPoint(Vec2 local) const {
  const Transform& t = transform();
  const Vec3 p = t.position();
  const Vec3 s = t.lossyScale();
  // A turn about the vertical axis foreshortens x; 180 degrees mirrors it.
  const float c = std::cos(t.rotationY() * 3.14159265358979f / 180.f);
  return {p.x + c * local.x * s.x, p.y + local.y * s.y};
}

float Collider2D::TransformLength(float local) const {
  const Vec3 s = transform().lossyScale();
  return local * std::max(std::fabs(s.x), std::fabs(s.y));
}

}  // namespace hotel
