/*
 * Trades one carried supply item for a refill of the linked machine, in a visit that is over by
 * the next frame.
 */
#include "machines/SouvenirRefillMachine.h"

#include "gameplay/AssistantCharacter.h"

namespace hotel {

void SouvenirRefillMachine::OnSelectRefiller() { QueueTask(Precheck(&SouvenirRefillMachine::HasSupply), 0); }

void SouvenirRefillMachine::Work() { StartRoutine(Drop()); }

Routine SouvenirRefillMachine::Drop() {
  isWorkDone = false;
  // CompleteWork refills without looking at the hands, so this test keeps an empty-handed visit
  // from restocking.
  if (AssistantHas(itemId)) CompleteWork();
  timeRemain = 0;
  co_await NextFrame();
  isWorkDone = true;
}

void SouvenirRefillMachine::CompleteWork() {
  if (IRefillMachine* machine = refillMachine.Get()) machine->Refill();
  if (AssistantCharacter* a = character.Get()) a->RemoveItem(itemId);
}

}  // namespace hotel
