/*
 * Gives a button its pressed look and a pause between presses. Awake finds the image and the
 * nearest button, and Start, which relies on that, hooks the handlers into the event trigger on
 * the button's object. Down and up change the scale and material of this object, which may be a
 * child of the button, while a click starts the Lock routine on the button itself. OnDisable
 * undoes a shrink or lock that is still in force.
 */
#include "presentation/ButtonEffect.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"

namespace hotel {

Button* ButtonEffect::button() const { return button_.Get(); }
Image* ButtonEffect::image() const { return image_.Get(); }

// A custom material needs both an image and two materials; lacking either, the option is turned
// off and the rest of the effect still works.
void ButtonEffect::Awake() {
  image_ = gameObject().GetComponent<Image>();
  if (!image_ && hasCustomMaterial) {
    hasCustomMaterial = false;
    Log::Error(
        "THIS SCRIPT MUST BE ADD TO A GAMEOBJECT THAT HAVE IMAGE COMPONENT TO USE CUSTOM MATERIAL. \n Exception occurs "
        "in: " +
        name());
  }
  if (hasCustomMaterial && effects.size() < 2) {
    hasCustomMaterial = false;
    Log::Error("MUST FILL effects WITH AT LEAST 2 MATERIAL TO USE CUSTOMATERIAL. \n Exception occurs in: " + name());
  }
  // Looks on this object first, then up through the parents, and stops at the first button found.
  for (GameObject* o = &gameObject(); o && !button_; o = o->parent()) button_ = o->GetComponent<Button>();
  if (!button_) {
    SetEnabled(false);
    Log::Error("THIS SCRIPT MUST BE ADD TO A BUTTON OR A CHILD OF A BUTTON. \n Exception occurs in: " + name());
    return;
  }
  // The button's own transition is switched off so that it does not compete with the materials set
  // here.
  if (hasCustomMaterial) button_->transition = ButtonTransition::None;
}

void ButtonEffect::Start() {
  Button* b = button_.Get();
  if (!b) return;
  // The trigger sits with the button: on a child it would take the clicks the button
  // needs (a pointer event goes to the nearest object that handles it).
  GameObject& host = b->gameObject();
  auto* trigger = host.GetComponent<EventTrigger>();
  if (!trigger) {
    const std::string text =
        host.name +
        " does not come with EventTrigger component but still has ButtonEffect. It still works but are you sure?";
    Log::Info(text);
    Log::Warning(text);
    trigger = host.AddComponent<EventTrigger>();
  }
  Ref<ButtonEffect> self = this;
  trigger->Add(PointerEventKind::Exit, this, [self] {
    if (self) self->ButtonExit();
  });
  trigger->Add(PointerEventKind::Down, this, [self] {
    if (self) self->ButtonDown();
  });
  trigger->Add(PointerEventKind::Click, this, [self] {
    if (self) self->ButtonPress();
  });
  trigger->Add(PointerEventKind::Up, this, [self] {
    if (self) self->ButtonUp();
  });
}

void ButtonEffect::OnDestroy() {
  if (Button* b = button_.Get())
    if (auto* trigger = b->gameObject().GetComponent<EventTrigger>()) trigger->RemoveOwner(this);
}

bool ButtonEffect::CanReact() const {
  const Button* b = button_.Get();
  return b && b->IsInteractable() && IsEnable;
}

void ButtonEffect::ButtonDown() {
  if (!CanReact()) return;
  if (shouldShrink) {
    transform().localScale = shrinkRatio;
    // Lets OnDisable know that there is a scale to restore.
    shrunk_ = true;
  }
  if (hasCustomMaterial) ApplyMaterial(1);
}

void ButtonEffect::ButtonUp() {
  if (!CanReact()) return;
  transform().localScale = {1, 1, 1};
  shrunk_ = false;
  if (hasCustomMaterial) ApplyMaterial(0);
}

void ButtonEffect::ButtonPress() {
  // Clicks during a running lock do not extend it or start a second one.
  if (!CanReact() || !gameObject().activeInHierarchy() || lockRunning_) return;
  StartRoutine(Lock());
}

Routine ButtonEffect::Lock() {
  // Set before the first wait, so it covers the rest of the frame as well as the second that
  // follows.
  lockRunning_ = true;
  // After the click has reached every listener of this frame.
  co_await WaitEndOfFrame();
  // The button is looked up anew after each wait, because it may have been destroyed meanwhile.
  if (Button* b = button_.Get()) b->pressLocked = true;
  co_await WaitRealtime(RealSeconds(LOCK_SECONDS));
  if (Button* b = button_.Get()) b->pressLocked = false;
  lockRunning_ = false;
}

void ButtonEffect::OnDisable() {
  // A lock never outlives its screen. Only the lock is lifted: whether the button may
  // be pressed stays the screen's call.
  if (lockRunning_)
    if (Button* b = button_.Get()) b->pressLocked = false;
  lockRunning_ = false;
  // Ends Lock before it can reach its own unlocking, which is why the flags are cleared by hand
  // above.
  StopAllRoutines();
  // Unlike ButtonUp this does not ask CanReact, so the size comes back even when the button no
  // longer accepts input.
  if (shrunk_) transform().localScale = {1, 1, 1};
  shrunk_ = false;
}

void ButtonEffect::ApplyMaterial(std::size_t index) {
  Image* img = image_.Get();
  if (!img || index >= effects.size()) return;
  img->material = effects[index];
}

// Looks only on the button's own object; an effect placed on a child is not found.
void ButtonEffect::ApplyMaterial(Button* button, std::size_t index) {
  if (!button) return;
  if (auto* effect = button->gameObject().GetComponent<ButtonEffect>()) effect->ApplyMaterial(index);
}

}  // namespace hotel
