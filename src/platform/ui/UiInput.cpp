/*
 * Routes presses, releases and taps to UI elements and tracks which input field has the focus. A
 * press is hit-tested against the canvases from front to back, and the element found is remembered
 * together with its rectangle and click target; the release then uses that memory to choose
 * between Click and Exit. Elements, canvases and the field are held as Refs and looked up again
 * when needed, because handlers may destroy them.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"

namespace hotel {

UiInput* UiInput::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<UiInput>()) return s;
  InputSystem* input = InputSystem::Of(engine);
  TweenSystem::Of(engine);
  auto* ui = engine.AddSystem<UiInput>();
  input->AddHandler(ui);
  return ui;
}

void UiInput::AddCanvas(Canvas* canvas) {
  // Removing first prevents duplicates and moves a canvas added again to the end, which puts it in
  // front of others with the same sorting order.
  RemoveCanvas(canvas);
  canvases_.emplace_back(canvas);
}

void UiInput::RemoveCanvas(Canvas* canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
}

std::vector<Canvas*> UiInput::CanvasesInDrawOrder() const {
  std::vector<Canvas*> out;
  for (auto& ref : canvases_)
    if (Canvas* c = ref.Get(); c && c->isActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
  // The sort must be stable: canvases with equal order keep the order they were added in.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

namespace {
bool IsRaycastTarget(const GameObject& o) {
  for (auto& c : o.components())
    if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget && g->isActiveAndEnabled())
      return true;
  return false;
}
}  // namespace

GameObject* UiInput::HitTest(Vec2 p) const {
  const auto canvases = CanvasesInDrawOrder();
  std::vector<UiElement> elements;
  // Both loops run backwards through draw order, so what was drawn last, and lies on top, is hit
  // first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    elements.clear();
    (*it)->Collect(elements);
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
      if (!e->blocksRaycasts || !e->clip.Contains(p) || !e->screenRect.Contains(p)) continue;
      if (IsRaycastTarget(*e->object)) return e->object;
    }
  }
  return nullptr;
}

bool UiInput::PointerWentDownThisFrame() const { return Engine::HasCurrent() && lastDownFrame_ == Time::frameCount(); }

bool UiInput::OnPointerDown(Vec2 p) {
  // Stamped before the hit test, so a press that hits nothing counts too.
  lastDownFrame_ = Engine::HasCurrent() ? Time::frameCount() : lastDownFrame_;
  GameObject* hit = HitTest(p);
  // A press on empty space also ends the edit, as hit is then null.
  EndEditUnless(hit);
  pressed_.Reset();
  pressedClickTarget_.Reset();
  if (!hit) return false;
  pressed_ = hit;
  // The rectangle at the moment of the press: a press effect that shrinks the element
  // must not turn the release into a miss.
  pressedRect_ = RectTransform::ScreenRectOf(*hit);
  // Fixed before the Down handler runs, so changes it makes to the hierarchy cannot redirect the
  // click.
  pressedClickTarget_ = FindPointerTarget(hit, PointerEventKind::Click);
  DeliverPointerEvent(FindPointerTarget(hit, PointerEventKind::Down), PointerEventKind::Down);
  return true;
}

void UiInput::OnPointerUp(Vec2 p) {
  GameObject* pressed = pressed_.Get();
  const Ref<GameObject> clickTarget = pressedClickTarget_;
  const Rect pressedRect = pressedRect_;
  // The press is copied out and cleared before handlers run, so none of them meets it as still
  // pending.
  pressed_.Reset();
  pressedClickTarget_.Reset();
  if (!pressed) return;
  const Ref<GameObject> pressedRef(pressed);
  DeliverPointerEvent(FindPointerTarget(pressed, PointerEventKind::Up), PointerEventKind::Up);
  bool over = pressedRect.Contains(p);
  // Outside the pressed rectangle the release still counts if the element now under it leads to
  // the same click target, for example another child of one button.
  if (!over)
    if (GameObject* now = HitTest(p))
      over = clickTarget && FindPointerTarget(now, PointerEventKind::Click) == clickTarget.Get();
  if (over) {
    if (clickTarget) DeliverPointerEvent(clickTarget.Get(), PointerEventKind::Click);
  } else if (pressedRef) {
    DeliverPointerEvent(FindPointerTarget(pressedRef.Get(), PointerEventKind::Exit), PointerEventKind::Exit);
  }
}

bool UiInput::OnTap(Vec2 p) {
  if (!OnPointerDown(p)) return false;
  OnPointerUp(p);
  return true;
}

InputField* UiInput::FocusedField() const { return focused_.Get(); }

void UiInput::SetFocusedField(InputField* field) {
  InputField* previous = focused_.Get();
  // The focus moves before EndEdit runs, so a ClearFocusedField call for the previous field finds
  // no match and leaves the new focus alone.
  focused_ = field;
  if (previous && previous != field) previous->EndEdit();
}

void UiInput::ClearFocusedField(InputField* field) {
  if (focused_.Get() == field) focused_.Reset();
}

void UiInput::EndEditUnless(GameObject* hit) {
  InputField* field = focused_.Get();
  if (!field) return;
  // Walking up the parents lets a press on a child of the field, such as its label, keep the edit
  // going.
  for (GameObject* o = hit; o; o = o->parent())
    if (o == &field->gameObject()) return;
  field->EndEdit();
}

}  // namespace hotel
