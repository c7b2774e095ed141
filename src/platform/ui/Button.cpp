/*
 * Turns pointer events into button presses and lets scripts make the same press by object or by
 * path. Events reach a button through OnPointerEvent, which tracks the held state and hands a
 * click to Press. TapObject replays a whole tap through the shared event delivery, so a scripted
 * press meets the same interactability checks as a finger's.
 */
#include "platform/ui/Button.h"

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/CanvasGroup.h"

namespace hotel {

bool GroupsAllowInteraction(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (const auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
  return true;
}

bool TapObject(GameObject& object) {
  const Ref<GameObject> ref(&object);
  // The click target is settled before the down is sent, so handlers that rearrange the tree on
  // down or up cannot send the click to another object.
  GameObject* clickTarget = FindPointerTarget(&object, PointerEventKind::Click);
  if (!clickTarget) return false;
  const Ref<GameObject> click(clickTarget);
  DeliverPointerEvent(FindPointerTarget(&object, PointerEventKind::Down), PointerEventKind::Down);
  // A down handler may have destroyed the object, hence the second look at the reference.
  if (ref) DeliverPointerEvent(FindPointerTarget(ref.Get(), PointerEventKind::Up), PointerEventKind::Up);
  return click && DeliverPointerEvent(click.Get(), PointerEventKind::Click);
}

bool Button::IsInteractable() const {
  return interactable && !pressLocked && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

bool Button::Press() {
  if (!IsInteractable()) return false;
  GameObject& self = gameObject();
  const Ref<GameObject> selfRef(&self);
  onClick.Invoke();
  // A listener may destroy this button, and clickActions is a member of it, so it is read only
  // while the object still lives.
  if (selfRef) UiActions::Global().InvokeAll(clickActions, self);
  return true;
}

bool Button::OnPointerEvent(PointerEventKind kind) {
  switch (kind) {
    case PointerEventKind::Down:
      pressed_ = IsInteractable();
      return pressed_;
    case PointerEventKind::Up:
    case PointerEventKind::Exit:
      pressed_ = false;
      return true;
    case PointerEventKind::Click:
      return Press();
  }
  return false;
}

namespace {
bool PressFound(GameObject* o, std::string_view path) {
  if (!o || !o->activeInHierarchy()) {
    Log::Warning("press: no active object at '" + std::string(path) + "'");
    return false;
  }
  if (TapObject(*o)) return true;
  Log::Warning("press: nothing at '" + std::string(path) + "' reacted");
  return false;
}
}  // namespace

bool Button::PressByPath(SceneManager& scenes, std::string_view path) { return PressFound(scenes.Find(path), path); }
bool Button::PressByPath(Engine& engine, std::string_view path) { return PressByPath(engine.Scenes(), path); }
bool Button::PressByPath(Scene& scene, std::string_view path) { return PressFound(scene.Find(path), path); }

}  // namespace hotel
