/*
 * Swaps a carried ingredient for the finished dish at the end of the station's work.
 */
#include "machines/ToppingMachine.h"

#include "gameplay/AssistantCharacter.h"

namespace hotel {

void ToppingMachine::OnEnable() {
  state = MachineStates::Standby;
  SetUpUnlock();
}

void ToppingMachine::Start() { SubscribeLevelMessages(); }

void ToppingMachine::OnSelectTopping() {
  if (!CanAcceptTap()) return;
  QueueTask(Precheck(&ToppingMachine::HasInput), 0);
}

void ToppingMachine::Work() { StartRoutine(StationWork()); }

void ToppingMachine::Deliver() {
  AssistantCharacter* a = character.Get();
  // Checked again at delivery, as the ingredient may have left the hands meanwhile. Removing it
  // first frees a hand for the dish.
  if (!a || !a->HaveItem(conditionItemId)) return;
  a->RemoveItem(conditionItemId);
  GiveAssistantNewItem(itemId);
}

}  // namespace hotel
