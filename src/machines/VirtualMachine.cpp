#include "machines/VirtualMachine.h"

#include "core/MessageManager.h"
#include "gameplay/AssistantCharacter.h"
#include "platform/GameObject.h"

namespace hotel {

void VirtualMachine::OnEnable() {
  if (auto* bus = MessageManager::Instance()) {
    bus->AddSubcriber(PellMessageType::OnGameStart, this);
    bus->AddSubcriber(PellMessageType::OnGameEnd, this);
  }
  isWorkDone = true;
}

void VirtualMachine::OnDisable() {
  if (auto* bus = MessageManager::Instance()) {
    bus->RemoveSubcriber(PellMessageType::OnGameStart, this);
    bus->RemoveSubcriber(PellMessageType::OnGameEnd, this);
  }
}

void VirtualMachine::Handle(const Message& message) {
  if (message.type == PellMessageType::OnGameStart) {
    isPlaying = true;
    StartUpgradeEffectIfFlagged(false);
  } else if (message.type == PellMessageType::OnGameEnd) {
    isPlaying = false;
  }
}

void VirtualMachine::OnSelect() {
  AssistantCharacter* a = character.Get();
  if (!isPlaying || !a) return;
  if (Vec2::Distance(a->transform().position().XY(), TargetPosition().XY()) <= kOnSpotDistance) {
    RunWorkEvent();
    return;
  }
  if (a->CanAddCommand()) QueueTask(nullptr, 0);
}

void VirtualMachine::Work() {
  isWorkDone = false;
  RunWorkEvent();
  isWorkDone = true;
}

void VirtualMachine::RunWorkEvent() {
  Ref<VirtualMachine> self(this);
  onWork.Invoke();
  if (self) UiActions::Global().InvokeAll(workEvent, gameObject());
}

}  // namespace hotel
