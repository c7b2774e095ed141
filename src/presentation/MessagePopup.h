#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Record.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"

namespace hotel {

class Template;

// A short floating text that goes by itself after a moment, or at a tap once it has
// been seen.
class MessagePopup : public Component, public PointerHandler {
 public:
  static constexpr double LIFETIME_SECONDS = 1.25;  // real time
  static constexpr double TAP_GRACE_SECONDS = 0.4;  // game time

  Ref<Text> text;
  float timeStamp = 0;
  HOTEL_FIELDS(text)

  // A copy of the popup template at `position`, unrotated, showing `message`.
  static MessagePopup* Spawn(Template* popupTemplate, Vec3 position, const std::string& message);
  void Init(const std::string& message);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  int PointerPriority() const override { return -1; }
  bool OnTap(Vec2) override;
  bool OnPointerDown(Vec2) override;

 private:
  Routine DestroyLater();
  std::int64_t downFrame_ = -1;
};

}  // namespace hotel
