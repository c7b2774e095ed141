#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Record.h"

namespace hotel {

// The orthographic view of the world. Screen points are in reference pixels
// (1280x720, origin top left, y down); the window letterboxes into that space.
class Camera : public Component {
 public:
  static constexpr float kReferenceWidth = 1280.f;
  static constexpr float kReferenceHeight = 720.f;

  // World units visible from the bottom to the top of the screen.
  float worldHeight = 12.f;

  // The camera of the active scene (the first enabled one), or null.
  static Camera* main();

  Vec2 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec3 world) const;
  float PixelsPerUnit() const { return kReferenceHeight / worldHeight; }

  void OnEnable() override;
  void OnDisable() override;

  HOTEL_FIELDS(worldHeight)
};

}  // namespace hotel
