#pragma once
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace hotel {

// An on/off switch; a click flips it. `checkmark` (optional) is shown exactly when on.
class Toggle : public Component, public IPointerEventHandler {
 public:
  bool isOn = false;
  bool interactable = true;
  Ref<GameObject> checkmark;

  UiEvent<bool> onValueChanged;

  HOTEL_FIELDS(isOn, interactable, checkmark)

  bool IsInteractable() const;
  // Notifies the listeners only when the value changes.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  bool HandlesPointerEvent(PointerEventKind kind) const override { return kind == PointerEventKind::Click; }
  bool OnPointerEvent(PointerEventKind kind) override;
  void OnEnable() override { ShowCheckmark(); }

 private:
  void ShowCheckmark();
};

}  // namespace hotel
