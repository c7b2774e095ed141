/*
 * Cooks a batch unattended once the assistant brings the input. A tap queues a task guarded by
 * CanStartCooking, Work takes the input and starts Cook, and CompleteWork fills the stock. The
 * shared state field ties these together: Cook runs only while it reads Working.
 */
#include "machines/AutoCooker.h"

#include "gameplay/AssistantCharacter.h"
#include "gameplay/Food.h"
#include "gameplay/RoundClockController.h"

namespace hotel {

void AutoCooker::Start() {
  SubscribeLevelMessages();
  state = MachineStates::Standby;
  isWorkDone = true;
  SetUpDisplay();
  ClearStock();
  SetUpUnlock();
}

bool AutoCooker::CanStartCooking(int) const {
  AssistantCharacter* a = character.Get();
  if (!a) return false;
  for (const Ref<Food>& held : a->handItems) {
    const Food* food = held.Get();
    if (!food || food->FoodId() != conditionItemId) continue;
    if (StockCount() > 0) return false;
    return state != MachineStates::Working;
  }
  return false;
}

void AutoCooker::OnSelectAutoCooker() {
  if (!CanAcceptTap()) return;
  QueueTask(Precheck(&AutoCooker::CanStartCooking), 0);
}

void AutoCooker::Work() {
  // The assistant never waits here: the cooker works on by itself.
  isWorkDone = true;
  // Tested again because the hands, the stock or the state may have changed since the tap.
  if (!CanStartCooking(0)) {
    RefuseWork(BubbleType::MISSING, conditionItemId);
    return;
  }
  ShowSmoke(true);
  // Must be set before Cook starts, since its loop ends at once in any other state.
  state = MachineStates::Working;
  timeRemain = workDuration;
  PlayMachineAnimation("Work");
  if (AssistantCharacter* a = character.Get()) a->RemoveItem(conditionItemId);
  StartRoutine(Cook());
}

Routine AutoCooker::Cook() {
  while (state == MachineStates::Working) {
    co_await NextFrame();
    // The state may have changed during the frame wait; counting on would complete the batch
    // twice.
    if (state != MachineStates::Working) break;
    if (CountDownWork(true)) {
      HideClock(workClock);
      ShowSmoke(false);
      CompleteWork();
      co_return;
    }
  }
  // Finished early by the magic boost, which already filled the stock.
  HideClock(workClock);
  ShowSmoke(false);
}

void AutoCooker::CompleteWork() {
  FinishBatch();
  FillStock();
}

}  // namespace hotel
