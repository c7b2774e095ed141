#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/anim/Ease.h"
#include "platform/ui/Color.h"

namespace hotel {

class CanvasGroup;
class GameObject;
class Graphic;
class Object;
class RectTransform;
struct TweenRecord;

enum class LoopType { Restart = 0, Yoyo = 1 };

// A handle to a running tween: a generation-free id that reads as inactive once the
// tween has ended or been killed, so it is safe to keep (and call) for ever.
//
//   Tween::ScaleTo(button, s * 1.15f, 0.15f).SetEase(Ease::OutQuad).SetRealtime(true);
//
// Tweens advance in the engine's animation phase, on game time unless SetRealtime,
// starting in the frame after the one that created them. Start values are read when a
// tween starts (after its delay), so tweens chained by delays continue from where the
// previous one ended. A tween bound to a target stops silently, without OnComplete, once
// that target is destroyed; it keeps running while the target is merely inactive.
class Tween {
 public:
  using Callback = std::function<void()>;

  Tween() = default;

  static Tween MoveTo(GameObject* object, Vec3 worldPosition, float duration);
  static Tween LocalMoveTo(GameObject* object, Vec3 localPosition, float duration);
  static Tween ScaleTo(GameObject* object, Vec3 localScale, float duration);
  static Tween RotateTo(GameObject* object, float localRotationY, float duration);
  static Tween AnchorPosTo(RectTransform* rect, Vec2 anchoredPosition, float duration);
  static Tween SizeTo(RectTransform* rect, Vec2 sizeDelta, float duration);
  // The colour's alpha of an image or a text, or a group's alpha.
  static Tween FadeTo(Graphic* graphic, float alpha, float duration);
  static Tween FadeTo(CanvasGroup* group, float alpha, float duration);
  static Tween ColorTo(Graphic* graphic, Color color, float duration);
  // A float from `from` to `to`, handed to `onValue` at every step (the first with the
  // start value). Bound to `owner`; a null owner leaves it unbound.
  static Tween Value(Object* owner, float from, float to, float duration, std::function<void(float)> onValue);
  // Whole numbers for counting labels: the eased value rounded to the nearest integer;
  // the last step hands `to` exactly.
  static Tween Count(Object* owner, int from, int to, float duration, std::function<void(int)> onValue);
  // Runs `action` after `delay` seconds (game time unless SetRealtime).
  static Tween DelayedCall(Object* owner, float delay, Callback action);

  // Settings; take effect when set before the tween's first step.
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetRealtime(bool realtime = true);
  // Passes in all: 1 plays once, -1 for ever. Yoyo passes alternate direction.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetId(std::string id);
  // Runs once after the last pass, unless the tween was killed or its target died.
  Tween& OnComplete(Callback action);
  Tween& SetPaused(bool paused);

  bool IsActive() const;
  bool IsPlaying() const;  // active and not paused
  std::uint64_t Id() const { return id_; }
  // Stops the tween; with `complete`, first jumps to its end value and runs OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  // Every tween on `target` (an object also matches the tweens on its components).
  static int KillAll(const Object* target, bool complete = false);
  static int KillById(std::string_view id, bool complete = false);
  static bool IsTweening(const Object* target);

 private:
  friend class TweenSystem;
  explicit Tween(std::uint64_t id) : id_(id) {}
  TweenRecord* Record() const;
  std::uint64_t id_ = 0;
};

// Advances the engine's tweens in the animation phase.
class TweenSystem : public EngineSystem {
 public:
  // The engine's tween system, created with the animator system on first use.
  static TweenSystem* Of(Engine& engine);

  TweenSystem();
  ~TweenSystem() override;

  void OnAnimate(float deltaTime, float unscaledDeltaTime) override;
  std::size_t ActiveCount() const;

  Tween Add(std::unique_ptr<TweenRecord> record);
  TweenRecord* Find(std::uint64_t id) const;
  void Kill(TweenRecord& record, bool complete);
  int KillMatching(const std::function<bool(const TweenRecord&)>& match, bool complete);
  bool AnyMatching(const std::function<bool(const TweenRecord&)>& match) const;

 private:
  void Finish(TweenRecord& record);
  void Compact();
  std::vector<std::unique_ptr<TweenRecord>> records_;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace hotel
