/*
 * Runs one work of a station as a routine: it tests the precondition, counts timeRemain down frame
 * by frame, then delivers. CompleteWork finishes nothing itself; it lowers timeRemain, so the loop
 * stays the one place where a work ends.
 */
#include "machines/WorkStationMachine.h"

#include "gameplay/RoundClockController.h"
#include "platform/GameObject.h"

namespace hotel {

Routine WorkStationMachine::StationWork() {
  isWorkDone = false;
  if (!TestPrecondition()) {
    Refuse();
    co_await WaitSeconds(GameSeconds(1));
    ShowSmoke(false);
    isWorkDone = true;
    co_return;
  }
  OnWorkStarted();
  state = MachineStates::Working;
  timeRemain = workDuration;
  PlayMachineAnimation("Work");
  PlayAssistant(AssistantCharacter::WORK);
  if (AssistantCharacter* a = character.Get()) a->HideItems();

  while (state == MachineStates::Working) {
    co_await NextFrame();
    timeRemain -= Time::deltaTime();
    // With a workDuration of 4 and 1 left, the clock shows 1 - 1/4 = 0.75. A zero duration shows
    // full instead of dividing by zero.
    if (auto* clock = workClock.Get())
      clock->SetFillAmount(workDuration > 0 ? 1 - timeRemain / workDuration : 1.0f, true);
    if (timeRemain <= 0) state = MachineStates::Completed;
  }

  HideClock(workClock);
  PlayMachineAnimation("Completed");
  if (AssistantCharacter* a = character.Get()) a->ShowItems();
  Deliver();
  if (AnnouncesCompletion()) SendLegitAction(nullptr);
  ShowSmoke(false);
  isWorkDone = true;
}

void WorkStationMachine::CompleteWork() {
  if (timeRemain > 0) PlayAssistant(CharacterBase::IDLE);
  if (state == MachineStates::Working) timeRemain = CompletedRemain();
}

}  // namespace hotel
