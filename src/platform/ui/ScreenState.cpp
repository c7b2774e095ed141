/*
 * Keeps the clocks for a screen's two phases and starts the matching animation. PlayAppear and
 * PlayDisappear stamp the real time and flip one flag that tells the phases apart; the queries
 * then work from the stamp, the duration and the current time, so nothing here needs a per-frame
 * update. Which screen is shown is asked of the machine on the parent object.
 */
#include "platform/ui/ScreenState.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/anim/Animator.h"
#include "platform/ui/ScreenStateMachine.h"

namespace hotel {
namespace {
constexpr double kSlack = 1e-6;  // sums of frame steps fall a hair short of a duration
// A negative, NaN or infinite duration counts as 0, so that phase is over as soon as it starts.
double Seconds(float v) { return std::isfinite(v) && v > 0 ? v : 0.0; }
}  // namespace

const std::string& ScreenState::StateName() const { return gameObject().name; }

ScreenStateMachine* ScreenState::Machine() const {
  GameObject* parent = gameObject().parent();
  return parent ? parent->GetComponent<ScreenStateMachine>() : nullptr;
}

bool ScreenState::IsCurrent() const {
  const ScreenStateMachine* m = Machine();
  return m && m->CurrentState() == this;
}

Animator* ScreenState::ResolveAnimator() const {
  if (Animator* a = animator.Get()) return a;
  return gameObject().GetComponent<Animator>();
}

void ScreenState::PlayAppear() {
  appearStartedAt_ = Time::realtimeSinceStartup();
  disappearing_ = false;
  if (Animator* a = ResolveAnimator()) {
    a->unscaledTime = true;
    a->Play("Appear");
  }
}

void ScreenState::PlayDisappear() {
  disappearStartedAt_ = Time::realtimeSinceStartup();
  disappearing_ = true;
  if (Animator* a = ResolveAnimator()) {
    a->unscaledTime = true;
    a->Play("Disappear");
  }
}

bool ScreenState::IsAppearing() const {
  // A start of -1 means never played. Started at 10 with duration 0.25, this holds until just
  // before 10.25.
  return !disappearing_ && appearStartedAt_ >= 0 &&
         Time::realtimeSinceStartup() + kSlack < appearStartedAt_ + Seconds(appearDuration);
}

double ScreenState::DisappearRemaining() const {
  if (!disappearing_) return 0;
  return std::max(0.0, disappearStartedAt_ + Seconds(disappearDuration) - Time::realtimeSinceStartup());
}

}  // namespace hotel
