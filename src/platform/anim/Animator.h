#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Record.h"
#include "platform/RecordJson.h"
#include "platform/ui/UiEvent.h"

namespace hotel {

// One animation state as scene files declare it. A state that does not loop ends by
// holding its last frame, then goes on to `next` when that is set.
struct AnimatorStateData {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::string next;

  HOTEL_FIELDS(name, length, loop, next)
};

// Plays animation states by name and holds bools for the window to pick poses by. No
// frames are stored: the window draws from the state's name and normalized time.
// Advances in the engine's animation phase on game time, or on real time when
// `unscaledTime` is set.
class Animator : public Component {
 public:
  // What every frame's step reads comes first, so that it shares the object's first lines.
  float speed = 1;
  bool unscaledTime = false;

 private:
  bool playing_ = false;
  bool paused_ = false;

 protected:
  struct Playing {
    double time = 0;  // a float sum of frame steps drifts short of whole seconds
    float length = 0;
    bool loop = false;
    bool finished = false;
    int loops = 0;
    std::string name;
    std::string next;
  };
  Playing current_;

 public:
  std::vector<AnimatorStateData> states;
  std::string defaultState;  // entered whenever the object is switched on, unless a Play came first

  HOTEL_FIELDS(states, defaultState, speed, unscaledTime)

  // Starts `name` from its beginning, except a looping state that is already playing,
  // which carries on. An undeclared name plays as a state of length 0 (logged once).
  void Play(const std::string& name);
  // Stops advancing; the current frame stays.
  void Stop() { SetPlaying(false); }
  void SetPaused(bool paused) {
    paused_ = paused;
    TellSystem();
  }
  bool IsPaused() const { return paused_; }

  const std::string& CurrentStateName() const { return current_.name; }
  bool IsInState(std::string_view name) const { return current_.name == name; }
  // 0..1 through the current pass (1 once a non-looping state has ended).
  float NormalizedTime() const;
  float StateTime() const { return static_cast<float>(current_.time); }
  int LoopCount() const { return current_.loops; }
  // The current state runs: it loops, or has not reached its end.
  bool IsPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const { return playing_ && current_.name == name; }
  // A non-looping state has ended and holds its last frame.
  bool IsFinished() const { return current_.finished; }

  bool HasState(std::string_view name) const { return Find(name) != nullptr; }
  // Seconds; 0 for an undeclared state.
  float StateLength(std::string_view name) const;

  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(std::string_view name) const;
  const std::map<std::string, bool, std::less<>>& Bools() const { return bools_; }

  // Each time a pass of a state ends: once for a non-looping state, at every wrap of a
  // looping one (at most once per frame).
  UiEvent<const std::string&> onStateComplete;

  // One step of the animation phase.
  void Advance(float deltaTime, float unscaledDeltaTime);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  const AnimatorStateData* Find(std::string_view name) const;
  // Starts a state, with the loop flag given by the caller.
  void Start(const std::string& name, bool loop);
  // Runs after a pass of `state` ended and before any `next` state starts.
  virtual void OnPassComplete(const std::string& state) {}
  std::uint64_t playSerial_ = 0;  // changes with every Start, to see plays made by callbacks

 private:
  friend class AnimatorSystem;
  void SetPlaying(bool playing) {
    playing_ = playing;
    TellSystem();
  }
  // The system walks only the animators that move (playing, not paused): told at every change.
  void TellSystem();
  std::uint32_t systemPlace_ = 0;  // where the system last had it: a hint, checked before use
  bool playedWhileOff_ = false;
  std::map<std::string, bool, std::less<>> bools_;
  std::set<std::string, std::less<>> warned_;
};

// Advances the enabled animators in the animation phase.
class AnimatorSystem : public EngineSystem {
 public:
  // The engine's animator system, created with the tween system on first use.
  static AnimatorSystem* Of(Engine& engine);

  void OnAnimate(float deltaTime, float unscaledDeltaTime) override;
  void Add(Animator* animator);
  void Remove(Animator* animator);
  std::size_t Count() const;
  // The animator started, stopped, paused or resumed.
  void Moved(Animator& animator);

 private:
  std::vector<Ref<Animator>> animators_;
  // Of animators_, alike: playing and not paused. The walk reads these bytes and skips
  // the animators that stand still without touching them.
  std::vector<std::uint8_t> moving_;
  bool dirty_ = false;
};

}  // namespace hotel
