/*
 * Keeps the look of an item-making machine in step with its batch and with the level. The start of
 * a level refreshes the skin and clears the remaining time, and pause and play freeze or resume
 * the animation after the base class has reacted. FinishBatch moves state, clock, animation and
 * smoke together, so they agree on the end of a batch. Clock, animation and smoke may be unset;
 * their steps are then skipped.
 */
#include "machines/ProducerMachine.h"

#include "gameplay/RoundClockController.h"
#include "platform/GameObject.h"
#include "platform/anim/SkeletonAnimation.h"

namespace hotel {

void ProducerMachine::OnDestroy() { messages.Unsubscribe(); }

void ProducerMachine::ShowSmoke(bool visible) {
  if (GameObject* s = smoke.Get()) s->SetActive(visible);
}

void ProducerMachine::PlayMachineAnimation(const std::string& name) {
  if (auto* anim = animationController.Get()) anim->Play(name);
}

void ProducerMachine::PauseMachineAnimation(bool paused) {
  if (auto* anim = animationController.Get()) anim->SetPaused(paused);
}

void ProducerMachine::ApplySkin() {
  if (auto* anim = animationController.Get()) anim->SetSkin(std::to_string(Level()));
}

void ProducerMachine::FinishBatch() {
  if (auto* clock = workClock.Get()) {
    clock->SetFillAmount(1.0f, false);
    clock->HideClock();
  }
  state = MachineStates::Completed;
  timeRemain = 0;
  PlayMachineAnimation("Completed");
  ShowSmoke(false);
}

void ProducerMachine::OnLevelStart() {
  ApplySkin();
  StartUpgradeEffectIfFlagged(true);
  timeRemain = 0;
}

void ProducerMachine::OnLevelPlay() {
  MachineBase::OnLevelPlay();
  PauseMachineAnimation(false);
}

void ProducerMachine::OnLevelPause() {
  MachineBase::OnLevelPause();
  PauseMachineAnimation(true);
}

}  // namespace hotel
