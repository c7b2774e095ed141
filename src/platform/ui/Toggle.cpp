/*
 * Holds an on/off value, keeps the checkmark's active state in step with it and tells listeners
 * about changes; a click takes the same path as SetIsOn.
 */
#include "platform/ui/Toggle.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"

namespace hotel {

bool Toggle::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn = value;
  ShowCheckmark();
}

void Toggle::SetIsOn(bool value) {
  if (isOn == value) return;
  SetIsOnWithoutNotify(value);
  // Runs last, so listeners already find isOn and the checkmark updated.
  onValueChanged.Invoke(value);
}

bool Toggle::OnPointerEvent(PointerEventKind kind) {
  if (kind != PointerEventKind::Click || !IsInteractable()) return false;
  SetIsOn(!isOn);
  return true;
}

void Toggle::ShowCheckmark() {
  if (GameObject* mark = checkmark.Get()) mark->SetActive(isOn);
}

}  // namespace hotel
