/*
 * Queues pointer events and offers them, in the input phase, to handlers in ascending priority; a
 * tap or press stops at the first taker, while a release reaches them all.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

namespace hotel {

InputSystem* InputSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<InputSystem>()) return s;
  return engine.AddSystem<InputSystem>();
}

void InputSystem::AddHandler(PointerHandler* handler) {
  if (std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end()) return;
  handlers_.push_back(handler);
  std::stable_sort(handlers_.begin(), handlers_.end(),
                   [](auto* a, auto* b) { return a->PointerPriority() < b->PointerPriority(); });
}

void InputSystem::RemoveHandler(PointerHandler* handler) { std::erase(handlers_, handler); }

bool InputSystem::DeliverTap(Vec2 p) {
  // The copy keeps the iteration valid when a handler adds or removes handlers.
  for (auto* h : std::vector(handlers_))
    if (h->OnTap(p)) return true;
  return false;
}

void InputSystem::OnInput() {
  // Events queued during delivery wait for the next call.
  auto events = std::move(queue_);
  queue_.clear();
  for (const Event& e : events) {
    switch (e.kind) {
      case Kind::Tap:
        DeliverTap(e.point);
        break;
      case Kind::Down:
        for (auto* h : std::vector(handlers_))
          if (h->OnPointerDown(e.point)) break;
        break;
      case Kind::Up:
        for (auto* h : std::vector(handlers_)) h->OnPointerUp(e.point);
        break;
    }
  }
}

}  // namespace hotel
