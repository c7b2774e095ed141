#include "machines/ProducerMachine.h"

#include "platform/GameObject.h"
#include "platform/anim/SkeletonAnimation.h"

namespace hotel {

void ProducerMachine::OnDestroy() { UnsubscribeLevelMessages(); }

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

void ProducerMachine::HandleProducerMessage(const Message& message) {
  if (!isMachineUnlocked) return;
  switch (message.type) {
    case PellMessageType::OnGameStart:
      ApplySkin();
      StartUpgradeEffectIfFlagged(true);
      timeRemain = 0;
      break;
    case PellMessageType::OnGamePlay:
      isPlaying = true;
      UpdateWorkDuration();
      ChangeClock();
      PauseMachineAnimation(false);
      break;
    case PellMessageType::OnGamePause:
      isPlaying = false;
      PauseMachineAnimation(true);
      break;
    default:
      break;
  }
}

}  // namespace hotel
