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

Collider2D::Placement Collider2D::CurrentPlacement() const {
  const Transform& t = transform();
  return {t.position(), t.lossyScale(), std::cos(t.rotationY() * 3.14159265358979f / 180.f)};
}

float Collider2D::TransformLength(float local) const {
  const Vec3 s = transform().lossyScale();
  return local * std::max(std::fabs(s.x), std::fabs(s.y));
}

}  // namespace hotel
