/*
 * Adds a listener at Start to the button on the same object, which sends the clip to AudioOut, and
 * removes it on destruction; without a button it does nothing.
 */
#include "presentation/ButtonClickAudio.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"

namespace hotel {

void ButtonClickAudio::Start() {
  auto* button = gameObject().GetComponent<Button>();
  if (!button) return;
  Ref<ButtonClickAudio> self = this;
  button->onClick.Add(this, [self] {
    if (self) AudioOut::Play(self->btnClickAudio, false, 0);
  });
}

void ButtonClickAudio::OnDestroy() {
  if (auto* button = gameObject().GetComponent<Button>()) button->onClick.RemoveOwner(this);
}

}  // namespace hotel
