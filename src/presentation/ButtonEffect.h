#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Record.h"

namespace hotel {

class Button;
class Image;

// The feel of a button: shrinks and takes its pressed material while the finger is
// down, and ignores further presses for a second after each one.
class ButtonEffect : public Component {
 public:
  static constexpr double LOCK_SECONDS = 1.0;

  bool IsEnable = true;
  bool shouldShrink = true;
  Vec3 shrinkRatio{0.9f, 0.9f, 1};
  bool hasCustomMaterial = true;
  // [0] normal, [1] pressed, and (used by screens) [2] disabled.
  std::vector<std::string> effects;
  HOTEL_FIELDS(IsEnable, shouldShrink, shrinkRatio, hasCustomMaterial, effects)

  const std::vector<std::string>& Effects() const { return effects; }
  // Gives the image material `index` of `effects`; a missing one leaves it as it is.
  void ApplyMaterial(std::size_t index);
  // The same for the effect on `button`'s object, if it has one.
  static void ApplyMaterial(Button* button, std::size_t index);

  Button* button() const;
  Image* image() const;
  bool locked() const { return lockRunning_; }

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void ButtonDown();
  void ButtonUp();
  void ButtonExit() { ButtonUp(); }
  void ButtonPress();

 private:
  bool CanReact() const;
  Routine Lock();
  Ref<Image> image_;
  Ref<Button> button_;
  bool lockRunning_ = false;
  bool shrunk_ = false;
};

}  // namespace hotel
