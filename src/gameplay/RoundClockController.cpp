#include "gameplay/RoundClockController.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"

namespace hotel {
namespace {

constexpr double kHideDelaySeconds = 0.25;  // real time: the "Disappear" state's length

void PlayState(GameObject* face, const char* state) {
  if (!face) return;
  if (auto* animator = face->GetComponent<Animator>()) animator->Play(state);
}

}  // namespace

GameObject* RoundClockController::Face(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= clocks.size()) return nullptr;
  return clocks[static_cast<std::size_t>(index)].Get();
}

void RoundClockController::ShowClock(int index) {
  if (GameObject* face = Face(index)) {
    face->SetActive(true);
    PlayState(face, "Appear");
  }
  isActive_ = true;
}

void RoundClockController::SwitchFace(int index, bool appear) {
  if (currentActiveClock >= 0)
    if (GameObject* face = Face(currentActiveClock)) face->SetActive(false);
  currentActiveClock = index;
  if (appear) {
    ShowClock(index);
  } else if (GameObject* face = Face(index)) {
    face->SetActive(true);
  }
}

void RoundClockController::SetFill(float fillAmount) {
  fill_ = fillAmount;
  const int face = currentActiveClock;
  // Filled every frame of a wait: the face's layer found last is used while it lives.
  Image* fill = fillSpriteFace_ == face ? fillSpriteOf_.Get() : nullptr;
  if (!fill) {
    if (face < 0 || static_cast<std::size_t>(face) >= clockFillLayers.size()) return;
    fill = clockFillLayers[static_cast<std::size_t>(face)].Get();
    if (!fill) return;
  }
  fill->SetFillAmount(fillAmount);
  // A clock over a machine or a guest is drawn as a world sprite on the same face.
  if (auto* sprite = FillSprite(*fill, face)) sprite->SetFillAmount(fillAmount);
}

SpriteRenderer* RoundClockController::FillSprite(Image& fill, int face) {
  // The sprite found stays the layer's first until it is destroyed (components are only
  // added after it); a layer without one is asked again.
  if (fillSpriteFace_ == face && fillSpriteOf_.Get() == &fill)
    if (SpriteRenderer* sprite = fillSprite_.Get(); sprite && !sprite->destroyQueued()) return sprite;
  SpriteRenderer* sprite = fill.gameObject().GetComponent<SpriteRenderer>();
  fillSpriteFace_ = face;
  fillSpriteOf_ = &fill;
  fillSprite_ = sprite;
  return sprite;
}

void RoundClockController::SetFillAmount(float fillAmount, int clockIndex) {
  if (clockIndex < 0) return;
  if (clockIndex != currentActiveClock) SwitchFace(clockIndex, true);
  SetFill(fillAmount);
}

void RoundClockController::SetFillAmount(float fillAmount, bool isCooking) {
  const int wanted = isCooking ? 0 : (fillAmount > 0.75f ? 2 : 1);
  // A finished product's face comes in without its entrance.
  if (wanted != currentActiveClock) SwitchFace(wanted, isCooking || wanted != 2);
  SetFill(fillAmount);
}

void RoundClockController::HideClock() {
  isActive_ = false;
  if (currentActiveClock != -1) PlayState(Face(currentActiveClock), "Disappear");
  if (!isActiveAndEnabled()) {
    HideAllFaces();
    return;
  }
  // A hide already on its way is not pushed back by another request.
  if (pendingHide_.Valid() && Engine::Current().Routines().IsRunning(pendingHide_)) return;
  pendingHide_ = StartRoutine(AfterRealtime(RealSeconds(kHideDelaySeconds), [this] { HideAllFaces(); }));
}

void RoundClockController::HideAllFaces() {
  for (auto& face : clocks)
    if (GameObject* f = face.Get()) f->SetActive(false);
  currentActiveClock = -1;
  pendingHide_ = {};
}

}  // namespace hotel
