#include "machines/WaterManualMachine.h"

#include "gameplay/AssistantCharacter.h"
#include "machines/RoundClockController.h"

namespace hotel {

void WaterManualMachine::OnEnable() {
  SubscribeLevelMessages();
  if (!SetUpUnlock()) return;
  ClearStock();
  SetUpDisplay();
  ShowSmoke(false);
}

void WaterManualMachine::OnDisable() { UnsubscribeLevelMessages(); }

void WaterManualMachine::Handle(const Message& message) {
  switch (message.type) {
    case PellMessageType::OnGameStart:
      ApplySkin();
      StartUpgradeEffectIfFlagged(true);
      timeRemain = 0;
      break;
    case PellMessageType::OnGamePlay:
    case PellMessageType::OnGamePause:
    case PellMessageType::OnGameEnd:
      HandleCommonMessage(message);
      break;
    default:
      break;
  }
}

void WaterManualMachine::OnSelectMachine() {
  if (!CanAcceptTap()) return;
  QueueTask(Precheck(&WaterManualMachine::IsNotMaxFood), 0);
}

void WaterManualMachine::Work() { StartRoutine(Brew()); }

Routine WaterManualMachine::Brew() {
  isWorkDone = false;
  if (IsStockFull()) {
    RefuseWork(BubbleType::WORKING, 0);
    co_await WaitSeconds(GameSeconds(0.5));
    isWorkDone = true;
    co_return;
  }
  PlayAssistant(AssistantCharacter::WORK);
  ShowSmoke(true);
  timeRemain = workDuration;
  while (timeRemain > 0) {
    co_await NextFrame();
    timeRemain -= Time::deltaTime();
    if (auto* clock = workClock.Get())
      clock->SetFillAmount(workDuration > 0 ? 1 - timeRemain / workDuration : 1.0f, 1);
  }
  HideClock(workClock);
  CompleteWork();
  isWorkDone = true;
}

void WaterManualMachine::CompleteWork() {
  if (IsStockFull()) return;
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
