/*
 * Turns finished work into stock: a tap queues the task, Work either starts the timed routine or
 * refuses, and CompleteWork adds the items.
 */
#include "machines/WaterManualMachine.h"

#include "gameplay/AssistantCharacter.h"
#include "gameplay/RoundClockController.h"

namespace hotel {

void WaterManualMachine::OnEnable() {
  SubscribeLevelMessages();
  if (!SetUpUnlock()) return;
  ClearStock();
  SetUpDisplay();
  ShowSmoke(false);
}

void WaterManualMachine::OnDisable() { messages.Unsubscribe(); }

void WaterManualMachine::OnSelectMachine() {
  if (!CanAcceptTap()) return;
  QueueTask(Precheck(&WaterManualMachine::IsNotMaxFood), 0);
}

void WaterManualMachine::Work() {
  if (IsStockFull()) {
    StartRoutine(RefuseWhileFull());
    return;
  }
  ShowSmoke(true);
  StartRoutine(ProcessWork({}));
}

Routine WaterManualMachine::RefuseWhileFull() {
  // Held false for half a game second, so a refusal also takes time before the work counts as
  // done.
  isWorkDone = false;
  RefuseWork(BubbleType::WORKING, 0);
  co_await WaitSeconds(GameSeconds(0.5));
  isWorkDone = true;
}

void WaterManualMachine::CompleteWork() {
  if (IsStockFull()) return;
  // Time still left means the work was cut short, so the assistant is set to idle here.
  if (timeRemain > 0) PlayAssistant(CharacterBase::IDLE);
  ShowSmoke(false);
  timeRemain = 0;
  if (oneItemAtATime) {
    AddStockItem();
  } else {
    ClearStock();
    for (int i = 0; i < maxFood; ++i)
      if (!AddStockItem()) break;
  }
}

}  // namespace hotel
