/*
 * Hands finished items from a production machine to the assistant. Awake finds that machine, a tap
 * queues the walk if it is unlocked, and TakeAway settles on arrival whether an item changes hands
 * or a bubble explains the refusal.
 */
#include "machines/TakeAwayMachine.h"

#include "gameplay/AssistantCharacter.h"
#include "platform/GameObject.h"

namespace hotel {

void TakeAwayMachine::Awake() {
  // A reference already set wins; otherwise the first component on the object that implements
  // ITakeAway is used.
  if (productionMachine) return;
  if (GameObject* o = productionObject.Get()) {
    for (const auto& c : o->components()) {
      if (auto* takeAway = dynamic_cast<ITakeAway*>(c.get())) {
        productionMachine = takeAway;
        break;
      }
    }
  }
}

void TakeAwayMachine::OnEnable() { messages.Subscribe({PellMessageType::OnGamePlay, PellMessageType::OnGamePause}); }

void TakeAwayMachine::OnDisable() { messages.Unsubscribe(); }

// The counter wears the look of the machine it serves: locked while that one is.
void TakeAwayMachine::Start() { ShowLockLooks(ProductionUnlocked()); }

bool TakeAwayMachine::ProductionUnlocked() const {
  // A production that is not a MachineBase has no lock to read and counts as locked.
  auto* machine = dynamic_cast<MachineBase*>(productionMachine.Get());
  return machine && machine->isMachineUnlocked;
}

void TakeAwayMachine::OnMachineSelect() {
  AssistantCharacter* a = character.Get();
  if (!a || !a->CanAddCommand() || !isPlaying || !ProductionUnlocked()) return;
  QueueTask(Precheck(&TakeAwayMachine::CanHold), 0);
}

void TakeAwayMachine::Work() { StartRoutine(TakeAway()); }

Routine TakeAwayMachine::TakeAway() {
  isWorkDone = false;
  ITakeAway* production = productionMachine.Get();
  AssistantCharacter* a = character.Get();
  // Asked on arrival, because the stock may have changed since the tap. Missing food is reported
  // ahead of full hands, and either refusal keeps the work unfinished for one game second.
  if (!production || !production->HasFood()) {
    RefuseWork(BubbleType::MISSING, production ? production->GetItemId() : 0);
    co_await WaitSeconds(GameSeconds(1));
  } else if (a && a->CanHoldItem()) {
    production->OnTakingItem(a);
  } else {
    RefuseWork(BubbleType::FULLHAND, 0);
    co_await WaitSeconds(GameSeconds(1));
  }
  isWorkDone = true;
}

}  // namespace hotel
