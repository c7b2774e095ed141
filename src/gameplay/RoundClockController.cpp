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
  if (currentActiveClock < 0 || static_cast<std::size_t>(currentActiveClock) >= clockFillLayers.size()) return;
  if (Image* fill = clockFillLayers[static_cast<std::size_t>(currentActiveClock)].Get()) {
    fill->SetFillAmount(fillAmount);
    // A clock over a machine or a guest is drawn as a world sprite on the same face.
    if (auto* sprite = FillSprite(*fill)) sprite->SetFillAmount(fillAmount);
  }
}

SpriteRenderer* RoundClockController::FillSprite(Image& fill) {
  // Filled every frame of a wait: the sprite found stays the layer's first until it is
  // destroyed (components are only added after it); a layer without one is asked again.
  if (fillSpriteOf_.Get() == &fill)
    if (SpriteRenderer* sprite = fillSprite_.Get(); sprite && !sprite->destroyQueued()) return sprite;
  SpriteRenderer* sprite = fill.gameObject().GetComponent<SpriteRenderer>();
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
