#pragma once
#include <array>
#include <functional>

#include "platform/Component.h"
#include "platform/ui/UiEvent.h"

namespace hotel {

class GameObject;

enum class PointerEventKind { Down = 0, Up = 1, Click = 2, Exit = 3 };

// A component that reacts to the finger on its UI element. An event goes to the
// nearest object, from the element hit upwards, that has an enabled component handling
// that kind, and to every such component on that object.
class IPointerEventHandler {
 public:
  virtual ~IPointerEventHandler() = default;
  virtual bool HandlesPointerEvent(PointerEventKind kind) const = 0;
  // True when the component reacted (a click on a disabled button does not).
  virtual bool OnPointerEvent(PointerEventKind kind) = 0;
};

// The object whose handlers get `kind` for a finger on `start`, or null.
GameObject* FindPointerTarget(GameObject* start, PointerEventKind kind);
// Delivers `kind` to the handlers of `target`; true when any reacted.
bool DeliverPointerEvent(GameObject* target, PointerEventKind kind);

// Listeners for pointer events on its object, for press effects and the like.
class EventTrigger : public Component, public IPointerEventHandler {
 public:
  void Add(PointerEventKind kind, std::function<void()> fn) { Entry(kind).Add(std::move(fn)); }
  void Add(PointerEventKind kind, Object* owner, std::function<void()> fn) { Entry(kind).Add(owner, std::move(fn)); }
  void RemoveOwner(const Object* owner) {
    for (auto& e : entries_) e.RemoveOwner(owner);
  }

  bool HandlesPointerEvent(PointerEventKind kind) const override {
    return !entries_[static_cast<std::size_t>(kind)].Empty();
  }
  bool OnPointerEvent(PointerEventKind kind) override {
    Entry(kind).Invoke();
    return true;
  }

 private:
  UiEvent<>& Entry(PointerEventKind kind) { return entries_[static_cast<std::size_t>(kind)]; }
  std::array<UiEvent<>, 4> entries_;
};

}  // namespace hotel
