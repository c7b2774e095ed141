#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/anim/Animator.h"

namespace hotel {

// A skeletal animation: an animator whose states are the skeleton's animations, plus the
// skin it wears. The window draws the character by skin and animation name.
class SkeletonAnimation : public Animator {
 public:
  std::string skin;

  HOTEL_FIELDS_WITH_BASE(Animator, skin)

  void SetSkin(std::string name) { skin = std::move(name); }
  const std::string& Skin() const { return skin; }

  const std::string& AnimationName() const { return CurrentStateName(); }
  // Plays `name` unless it is already the current animation.
  void SetAnimationName(const std::string& name);

  using Animator::Play;
  // Plays `name` with the loop flag given here; `onComplete` runs once, when this pass
  // ends, and is dropped if another animation starts first.
  void Play(const std::string& name, bool loop, std::function<void()> onComplete = {});

  // Runs every time a pass of `state` ends, as long as `owner` (when given) lives.
  void AddCompleteListener(const std::string& state, std::function<void()> fn);
  void AddCompleteListener(const std::string& state, Object* owner, std::function<void()> fn);
  void ClearCompleteListeners(const std::string& state) { listeners_.erase(state); }

 protected:
  void OnPassComplete(const std::string& state) override;

 private:
  std::map<std::string, UiEvent<>, std::less<>> listeners_;
  std::function<void()> oneShot_;
  std::uint64_t oneShotSerial_ = 0;
};

}  // namespace hotel
