/*
 * Starts skeleton animations by name and, when a pass ends, runs the one-shot callback given to
 * Play and then the state's listeners.
 */
#include "platform/anim/SkeletonAnimation.h"

namespace hotel {

void SkeletonAnimation::SetAnimationName(const std::string& name) {
  if (name == CurrentStateName() && IsPlaying()) return;
  Animator::Play(name);
}

void SkeletonAnimation::Play(const std::string& name, bool loop, std::function<void()> onComplete) {
  // A loop that is already playing goes on without a restart; just its callback is replaced.
  if (!(IsPlaying() && current_.loop && loop && current_.name == name)) Start(name, loop);
  oneShot_ = std::move(onComplete);
  oneShotSerial_ = playSerial_;
}

void SkeletonAnimation::AddCompleteListener(const std::string& state, std::function<void()> fn) {
  listeners_[state].Add(std::move(fn));
}

void SkeletonAnimation::AddCompleteListener(const std::string& state, Object* owner, std::function<void()> fn) {
  listeners_[state].Add(owner, std::move(fn));
}

void SkeletonAnimation::OnPassComplete(const std::string& state) {
  if (oneShot_ && oneShotSerial_ == playSerial_) {
    // Taken out before the call, so that fn may call Play and leave a new one-shot in place.
    auto fn = std::move(oneShot_);
    oneShot_ = nullptr;
    fn();
  }
  // The event walks a snapshot of its listeners, so one may clear this state's list.
  if (auto it = listeners_.find(state); it != listeners_.end()) it->second.Invoke();
}

}  // namespace hotel
