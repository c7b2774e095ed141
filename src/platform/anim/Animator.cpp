/*
 * Moves named states through time and reports each finished pass. AnimatorSystem::OnAnimate calls
 * Advance on the animators marked as moving; Advance adds the step, wraps or ends the state, runs
 * the callbacks and follows `next` through Play. Changes to playing or paused travel back through
 * TellSystem and Moved, which keep the moving_ bytes in line with animators_. Callbacks may switch
 * animators on or off during the walk, so Remove only empties a slot and OnAnimate closes the gaps
 * after its loop.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"

namespace hotel {
namespace {
constexpr double kEndSlack = 1e-6;  // sums of frame steps fall a hair short of a length
constexpr int kMaxChain = 16;       // `next` chains of zero-length states end here
}  // namespace

const AnimatorStateData* Animator::Find(std::string_view name) const {
  // With duplicate names the first declared state wins.
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

float Animator::StateLength(std::string_view name) const {
  const auto* s = Find(name);
  // Negative, NaN and infinite lengths all count as 0.
  return s && std::isfinite(s->length) ? std::max(0.f, s->length) : 0.f;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::NormalizedTime() const {
  if (current_.name.empty()) return 0;
  if (current_.length <= 0) return current_.loop ? 0.f : 1.f;
  return Clamp01(static_cast<float>(current_.time / current_.length));
}

void Animator::Start(const std::string& name, bool loop) {
  const AnimatorStateData* s = Find(name);
  // The insert comes last in the test, so only undeclared names are remembered, and each warns
  // once per animator. An empty name is silent and leaves nothing playing.
  if (!s && !name.empty() && warned_.insert(name).second)
    Log::Warning("animator on '" + gameObject().name + "' has no state '" + name + "'");
  current_ = Playing{};
  current_.name = name;
  current_.length = s ? StateLength(name) : 0.f;
  current_.loop = loop;
  current_.next = s ? s->next : std::string();
  ++playSerial_;
  SetPlaying(!name.empty());
  // Remembered so that OnEnable does not replace this state with the default one.
  if (!isActiveAndEnabled()) playedWhileOff_ = true;
}

void Animator::Play(const std::string& name) {
  if (playing_ && current_.loop && current_.name == name) return;
  const AnimatorStateData* s = Find(name);
  Start(name, s && s->loop);
}

void Animator::Advance(float gameDelta, float realDelta) {
  if (!playing_ || paused_) return;
  // A negative or non-finite speed counts as 0. Time then stands still, yet a zero-length state
  // that does not loop still ends below.
  const float rate = std::isfinite(speed) ? std::max(0.f, speed) : 0.f;
  current_.time += (unscaledTime ? realDelta : gameDelta) * rate;
  // Each round ends one non-looping state. Without the bound, two zero-length states naming each
  // other as `next` would never leave this loop; at the bound the rest waits for the next frame.
  for (int chain = 0; chain < kMaxChain && playing_; ++chain) {
    if (current_.loop) {
      if (current_.length <= 0 || current_.time + kEndSlack < current_.length) return;
      // With length 1 and time 2.5 this gives 2 wraps, leaving time 0.5, two more loops and a
      // single callback. At time 0.9999995 the slack makes it 1 wrap, and the clamp below turns
      // the tiny negative rest into 0.
      const double wraps = std::max(1.0, std::floor((current_.time + kEndSlack) / current_.length));
      current_.time = std::max(0.0, current_.time - wraps * current_.length);
      // The cap keeps the conversion to int in range when a very short loop meets a long step.
      current_.loops += static_cast<int>(std::min(wraps, 1e6));
      const std::string state = current_.name;
      OnPassComplete(state);
      onStateComplete.Invoke(state);
      return;
    }
    if (current_.time + kEndSlack < current_.length) return;
    // Carried into the next state so chains keep time: a 0.5 s state reached at 0.52 starts its
    // successor at 0.02.
    const double leftover = std::max(0.0, current_.time - current_.length);
    current_.time = current_.length;
    current_.finished = true;
    SetPlaying(false);
    // Copied because Start clears current_ before it reads the name it is given, and a callback
    // may start another state.
    const std::string state = current_.name;
    const std::string next = current_.next;
    const std::uint64_t serial = playSerial_;
    OnPassComplete(state);
    onStateComplete.Invoke(state);
    // A listener that played something else has the last word.
    if (serial != playSerial_ || next.empty()) return;
    Play(next);
    current_.time = leftover;
  }
}

void Animator::OnEnable() {
  if (!playedWhileOff_ && !defaultState.empty()) Play(defaultState);
  // Cleared after Play, so a mark set by Start during that call does not outlast it.
  playedWhileOff_ = false;
  // Added after Play, because Add takes the moving byte from the animator's state at that moment.
  if (Engine::HasCurrent()) AnimatorSystem::Of(Engine::Current())->Add(this);
}

void Animator::OnDisable() {
  // Looks the system up without Of, so switching off never creates one.
  if (Engine::HasCurrent())
    if (auto* s = Engine::Current().GetSystem<AnimatorSystem>()) s->Remove(this);
}

// ---- AnimatorSystem ----

AnimatorSystem* AnimatorSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<AnimatorSystem>()) return s;
  TweenSystem::Of(engine);  // creates both
  return engine.GetSystem<AnimatorSystem>();
}

void AnimatorSystem::Add(Animator* animator) {
  for (auto& a : animators_) {
    if (a.Get() == animator) return;
    // The walk does not look at animators standing still: one freed without being
    // switched off is noticed here.
    if (!a) dirty_ = true;
  }
  // Clock faces and effects come and go all level long: room enough up front that
  // enabling one never grows the list mid-play.
  if (animators_.capacity() < 512) {
    animators_.reserve(512);
    moving_.reserve(512);
  }
  animator->systemPlace_ = static_cast<std::uint32_t>(animators_.size());
  animators_.emplace_back(animator);
  moving_.push_back(animator->playing_ && !animator->paused_);
}

void AnimatorSystem::Remove(Animator* animator) {
  for (std::size_t i = 0; i < animators_.size(); ++i)
    if (animators_[i].Get() == animator) {
      // Emptied, not erased: OnAnimate may be walking these indexes right now.
      animators_[i].Reset();
      moving_[i] = 0;
      dirty_ = true;
    }
}

std::size_t AnimatorSystem::Count() const {
  return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(), [](auto& a) { return a; }));
}

void AnimatorSystem::OnAnimate(float deltaTime, float unscaledDeltaTime) {
  // Animators switched on by a callback during this walk start in the next frame.
  const std::size_t n = animators_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Read afresh at each step, so an animator paused or stopped by an earlier callback is skipped
    // in this same walk.
    if (!moving_[i]) continue;
    Animator* a = animators_[i].Get();
    if (!a) {
      dirty_ = true;
      continue;
    }
    if (a->isActiveAndEnabled()) a->Advance(deltaTime, unscaledDeltaTime);
  }
  // Closes gaps in order, moving both lists alike. From [A, empty, C], C goes from 2 to 1 while
  // its systemPlace_ still says 2; Moved finds and corrects that later.
  if (dirty_) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < animators_.size(); ++i)
      if (animators_[i]) {
        animators_[kept] = animators_[i];
        moving_[kept++] = moving_[i];
      }
    animators_.resize(kept);
    moving_.resize(kept);
    dirty_ = false;
  }
}

void AnimatorSystem::Moved(Animator& animator) {
  std::uint32_t at = animator.systemPlace_;
  if (at >= animators_.size() || animators_[at].Get() != &animator) {
    const auto it = std::find_if(animators_.begin(), animators_.end(), [&](const Ref<Animator>& a) { return a.Get() == &animator; });
    if (it == animators_.end()) return;
    at = static_cast<std::uint32_t>(it - animators_.begin());
    animator.systemPlace_ = at;
  }
  // Relies on both lists having the same length and order.
  moving_[at] = animator.playing_ && !animator.paused_;
}

void Animator::TellSystem() {
  if (!Engine::HasCurrent()) return;
  if (auto* s = Engine::Current().GetSystem<AnimatorSystem>()) s->Moved(*this);
}

}  // namespace hotel
