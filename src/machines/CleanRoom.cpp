/*
 * Hands the assistant one item per task if a hand is free, and otherwise shows a refusal. The
 * isWorkDone flag stays false while HandOut runs.
 */
#include "machines/CleanRoom.h"

#include "gameplay/AssistantCharacter.h"
#include "gameplay/RoundClockController.h"

namespace hotel {

void CleanRoom::OnEnable() {
  messages.Subscribe({PellMessageType::OnGameStart, PellMessageType::OnGameEnd});
  isWorkDone = true;
  SetUpUnlock(false);
}

void CleanRoom::OnDisable() { messages.Unsubscribe(); }

void CleanRoom::OnLevelStart() {
  isPlaying = true;
  StartUpgradeEffectIfFlagged(true);
}

void CleanRoom::OnLevelEnd() { isPlaying = false; }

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
    // A refusal keeps the station busy for one second of game time; a successful hand-out finishes
    // without waiting.
    co_await WaitSeconds(GameSeconds(1));
  }
  timeRemain = 0;
  isWorkDone = true;
}

}  // namespace hotel
