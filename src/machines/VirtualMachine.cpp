/*
 * Runs the actions bound to a tap point, at once if the assistant stands there, otherwise as a
 * queued task whose Work runs them on arrival.
 */
#include "machines/VirtualMachine.h"

#include "gameplay/AssistantCharacter.h"
#include "platform/GameObject.h"

namespace hotel {

void VirtualMachine::OnEnable() {
  messages.Subscribe({PellMessageType::OnGameStart, PellMessageType::OnGameEnd});
  isWorkDone = true;
}

void VirtualMachine::OnDisable() { messages.Unsubscribe(); }

void VirtualMachine::OnLevelStart() {
  isPlaying = true;
  StartUpgradeEffectIfFlagged(false);
}

void VirtualMachine::OnLevelEnd() { isPlaying = false; }

void VirtualMachine::OnSelect() {
  AssistantCharacter* a = character.Get();
  if (!isPlaying || !a) return;
  // Depth is ignored. On the spot nothing is queued, so a full command list does not block the
  // action.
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
  // A handler of onWork may destroy this machine; the reference then turns empty and workEvent is
  // not touched.
  Ref<VirtualMachine> self(this);
  onWork.Invoke();
  if (self) UiActions::Global().InvokeAll(workEvent, gameObject());
}

}  // namespace hotel
