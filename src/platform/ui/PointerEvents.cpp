/*
 * Routes each pointer event to the nearest object that handles its kind, then runs the handlers
 * there, with both steps judging components by the same test.
 */
#include "platform/ui/PointerEvents.h"

#include "platform/GameObject.h"

namespace hotel {
namespace {
bool Handles(const Component& c, PointerEventKind kind) {
  if (!c.isActiveAndEnabled()) return false;
  const auto* h = dynamic_cast<const IPointerEventHandler*>(&c);
  return h && h->HandlesPointerEvent(kind);
}
}  // namespace

GameObject* FindPointerTarget(GameObject* start, PointerEventKind kind) {
  // The search depends on the kind, so the down and the click of one tap may land on different
  // objects.
  for (GameObject* o = start; o; o = o->parent())
    for (auto& c : o->components())
      if (Handles(*c, kind)) return o;
  return nullptr;
}

bool DeliverPointerEvent(GameObject* target, PointerEventKind kind) {
  if (!target) return false;
  // Handlers may add components or switch objects off: walk a snapshot, re-check each.
  std::vector<Ref<Component>> handlers;
  for (auto& c : target->components())
    if (Handles(*c, kind)) handlers.emplace_back(c.get());
  bool reacted = false;
  for (auto& ref : handlers) {
    Component* c = ref.Get();
    if (!c || !Handles(*c, kind)) continue;
    // The |= does not short-circuit, so later handlers still get the event after one has reacted.
    reacted |= dynamic_cast<IPointerEventHandler*>(c)->OnPointerEvent(kind);
  }
  return reacted;
}

}  // namespace hotel
