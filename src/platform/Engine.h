#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/TypeIndex.h"

namespace hotel {

class KeyValueStorage;
class Resources;

// A piece of the engine that takes part in the frame at fixed points (input, trigger
// detection, navigation, animation, drawing). Systems run in the order they were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnInput() {}
  virtual void OnFixedStep() {}
  virtual void OnNavigation(float deltaTime) {}
  virtual void OnAnimate(float deltaTime, float unscaledDeltaTime) {}
  virtual void OnDraw() {}
};

struct EngineOptions {
  std::uint64_t seed = 1;
  std::filesystem::path assetsDir;  // empty: the source tree's assets
  std::filesystem::path dataDir;    // empty: no persistent storage
};

// Owns the clocks, the scenes, the routines and the systems, and runs the frame.
// One engine is current at a time; game code reaches it through Time, Random and
// the scene objects it belongs to.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // One frame, in this order: finished scene loads; input; fixed steps of 0.02 s of
  // game time (none at time scale 0) with trigger detection; Start, then Update;
  // routines resumed by a frame or time wait; navigation; animation and tweens;
  // LateUpdate; draw; end-of-frame routines; deferred destruction.
  void Frame(double realDeltaSeconds);
  // Runs frames of a fixed real step until `seconds` of real time have passed.
  void RunFor(double seconds, double step = 1.0 / 60.0);

  ClockState& Clock() { return clock_; }
  RandomGenerator& Rng() { return rng_; }
  RoutineScheduler& Routines() { return routines_; }
  SceneManager& Scenes() { return *scenes_; }
  KeyValueStorage& Storage() { return *storage_; }
  Resources& Assets() { return *resources_; }
  // Distinct for every engine of the process, also when one reuses another's address.
  std::uint64_t Serial() const { return serial_; }
  const EngineOptions& Options() const { return options_; }

  // Deferred to the end of the frame: OnDisable then OnDestroy, then the memory goes.
  void Destroy(GameObject* object);
  void Destroy(Component* component);

  template <class T, class... Args>
  T* AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = s.get();
    systems_.push_back(std::move(s));
    systemBySlot_.clear();
    return raw;
  }
  // The first system of type T (or derived from it): one scan per type, then a table.
  template <class T>
  T* GetSystem() const {
    const std::size_t slot = TypeSlot<T>();
    if (slot < systemBySlot_.size() && systemBySlot_[slot].known) return static_cast<T*>(systemBySlot_[slot].system);
    T* found = ScanSystem<T>();
    if (slot >= systemBySlot_.size()) systemBySlot_.resize(slot + 1);
    systemBySlot_[slot] = {found, true};
    return found;
  }
  // The scan that GetSystem's table replaces (kept for comparison).
  template <class T>
  T* ScanSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Enabled components of type T (or derived from it), in the order they were enabled,
  // without searching the scenes. Valid until the next activation change.
  template <class T>
  ComponentIndex::Range<T> ComponentsOfType() {
    return index_.All<T>(enabled_);
  }
  template <class T>
  T* FirstComponentOfType() {
    auto all = ComponentsOfType<T>();
    return all.empty() ? nullptr : all[0];
  }
  // Changes whenever a component of type T is enabled, disabled or destroyed.
  template <class T>
  std::uint64_t ComponentsOfTypeVersion() {
    return index_.Version<T>(enabled_);
  }

  // Bookkeeping of components whose OnEnable has run (called by the object model).
  void RegisterEnabled(Component* c);
  void UnregisterEnabled(Component* c);
  std::size_t EnabledCount() const { return enabled_.size() - holes_; }

 private:
  void FlushDestroyQueue();
  void CompactEnabled();
  // Enabled components that still need a hook, each list in the order of enabled_:
  // the frame walks only these. A component leaves a list once it is started (start)
  // or once it shows it lacks the hook (the others).
  enum Hook { kHookStart, kHookFixedUpdate, kHookUpdate, kHookLateUpdate, kHookCount };
  struct HookList {
    std::vector<Component*> components;
    std::size_t holes = 0;
  };
  void JoinHook(Hook hook, Component* c);
  void LeaveHook(Hook hook, Component* c);
  HookList hooks_[kHookCount];
  // A component's places in enabled_ and in the hook lists, by its object's slot: kept
  // out of the component, whose first cache line is left to what a frame reads.
  static constexpr std::uint32_t kNoPlace = static_cast<std::uint32_t>(-1);
  struct Places {
    std::uint32_t enabled = kNoPlace;
    std::uint32_t hook[kHookCount] = {kNoPlace, kNoPlace, kNoPlace, kNoPlace};
  };
  Places& PlacesOf(const Component* c) {
    const std::uint32_t slot = static_cast<const Object*>(c)->slot_;
    if (slot >= places_.size()) GrowPlaces(slot);
    return places_[slot];
  }
  void GrowPlaces(std::uint32_t slot);
  std::vector<Places> places_;
  EngineOptions options_;
  ClockState clock_;
  RandomGenerator rng_;
  RoutineScheduler routines_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<KeyValueStorage> storage_;
  std::uint64_t serial_ = 0;
  std::unique_ptr<Resources> resources_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  struct SystemSlot {
    EngineSystem* system = nullptr;
    bool known = false;
  };
  mutable std::vector<SystemSlot> systemBySlot_;
  ComponentIndex index_;
  std::vector<Component*> enabled_;
  std::size_t holes_ = 0;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<Ref<GameObject>> flushObjects_;
  std::vector<Ref<Component>> flushComponents_;
  Engine* previous_ = nullptr;
};

// Deferred destruction of the current engine's objects.
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace hotel
