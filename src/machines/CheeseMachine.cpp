/*
 * Swaps a carried input for the output at the same index. The precheck records the match in
 * currentIndex, and Deliver later reads it to make the exchange, so the two item lists must stay
 * parallel.
 */
#include "machines/CheeseMachine.h"

#include "gameplay/AssistantCharacter.h"
#include "gameplay/Food.h"

namespace hotel {

void CheeseMachine::OnEnable() {
  state = MachineStates::Standby;
  SetUpUnlock();
}

void CheeseMachine::Start() { SubscribeLevelMessages(); }

bool CheeseMachine::CanCharacterHoldItem(int) {
  AssistantCharacter* a = character.Get();
  if (!a) return false;
  bool found = false;
  for (const Ref<Food>& held : a->handItems) {
    const Food* food = held.Get();
    if (!food) continue;
    for (std::size_t j = 0; j < conditionItemId.size(); ++j) {
      if (conditionItemId[j] != food->FoodId()) continue;
      // A later hand overwrites an earlier match: with inputs {5, 7} and hands holding 7 then 5,
      // the index ends at 0.
      currentIndex = static_cast<int>(j);
      found = true;
      break;
    }
  }
  return found;
}

void CheeseMachine::OnSelectKebab() {
  if (!CanAcceptTap()) return;
  // The queued check may outlive the machine, so it holds a weak reference and fails once that is
  // gone.
  Ref<CheeseMachine> self(this);
  QueueTask([self](int payload) { return self && self->CanCharacterHoldItem(payload); }, 0);
}

void CheeseMachine::Work() { StartRoutine(StationWork()); }

void CheeseMachine::Refuse() { RefuseWork(BubbleType::MISSING, conditionItemId.empty() ? 0 : conditionItemId[0]); }

void CheeseMachine::Deliver() {
  const std::size_t j = static_cast<std::size_t>(currentIndex);
  if (j >= conditionItemId.size() || j >= itemId.size()) return;
  AssistantCharacter* a = character.Get();
  // The input may have left the hands since the check; then nothing is given.
  if (!a || !a->HaveItem(conditionItemId[j])) return;
  a->RemoveItem(conditionItemId[j]);
  GiveAssistantNewItem(itemId[j]);
}

}  // namespace hotel
