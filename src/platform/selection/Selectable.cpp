/*
 * Decides whether a point falls in an object's tap area, and passes a select on to the object's
 * handlers and then to listeners registered by other objects. While enabled, the component is
 * listed with SelectionInput, which asks Contains and calls Select.
 */
#include "platform/selection/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/selection/ISelectHandler.h"
#include "platform/selection/SelectionInput.h"

namespace hotel {

bool Selectable::Contains(Vec2 p) const {
  const auto colliders = gameObject().GetComponents<Collider2D>();
  // The circle stands in only when there is no collider at all; if all are disabled, the object
  // cannot be hit.
  if (colliders.empty()) {
    const Vec3 s = transform().lossyScale();
    const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    return Vec2::Distance(p, transform().position().XY()) <= r;
  }
  for (const Collider2D* c : colliders)
    if (c->isActiveAndEnabled() && c->OverlapPoint(p)) return true;
  return false;
}

void Selectable::Select() {
  // Handlers may switch or destroy anything; walk weak copies.
  std::vector<Ref<ISelectHandler>> handlers;
  for (ISelectHandler* h : gameObject().GetComponents<ISelectHandler>()) handlers.emplace_back(h);
  for (const auto& ref : handlers) {
    ISelectHandler* h = ref.Get();
    auto* component = dynamic_cast<Component*>(h);
    if (h && component && component->isActiveAndEnabled()) h->OnSelect();
  }
  std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
  // Walked as a copy, since a callback may add or remove listeners. The owner is checked again
  // before each call because an earlier callback may have destroyed it.
  const auto listeners = listeners_;
  for (const Listener& l : listeners)
    if (l.owner && l.callback) l.callback();
}

void Selectable::AddListener(Object* owner, std::function<void()> callback) {
  if (!owner || !callback) return;
  listeners_.push_back({Ref<Object>(owner), owner, std::move(callback)});
}

void Selectable::RemoveListeners(const Object* owner) {
  // The plain pointer in key is only compared, not followed; entries whose owner has died go in
  // the same pass.
  std::erase_if(listeners_, [owner](const Listener& l) { return l.key == owner || !l.owner; });
}

void Selectable::OnEnable() {
  if (Engine::HasCurrent()) SelectionInput::Of(Engine::Current())->Register(this);
}

void Selectable::OnDisable() {
  if (!Engine::HasCurrent()) return;
  if (auto* input = Engine::Current().GetSystem<SelectionInput>()) input->Unregister(this);
}

}  // namespace hotel
