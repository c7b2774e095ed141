/*
 * Keeps enabled cameras in the order they were enabled, the first being main, and converts between
 * screen and world points by scaling around the screen centre with y flipped.
 */
#include "platform/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/GameObject.h"

namespace hotel {
namespace {
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera* Camera::main() { return Enabled().empty() ? nullptr : Enabled().front(); }
void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
  const Vec3 c = transform().position();
  const float ppu = PixelsPerUnit();
  // At worldHeight 12 a unit is 60 pixels, so with the camera at the origin (700, 300) maps to (1,
  // 1).
  return {c.x + (screen.x - kReferenceWidth / 2) / ppu, c.y - (screen.y - kReferenceHeight / 2) / ppu};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
  const Vec3 c = transform().position();
  const float ppu = PixelsPerUnit();
  return {kReferenceWidth / 2 + (world.x - c.x) * ppu, kReferenceHeight / 2 - (world.y - c.y) * ppu};
}

}  // namespace hotel
