#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/anim/Animator.h"

namespace hotel {

class ScreenStateMachine;

// A screen: a child object of a screen state machine's object, found by its name. The
// machine activates it and calls OnEnter when it opens; it plays "Disappear" and,
// `disappearDuration` seconds of real time later, calls OnExit and deactivates it.
// The game's screens derive from this and override the hooks.
//
// A screen may play "Disappear" itself and change the machine after the duration
// (the "play Disappear; 250 ms later change to X" pattern): the machine then hands over
// at once, without a second wait.
class ScreenState : public Component {
 public:
  float appearDuration = 0.25f;     // seconds of real time
  float disappearDuration = 0.25f;  // seconds of real time
  Ref<Animator> animator;           // unset: the animator on this object, if any

  HOTEL_FIELDS(appearDuration, disappearDuration, animator)

  // After the screen's object is active and "Appear" has started.
  virtual void OnEnter() {}
  // After "Disappear" has run its course, while the object is still active.
  virtual void OnExit() {}

  const std::string& StateName() const;
  // The machine this screen belongs to (its parent's), or null.
  ScreenStateMachine* Machine() const;
  bool IsCurrent() const;

  // Plays "Appear" or "Disappear" on the screen's animator, on real time (screens run
  // while the game is frozen), and starts that phase's clock.
  void PlayAppear();
  void PlayDisappear();
  bool IsAppearing() const;
  // "Disappear" was played and the screen has not appeared again since.
  bool IsDisappearing() const { return disappearing_; }
  // Seconds of real time left of the disappear; 0 when none runs or it is over.
  double DisappearRemaining() const;

 private:
  friend class ScreenStateMachine;
  Animator* ResolveAnimator() const;
  double appearStartedAt_ = -1;
  double disappearStartedAt_ = -1;
  bool disappearing_ = false;
};

}  // namespace hotel
