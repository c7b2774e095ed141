/*
 * Runs the game loop: each Frame advances the clocks, then calls systems, component hooks and
 * routines in a fixed order, and ends with deferred destruction. Components enter through
 * RegisterEnabled, which lists them in enabled_ and in one list per hook they still need; places_
 * remembers where, so that removal needs no search. Removal leaves a null that the walks skip, and
 * CompactEnabled closes the gaps at the end of the frame. Destroy only queues, and
 * FlushDestroyQueue does the work. Time's functions read the clock of the current engine, which
 * Frame sets for its duration.
 */
#include "platform/Engine.h"

#include <algorithm>

#include "platform/KeyValueStorage.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace hotel {
namespace {
Engine* currentEngine = nullptr;
// A stalled window must not turn into a burst of fixed steps.
constexpr double kMaxFrameStep = 0.25;
}  // namespace

// The seed is read from options_, declared before rng_ and so already filled, since the parameter
// has been moved from. previous_ keeps the engine that was current, for the destructor to restore.
Engine::Engine(EngineOptions options) : options_(std::move(options)), rng_(options_.seed), previous_(currentEngine) {
  currentEngine = this;
  static std::uint64_t engines = 0;
  serial_ = ++engines;
  scenes_ = std::make_unique<SceneManager>();
  std::filesystem::path assets =
      options_.assetsDir.empty() ? std::filesystem::path(HOTEL_SOURCE_ASSETS) : options_.assetsDir;
  resources_ = std::make_unique<Resources>(assets);
  storage_ = std::make_unique<KeyValueStorage>(options_.dataDir.empty() ? std::filesystem::path{}
                                                                        : options_.dataDir / "settings.json");
}

Engine::~Engine() {
  Engine* saved = currentEngine;
  currentEngine = this;
  // Scenes go while the systems still exist and this engine is current, so components being torn
  // down can still reach both.
  scenes_->UnloadAll();
  systemBySlot_.clear();
  systems_.clear();
  systemBySlot_.clear();
  scenes_.reset();
  currentEngine = saved == this ? previous_ : saved;
}

Engine& Engine::Current() { return *currentEngine; }
bool Engine::HasCurrent() { return currentEngine != nullptr; }

void Engine::GrowPlaces(std::uint32_t slot) {
  // Room for many objects at once, so that a level's objects coming and going never
  // grow the table in play.
  constexpr std::size_t kTypical = 4096;
  places_.resize(std::max<std::size_t>({kTypical, places_.size() * 2, std::size_t{slot} + 1}));
}

void Engine::JoinHook(Hook hook, Component* c) {
  HookList& h = hooks_[hook];
  PlacesOf(c).hook[hook] = static_cast<std::uint32_t>(h.components.size());
  h.components.push_back(c);
}

void Engine::LeaveHook(Hook hook, Component* c) {
  HookList& h = hooks_[hook];
  std::uint32_t& at = PlacesOf(c).hook[hook];
  // kNoPlace fails the size test, so leaving a list the component never joined does nothing. The
  // entry is nulled, not erased, because a frame may be walking the list by index.
  if (at < h.components.size() && h.components[at] == c) {
    h.components[at] = nullptr;
    ++h.holes;
  }
  at = kNoPlace;
}

// Must be paired with UnregisterEnabled: a second registration would overwrite the component's
// places and leave its first entries behind.
void Engine::RegisterEnabled(Component* c) {
  PlacesOf(c).enabled = static_cast<std::uint32_t>(enabled_.size());
  enabled_.push_back(c);
  index_.Added(c);
  if (!c->started_) JoinHook(kHookStart, c);
  if (!(c->lacksHooks_ & Component::kLacksFixedUpdate)) JoinHook(kHookFixedUpdate, c);
  if (!(c->lacksHooks_ & Component::kLacksUpdate)) JoinHook(kHookUpdate, c);
  if (!(c->lacksHooks_ & Component::kLacksLateUpdate)) JoinHook(kHookLateUpdate, c);
}

void Engine::UnregisterEnabled(Component* c) {
  std::uint32_t& at = PlacesOf(c).enabled;
  if (at < enabled_.size() && enabled_[at] == c) {
    enabled_[at] = nullptr;
    ++holes_;
    index_.Removed(c);
  }
  at = kNoPlace;
  for (int h = 0; h < kHookCount; ++h) LeaveHook(static_cast<Hook>(h), c);
}

void Engine::CompactEnabled() {
  // Places before the first hole stay as they are: only those after it are numbered anew.
  auto compact = [](std::vector<Component*>& list) {
    // With A, null, B, null, C the first hole is at 1: the list becomes A, B, C and the caller
    // renumbers only B and C, to 1 and 2. Without new numbers, LeaveHook would not find them.
    const auto first = std::find(list.begin(), list.end(), nullptr);
    const auto from = static_cast<std::size_t>(first - list.begin());
    list.erase(std::remove(first, list.end(), nullptr), list.end());
    return from;
  };
  for (int h = 0; h < kHookCount; ++h) {
    HookList& list = hooks_[h];
    if (list.holes == 0) continue;
    for (std::size_t i = compact(list.components); i < list.components.size(); ++i)
      PlacesOf(list.components[i]).hook[h] = static_cast<std::uint32_t>(i);
    list.holes = 0;
  }
  if (holes_ == 0) return;
  for (std::size_t i = compact(enabled_); i < enabled_.size(); ++i)
    PlacesOf(enabled_[i]).enabled = static_cast<std::uint32_t>(i);
  holes_ = 0;
}

namespace {
// How far ahead the frame's walks start loading the objects they visit.
constexpr std::size_t kPrefetchAhead = 4;
}  // namespace

void Engine::Frame(double realDelta) {
  Engine* saved = currentEngine;
  currentEngine = this;
  realDelta = std::clamp(realDelta, 0.0, kMaxFrameStep);

  clock_.frameCount += 1;
  clock_.unscaledDeltaTime = realDelta;
  clock_.realTime += realDelta;
  const double gameDelta = realDelta * clock_.timeScale;
  clock_.deltaTime = gameDelta;

  scenes_->ProcessOperations();

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput();

  // Fixed steps run on game time that has accumulated; game time itself advances in
  // step with them so that FixedUpdate sees consistent clocks.
  const double frameStartGame = clock_.gameTime;
  if (clock_.timeScale > 0) {
    clock_.fixedAccumulator += gameDelta;
    clock_.inFixedStep = true;
    double stepped = 0;
    // The small tolerance keeps rounding from putting off a step that is due. A 0.05 s frame with
    // 0.01 s left over runs three 0.02 s steps; the third would move gameTime on by 0.06, so it is
    // capped at the frame's 0.05.
    while (clock_.fixedAccumulator >= Time::kFixedDeltaTime - 1e-9) {
      clock_.fixedAccumulator -= Time::kFixedDeltaTime;
      stepped += Time::kFixedDeltaTime;
      clock_.gameTime = frameStartGame + std::min(stepped, gameDelta);
      // Walked by index over the entries present now: hooks may enable more.
      auto& fixed = hooks_[kHookFixedUpdate].components;
      const std::size_t n = fixed.size();
      for (std::size_t i = 0; i < n; ++i)
        if (Component* c = fixed[i]; c && c->started_) {
          c->FixedUpdate();
          // The flag is read after the call, since a component may only then show that it lacks
          // the hook; later walks pass it by.
          if (c->lacksHooks_ & Component::kLacksFixedUpdate) LeaveHook(kHookFixedUpdate, c);
        }
      for (std::size_t k = 0; k < systems_.size(); ++k) systems_[k]->OnFixedStep();
    }
    clock_.inFixedStep = false;
  }
  clock_.gameTime = frameStartGame + gameDelta;

  {
    // Both counts are taken before any Start: what Start enables waits for the next frame.
    auto& starting = hooks_[kHookStart].components;
    auto& updating = hooks_[kHookUpdate].components;
    const std::size_t nStart = starting.size();
    const std::size_t nUpdate = updating.size();
    for (std::size_t i = 0; i < nStart; ++i)
      if (Component* c = starting[i]; c && !c->started_) {
        // Set, and the list left, before Start runs: a component that disables and enables itself
        // there is not queued for a second Start.
        c->started_ = true;
        LeaveHook(kHookStart, c);
        c->Start();
      }
    for (std::size_t i = 0; i < nUpdate; ++i) {
      // The components lie apart in memory: loading a few ahead overlaps their misses.
      if (i + kPrefetchAhead < nUpdate) __builtin_prefetch(updating[i + kPrefetchAhead]);
      // One started in the loop above is updated in this same frame, provided it was listed before
      // the count was taken.
      if (Component* c = updating[i]; c && c->started_) {
        c->Update();
        if (c->lacksHooks_ & Component::kLacksUpdate) LeaveHook(kHookUpdate, c);
      }
    }
  }

  routines_.ResumeFrameWaits();

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnNavigation(static_cast<float>(gameDelta));
  for (std::size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->OnAnimate(static_cast<float>(gameDelta), static_cast<float>(realDelta));

  {
    auto& late = hooks_[kHookLateUpdate].components;
    const std::size_t n = late.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (i + kPrefetchAhead < n) __builtin_prefetch(late[i + kPrefetchAhead]);
      if (Component* c = late[i]; c && c->started_) {
        c->LateUpdate();
        if (c->lacksHooks_ & Component::kLacksLateUpdate) LeaveHook(kHookLateUpdate, c);
      }
    }
  }

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnDraw();

  routines_.ResumeEndOfFrameWaits();
  FlushDestroyQueue();
  // Comes last: the flush makes more holes, and moving entries during a walk would make it skip
  // components.
  CompactEnabled();
  currentEngine = saved;
}

void Engine::RunFor(double seconds, double step) {
  // The small margin keeps rounding from adding a frame. step must be positive or realTime never
  // gets there; one above kMaxFrameStep is cut, so 1 s at step 0.5 takes four frames of 0.25.
  const double end = clock_.realTime + seconds - 1e-9;
  while (clock_.realTime < end) Frame(step);
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyObjects_.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyQueued_) return;
  component->destroyQueued_ = true;
  destroyComponents_.push_back(component);
}

void Engine::FlushDestroyQueue() {
  // Destruction may queue more (OnDestroy destroying others); run until quiet.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // Swapped with the spare lists, whose memory the next frame's queue reuses.
    std::swap(destroyComponents_, flushComponents_);
    destroyComponents_.clear();
    // Callbacks queue onto destroyComponents_, not the list walked here, so the loop stays valid.
    // Components they queue wait for the next round; objects they queue are taken later in this
    // one.
    for (auto& ref : flushComponents_) {
      Component* c = ref.Get();
      if (!c) continue;
      if (c->enabledState_) {
        c->enabledState_ = false;
        UnregisterEnabled(c);
        c->OnDisable();
      }
      routines_.StopAllOf(c);
      if (!c->destroyed_) {
        c->destroyed_ = true;
        if (c->awakened_) c->OnDestroy();
      }
      // Looked up again, since the callbacks above may already have freed the component.
      if (Component* still = ref.Get()) still->gameObject().RemoveComponent(still);
    }
    flushComponents_.clear();
    std::swap(destroyObjects_, flushObjects_);
    destroyObjects_.clear();
    for (auto& ref : flushObjects_) {
      GameObject* o = ref.Get();
      if (!o) continue;
      o->DeliverDestroy();
      if ((o = ref.Get())) o->Detach();  // the returned owner frees the tree here
    }
    flushObjects_.clear();
  }
}

void Destroy(GameObject* object) {
  if (Engine::HasCurrent()) Engine::Current().Destroy(object);
}
void Destroy(Component* component) {
  if (Engine::HasCurrent()) Engine::Current().Destroy(component);
}

// ---- Time facade ----

double Time::time() { return Engine::Current().Clock().gameTime; }
double Time::realtimeSinceStartup() { return Engine::Current().Clock().realTime; }
float Time::deltaTime() {
  auto& c = Engine::Current().Clock();
  // FixedUpdate sees the step length, not the frame's: at time scale 0.5 a 0.02 s frame has
  // deltaTime 0.01, yet a fixed step reads 0.02.
  return static_cast<float>(c.inFixedStep ? kFixedDeltaTime : c.deltaTime);
}
float Time::unscaledDeltaTime() { return static_cast<float>(Engine::Current().Clock().unscaledDeltaTime); }
float Time::timeScale() { return static_cast<float>(Engine::Current().Clock().timeScale); }
// A negative scale becomes 0, which stops fixed steps while frames go on.
void Time::SetTimeScale(float scale) { Engine::Current().Clock().timeScale = scale < 0 ? 0 : scale; }
std::int64_t Time::frameCount() { return Engine::Current().Clock().frameCount; }

}  // namespace hotel
