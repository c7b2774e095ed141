#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Object.h"
#include "platform/Routine.h"

namespace hotel {

class GameObject;
class Engine;

// A behaviour attached to a scene object. The engine calls the hooks:
//  Awake      once, when the object first becomes active in the hierarchy;
//  OnEnable   each time the component becomes enabled and active in the hierarchy;
//  Start      once, just before the component's first Update;
//  Update / FixedUpdate / LateUpdate  per frame / fixed step / after animation;
//  OnDisable  each time it stops being enabled and active;
//  OnDestroy  once, at the end of the frame in which it was destroyed (after OnDisable).
class Component : public Object {
 public:
  ~Component() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults mark the component as lacking the hook, so the frame stops visiting it.
  virtual void Update() { lacksHooks_ |= kLacksUpdate; }
  virtual void FixedUpdate() { lacksHooks_ |= kLacksFixedUpdate; }
  virtual void LateUpdate() { lacksHooks_ |= kLacksLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  GameObject& gameObject() const { return *owner_; }
  class Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return enabledState_; }
  // Destroy was called; the component goes at the end of the frame.
  bool destroyQueued() const { return destroyQueued_; }
  // A small number for this component's own (most derived) type, worked out on first use.
  std::uint32_t TypeKey() const { return typeKey_ ? typeKey_ : AssignTypeKey(); }

  // Starts a routine owned by this component. Refused (with a log line) when the
  // object is inactive, as such a routine would never be resumed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

 protected:
  // Engine packages run this once, just before Awake (singletons register here).
  virtual void BeforeAwake() {}

 private:
  friend class GameObject;
  friend class Engine;
  std::uint32_t AssignTypeKey() const;
  // Only what a frame reads (the owner, the flags), in 32 bytes: with an object on a
  // cache line, the derived type's first fields share the header's line. The engine keeps
  // the component's places in its lists by the object's slot, not here.
  mutable std::uint32_t typeKey_ = 0;  // 0: not worked out yet; sits in the base's spare bytes
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool enabledState_ = false;  // OnEnable delivered and not yet OnDisable
  bool destroyed_ = false;     // OnDestroy delivered
  bool destroyQueued_ = false;
  static constexpr std::uint8_t kLacksFixedUpdate = 1, kLacksUpdate = 2, kLacksLateUpdate = 4;
  std::uint8_t lacksHooks_ = 0;
};
static_assert(sizeof(Component) <= 32, "the header leaves room on its line for the derived type's first fields");

}  // namespace hotel
