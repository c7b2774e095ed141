#pragma once
#include <string>

#include "core/IMessageHandle.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/ui/ScreenStateMachine.h"

namespace hotel {

class TutorialStep;

// The root of a tutorial overlay. When its steps leave their machine it shows its
// `complete` object (a TutorialCompleteNotification) and removes itself. An overlay
// left over when the level ends goes quietly.
class TutorialOverlay : public Component, public IMessageHandle {
 public:
  Ref<ScreenStateMachine> steps;
  Ref<GameObject> complete;

  HOTEL_FIELDS(steps, complete)

  void OnEnable() override;
  void OnDisable() override;
  void Handle(const Message& message) override;

  // The step showing now, or null.
  TutorialStep* CurrentStep() const;
  // Overlays alive in the loaded scenes.
  static int Running();
  // The step showing in any overlay, the newest overlay first; null when none.
  static TutorialStep* ShowingStep();

 private:
  void Finish();
  bool finished_ = false;
};

// Points at a scene object while its step shows: the screen is dimmed except around
// the target, a hand bobs beside it, and a tap on it (the `tapArea` button) is passed
// on to the target as a finger's tap would be, then ends the step's dialog. With no
// target the whole screen is the tap area. A target that goes away (the screen it is
// on closed) ends the dialog too, so an overlay never outlives what it explains.
class TutorialPointer : public Component {
 public:
  std::string targetPath;  // scene path of the object pointed at ("Reception/CheckInLine")
  Vec2 holeSize{0, 0};     // world units around it; zero: the target's collider
  Ref<GameObject> dimTop, dimBottom, dimLeft, dimRight;
  Ref<GameObject> hand;
  Ref<GameObject> tapArea;
  Ref<GameObject> panel;   // the dialog, kept clear of the target
  bool forwardTap = true;  // false: the target is only shown (a row of buttons)

  HOTEL_FIELDS(targetPath, holeSize, dimTop, dimBottom, dimLeft, dimRight, hand, tapArea, panel, forwardTap)

  void OnEnable() override;
  void LateUpdate() override;
  void OnClickTarget();

  GameObject* Target() const;
  // The hole in canvas units (y up), or nothing when there is no target on screen.
  bool HoleRect(float& x, float& y, float& w, float& h) const;

 private:
  void Layout();
  bool sawTarget_ = false;
};

// Keeps an overlay canvas above the level's screens.
class TutorialCameraAssign : public Component {
 public:
  void OnEnable() override;
};

}  // namespace hotel
