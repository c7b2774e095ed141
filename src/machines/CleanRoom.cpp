#include "machines/CleanRoom.h"

#include "core/MessageManager.h"
#include "gameplay/AssistantCharacter.h"
#include "machines/RoundClockController.h"

namespace hotel {

void CleanRoom::OnEnable() {
  if (auto* bus = MessageManager::Instance()) {
    bus->AddSubcriber(PellMessageType::OnGameStart, this);
    bus->AddSubcriber(PellMessageType::OnGameEnd, this);
  }
  isWorkDone = true;
  SetUpUnlock(false);
}

void CleanRoom::OnDisable() {
  if (auto* bus = MessageManager::Instance()) {
    bus->RemoveSubcriber(PellMessageType::OnGameStart, this);
    bus->RemoveSubcriber(PellMessageType::OnGameEnd, this);
  }
}

void CleanRoom::Handle(const Message& message) {
  if (message.type == PellMessageType::OnGameStart) {
    isPlaying = true;
    StartUpgradeEffectIfFlagged(true);
  } else if (message.type == PellMessageType::OnGameEnd) {
    isPlaying = false;
  }
}

void CleanRoom::OnSelectRoom() {
  if (!CanAcceptTap()) return;
  QueueTask(Precheck(&CleanRoom::CanHold), 0);
}

void CleanRoom::Work() { StartRoutine(HandOut()); }

Routine CleanRoom::HandOut() {
  isWorkDone = false;
  if (AssistantCanHold()) {
    SendLegitAction(&gameObject());
    GiveAssistantNewItem(itemId);
  } else {
    RefuseWork(BubbleType::FULLHAND, 0);
    co_await WaitSeconds(GameSeconds(1));
  }
  timeRemain = 0;
  isWorkDone = true;
}

}  // namespace hotel
