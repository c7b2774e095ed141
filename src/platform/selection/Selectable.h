#pragma once
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Record.h"

namespace hotel {

// Makes its object answer taps. The tap area is the object's enabled colliders; an
// object without any collider uses a circle of `radius` around its position. When
// several objects lie under the finger, the higher `priority` wins, then the object
// whose position is nearest to the finger, then the one nearer the camera.
class Selectable : public Component {
 public:
  bool selectable = true;
  int priority = 0;
  float radius = 0.5f;
  HOTEL_FIELDS(selectable, priority, radius)

  // Whether the tap area contains the world point.
  bool Contains(Vec2 worldPoint) const;
  // Whether a tap may pick this object now.
  bool CanBeSelected() const { return selectable && isActiveAndEnabled(); }

  // Raises the select event: OnSelect on every enabled ISelectHandler of the object,
  // then the listeners. Does not look at `selectable`.
  void Select();

  // Calls `callback` on every select while `owner` lives; the owner's destruction
  // disconnects it. For objects that answer taps on another object's area.
  void AddListener(Object* owner, std::function<void()> callback);
  void RemoveListeners(const Object* owner);

  void OnEnable() override;
  void OnDisable() override;

  // Runs for every tappable object when it first comes alive (tap bounces attach here).
  static inline std::function<void(Selectable&)> onAwake;
  void Awake() override {
    if (onAwake) onAwake(*this);
  }

 private:
  struct Listener {
    Ref<Object> owner;
    const Object* key;
    std::function<void()> callback;
  };
  std::vector<Listener> listeners_;
};

}  // namespace hotel
