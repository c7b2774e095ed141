/*
 * Moves properties and values over time. Each factory fills a TweenRecord with closures and
 * registers it with the engine's TweenSystem; the handle it returns holds an id and looks the
 * record up again for each setting. OnAnimate advances the records once a frame: begin reads the
 * start value, apply writes the eased ones, and Finish runs the completion. Callbacks may add or
 * kill tweens in the middle of a walk, so ended records are first marked dead and Compact erases
 * them once depth_ is back at zero.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/anim/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace hotel {

struct TweenRecord {
  std::uint64_t id = 0;
  Ref<Object> target;
  const Object* targetKey = nullptr;      // identity only, for killing by target
  const GameObject* objectKey = nullptr;  // the object of a component target
  // Tells a tween made without a target from one whose target is gone, since the reference reads
  // as null in both cases.
  bool bound = false;
  std::string stringId;
  float duration = 0;
  float delay = 0;
  Ease ease = Ease::Linear;
  bool realtime = false;
  int loops = 1;  // passes; negative: for ever
  LoopType loopType = LoopType::Restart;
  bool paused = false;
  double elapsed = 0;  // since creation, delay included
  bool started = false;
  bool dead = false;
  std::int64_t createdFrame = 0;
  std::function<void()> begin;       // reads start values
  std::function<void(float)> apply;  // eased fraction
  std::function<void()> onComplete;

  bool TargetAlive() const { return !bound || target; }
  float EndFraction() const {
    // A yoyo with an even number of passes ends where it began.
    return loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0 ? 0.f : 1.f;
  }
};

namespace {

constexpr double kSlack = 1e-6;  // sums of frame steps fall a hair short of a duration
std::uint64_t nextTweenId = 1;

float Finite(float v, float fallback = 0) { return std::isfinite(v) ? v : fallback; }

float LerpValue(float a, float b, float t) { return Lerp(a, b, t); }
Vec2 LerpValue(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
Vec3 LerpValue(Vec3 a, Vec3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }
Color LerpValue(const Color& a, const Color& b, float t) { return Lerp(a, b, t); }

std::unique_ptr<TweenRecord> NewRecord(Object* target, const GameObject* object, float duration) {
  auto r = std::make_unique<TweenRecord>();
  r->target = target;
  r->targetKey = target;
  r->objectKey = object;
  r->bound = target != nullptr;
  // A negative, NaN or infinite duration becomes 0, which ends the tween on its first step.
  r->duration = std::max(0.f, Finite(duration));
  return r;
}

Tween Register(std::unique_ptr<TweenRecord> r) {
  if (!Engine::HasCurrent()) {
    Log::Error("tween made with no engine running");
    // The empty handle has id 0, so settings chained onto it do nothing.
    return {};
  }
  return TweenSystem::Of(Engine::Current())->Add(std::move(r));
}

// A tween of a property read at start (after the delay) and written at every step.
template <class V, class Get, class Set>
Tween Property(Object* target, const GameObject* object, V to, float duration, Get get, Set set) {
  if (!target) {
    Log::Warning("tween of a null target ignored");
    return {};
  }
  // Shared because begin and apply are separate closures: begin stores the start value here and
  // apply reads it, so begin has to run first.
  auto from = std::make_shared<V>();
  auto r = NewRecord(target, object, duration);
  r->begin = [from, get] { *from = get(); };
  r->apply = [from, to, set](float t) { set(LerpValue(*from, to, t)); };
  return Register(std::move(r));
}

}  // namespace

// ---- factories ----

Tween Tween::MoveTo(GameObject* o, Vec3 p, float d) {
  return Property(
      o, o, p, d, [o] { return o->transform.position(); }, [o](Vec3 v) { o->transform.SetPosition(v); });
}

Tween Tween::LocalMoveTo(GameObject* o, Vec3 p, float d) {
  return Property(
      o, o, p, d, [o] { return o->transform.localPosition; }, [o](Vec3 v) { o->transform.localPosition = v; });
}

Tween Tween::ScaleTo(GameObject* o, Vec3 s, float d) {
  return Property(
      o, o, s, d, [o] { return o->transform.localScale; }, [o](Vec3 v) { o->transform.localScale = v; });
}

Tween Tween::RotateTo(GameObject* o, float y, float d) {
  return Property(
      o, o, y, d, [o] { return o->transform.localRotationY; }, [o](float v) { o->transform.localRotationY = v; });
}

Tween Tween::AnchorPosTo(RectTransform* r, Vec2 p, float d) {
  // The null test is needed here because the arguments are evaluated before Property can turn a
  // null target away.
  return Property(
      r, r ? &r->gameObject() : nullptr, p, d, [r] { return r->anchoredPosition; },
      [r](Vec2 v) { r->anchoredPosition = v; });
}

Tween Tween::SizeTo(RectTransform* r, Vec2 s, float d) {
  return Property(
      r, r ? &r->gameObject() : nullptr, s, d, [r] { return r->sizeDelta; }, [r](Vec2 v) { r->sizeDelta = v; });
}

Tween Tween::FadeTo(Graphic* g, float alpha, float d) {
  // A NaN or infinite alpha becomes 0, so it fades out.
  return Property(
      g, g ? &g->gameObject() : nullptr, Clamp01(Finite(alpha)), d, [g] { return g->color.a; },
      [g](float v) { g->color.a = v; });
}

Tween Tween::FadeTo(CanvasGroup* g, float alpha, float d) {
  return Property(
      g, g ? &g->gameObject() : nullptr, Clamp01(Finite(alpha)), d, [g] { return g->alpha; },
      [g](float v) { g->alpha = v; });
}

Tween Tween::ColorTo(Graphic* g, Color c, float d) {
  return Property(
      g, g ? &g->gameObject() : nullptr, c, d, [g] { return g->color; }, [g](Color v) { g->color = v; });
}

namespace {
// Finds the game object behind an owner, so that KillAll on the object also reaches tweens owned
// by its components. Other kinds of owner give null and match by their own address alone.
const GameObject* ObjectOf(Object* owner) {
  if (auto* go = dynamic_cast<GameObject*>(owner)) return go;
  if (auto* c = dynamic_cast<Component*>(owner)) return &c->gameObject();
  return nullptr;
}
}  // namespace

Tween Tween::Value(Object* owner, float from, float to, float d, std::function<void(float)> onValue) {
  // There is no begin closure: the start value is fixed when the tween is made, not read after the
  // delay.
  auto r = NewRecord(owner, ObjectOf(owner), d);
  r->apply = [from, to, onValue = std::move(onValue)](float t) {
    if (onValue) onValue(Lerp(from, to, t));
  };
  return Register(std::move(r));
}

Tween Tween::Count(Object* owner, int from, int to, float d, std::function<void(int)> onValue) {
  auto r = NewRecord(owner, ObjectOf(owner), d);
  r->apply = [from, to, onValue = std::move(onValue)](float t) {
    if (!onValue) return;
    if (t == 1) return onValue(to);
    if (t == 0) return onValue(from);
    // Worked in double, so that to - from cannot overflow an int. From 0 to 10, a fraction of 0.26
    // gives 2.6 and hands out 3. An overshooting curve can leave the int range, hence the clamp
    // before the cast.
    const double v = std::round(static_cast<double>(from) + (static_cast<double>(to) - from) * t);
    onValue(static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0)));
  };
  return Register(std::move(r));
}

Tween Tween::DelayedCall(Object* owner, float delay, Callback action) {
  // With no duration, the first step past the delay ends the tween, and Finish then runs the
  // action if the owner still lives.
  auto r = NewRecord(owner, ObjectOf(owner), 0);
  r->delay = std::max(0.f, Finite(delay));
  r->onComplete = std::move(action);
  return Register(std::move(r));
}

// ---- settings ----

TweenRecord* Tween::Record() const {
  // Looked up on each call, since the record may have been erased meanwhile. Null turns the
  // settings into no-ops.
  if (id_ == 0 || !Engine::HasCurrent()) return nullptr;
  auto* s = Engine::Current().GetSystem<TweenSystem>();
  return s ? s->Find(id_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* r = Record()) r->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Fixed once the tween has started: progress is elapsed minus delay, so a later change would
  // make the value jump.
  if (auto* r = Record(); r && !r->started) r->delay = std::max(0.f, Finite(seconds));
  return *this;
}

Tween& Tween::SetRealtime(bool realtime) {
  if (auto* r = Record()) r->realtime = realtime;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* r = Record()) {
    r->loops = loops == 0 ? 1 : loops;
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (auto* r = Record()) r->stringId = std::move(id);
  return *this;
}

Tween& Tween::OnComplete(Callback action) {
  if (auto* r = Record()) r->onComplete = std::move(action);
  return *this;
}

Tween& Tween::SetPaused(bool paused) {
  if (auto* r = Record()) r->paused = paused;
  return *this;
}

bool Tween::IsActive() const {
  const TweenRecord* r = Record();
  // A destroyed target makes the handle inactive at once, even before the next OnAnimate marks the
  // record dead.
  return r && r->TargetAlive();
}

bool Tween::IsPlaying() const {
  const TweenRecord* r = Record();
  return r && r->TargetAlive() && !r->paused;
}

void Tween::Kill(bool complete) {
  if (auto* r = Record()) Engine::Current().GetSystem<TweenSystem>()->Kill(*r, complete);
}

namespace {
TweenSystem* CurrentSystem() { return Engine::HasCurrent() ? Engine::Current().GetSystem<TweenSystem>() : nullptr; }
bool OnTarget(const TweenRecord& r, const Object* target) {
  // The keys are plain addresses, and a new object may get the address of a destroyed one, so they
  // count only while the target lives. Unbound tweens match nothing.
  return r.target && (r.targetKey == target || static_cast<const Object*>(r.objectKey) == target);
}
}  // namespace

int Tween::KillAll(const Object* target, bool complete) {
  TweenSystem* s = CurrentSystem();
  if (!s || !target) return 0;
  return s->KillMatching([target](const TweenRecord& r) { return OnTarget(r, target); }, complete);
}

int Tween::KillById(std::string_view id, bool complete) {
  TweenSystem* s = CurrentSystem();
  // An empty id must match nothing; otherwise it would pick every tween that was given no id.
  if (!s || id.empty()) return 0;
  return s->KillMatching([id](const TweenRecord& r) { return r.stringId == id; }, complete);
}

bool Tween::IsTweening(const Object* target) {
  TweenSystem* s = CurrentSystem();
  if (!s || !target) return false;
  return s->AnyMatching([target](const TweenRecord& r) { return OnTarget(r, target); });
}

// ---- TweenSystem ----

TweenSystem::TweenSystem() = default;
// Defined here, where TweenRecord is complete, because destroying the list deletes the records.
TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<TweenSystem>()) return s;
  // Both animation systems at once, so that neither is added later, in the middle of
  // a phase that walks the engine's systems.
  auto* s = engine.AddSystem<TweenSystem>();
  if (!engine.GetSystem<AnimatorSystem>()) engine.AddSystem<AnimatorSystem>();
  return s;
}

Tween TweenSystem::Add(std::unique_ptr<TweenRecord> record) {
  // Ids rise and are not reused, so appending keeps the list sorted for the binary search in Find.
  // Counting from 1 leaves 0 for the empty handle.
  record->id = nextTweenId++;
  record->createdFrame = Time::frameCount();
  const std::uint64_t id = record->id;
  records_.push_back(std::move(record));
  return Tween(id);
}

TweenRecord* TweenSystem::Find(std::uint64_t id) const {
  // Records stay in creation order, so their ids ascend.
  auto it = std::lower_bound(records_.begin(), records_.end(), id,
                             [](const std::unique_ptr<TweenRecord>& r, std::uint64_t v) { return r->id < v; });
  // A dead record may still be in the list until Compact runs, but it already reads as gone.
  if (it == records_.end() || (*it)->id != id || (*it)->dead) return nullptr;
  return it->get();
}

std::size_t TweenSystem::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(records_.begin(), records_.end(), [](auto& r) { return !r->dead && r->TargetAlive(); }));
}

void TweenSystem::Finish(TweenRecord& r) {
  // Marked before the callback runs, so that the handle reads as inactive inside it and a Kill
  // from there cannot complete the tween twice.
  r.dead = true;
  dirty_ = true;
  if (!r.onComplete || !r.TargetAlive()) return;
  auto fn = std::move(r.onComplete);
  r.onComplete = nullptr;
  // Holds Compact back while the callback runs; a kill inside it would otherwise erase records
  // under a walk that is still going.
  ++depth_;
  fn();
  --depth_;
}

void TweenSystem::Kill(TweenRecord& r, bool complete) {
  if (r.dead) return;
  if (complete && r.TargetAlive()) {
    // A tween killed during its delay has not read its start value yet. The apply below needs it,
    // above all for an even yoyo, which ends back at the start.
    if (!r.started) {
      r.started = true;
      if (r.begin) r.begin();
    }
    if (r.apply) r.apply(EaseValue(r.ease, r.EndFraction()));
    Finish(r);
  } else {
    r.dead = true;
    dirty_ = true;
  }
  Compact();
}

int TweenSystem::KillMatching(const std::function<bool(const TweenRecord&)>& match, bool complete) {
  // Kill by id: completing one may add tweens or kill others.
  std::vector<std::uint64_t> ids;
  for (auto& r : records_)
    if (!r->dead && match(*r)) ids.push_back(r->id);
  int n = 0;
  ++depth_;
  for (std::uint64_t id : ids)
    if (TweenRecord* r = Find(id)) {
      Kill(*r, complete);
      // Counts the tweens stopped here; one already ended by an earlier completion in this loop is
      // not found and not counted.
      ++n;
    }
  --depth_;
  Compact();
  return n;
}

bool TweenSystem::AnyMatching(const std::function<bool(const TweenRecord&)>& match) const {
  return std::any_of(records_.begin(), records_.end(), [&](auto& r) { return !r->dead && match(*r); });
}

void TweenSystem::Compact() {
  // Erasing shifts the indices that a walk relies on, so it waits for the outermost one to finish.
  // The records left keep their order, which Find needs.
  if (depth_ > 0 || !dirty_) return;
  std::erase_if(records_, [](const std::unique_ptr<TweenRecord>& r) { return r->dead; });
  dirty_ = false;
}

void TweenSystem::OnAnimate(float deltaTime, float unscaledDeltaTime) {
  const std::int64_t frame = Time::frameCount();
  ++depth_;
  // Tweens made during the walk (by a completion) are left for the next frame.
  const std::size_t n = records_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Refers to the record itself, not its slot in the list, so it stays valid when a callback
    // adds a tween and the list reallocates.
    TweenRecord& r = *records_[i];
    if (r.dead) continue;
    if (!r.TargetAlive()) {
      r.dead = true;
      dirty_ = true;
      continue;
    }
    // A paused tween gathers no time at all, so its delay stands still too.
    if (r.paused || r.createdFrame == frame) continue;
    r.elapsed += r.realtime ? unscaledDeltaTime : deltaTime;
    if (!r.started) {
      if (r.elapsed + kSlack < r.delay) continue;
      r.started = true;
      if (r.begin) r.begin();
    }
    // Time beyond the delay counts towards the first pass: a delay of 0.1 and 0.116 elapsed give
    // 0.016. The max covers a start that the slack let in a hair early.
    const double active = std::max(0.0, r.elapsed - r.delay);
    const double d = r.duration;
    // Three passes of 0.5 seconds end at 1.5. A negative loop count goes on for ever, except with
    // a zero duration, which ends at once.
    const bool ended = d <= 0 || (r.loops > 0 && active + kSlack >= d * r.loops);
    if (ended) {
      // The end value is set directly, because at exactly the full time the fraction worked out
      // below would wrap round to 0.
      if (r.apply) r.apply(EaseValue(r.ease, r.EndFraction()));
      Finish(r);
      continue;
    }
    const double passes = active / d;
    const double pass = std::floor(passes);
    float frac = static_cast<float>(passes - pass);
    // With a duration of 0.5 and 0.8 seconds active, passes is 1.6: pass 1, fraction 0.6. Odd
    // passes of a yoyo run backwards, so it becomes 0.4.
    if (r.loopType == LoopType::Yoyo && std::fmod(pass, 2.0) == 1.0) frac = 1 - frac;
    if (r.apply) r.apply(EaseValue(r.ease, frac));
  }
  --depth_;
  Compact();
}

}  // namespace hotel
