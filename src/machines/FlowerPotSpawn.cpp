/*
 * Runs one place of the flower shelf, which swaps pots with the assistant in both directions. A
 * tap queues a move with a precheck, and Exchange then tests the hands again on arrival, since
 * they may have changed meanwhile. state picks the direction: 1 gives the pot away, 0 takes one
 * back.
 */
#include "machines/FlowerPotSpawn.h"

#include "data/HotelData.h"
#include "gameplay/AssistantCharacter.h"
#include "gameplay/Food.h"
#include "gameplay/FoodFactory.h"
#include "platform/GameObject.h"

namespace hotel {

void FlowerPotSpawn::OnEnable() {
  bool unlocked = SetUpUnlock(false);
  // The level check alone is not enough: the shelf's count must also cover this index. With a
  // count of {2, 3} at level 2, indexes 0 to 2 open; a level beyond the array falls back to 0 and
  // opens none.
  if (const MachineData* md = Record()) unlocked = unlocked && index < AtLevel(md->count, Level(), 0);
  isMachineUnlocked = unlocked;
  ShowLockLooks(unlocked);
  if (!unlocked) return;
  messages.Subscribe({PellMessageType::OnGamePlay, PellMessageType::OnGamePause, PellMessageType::OnGameStart});
  if (!activeFood) PlacePot(freshItemId);
}

void FlowerPotSpawn::OnDisable() { messages.Unsubscribe(); }

void FlowerPotSpawn::OnLevelStart() {
  if (UpgradeFlag() == 1) StartRoutine(DelayUpgradeEffect(false));
  timeRemain = 0;
}

void FlowerPotSpawn::OnLevelPlay() {
  isPlaying = true;
  UpdateWorkDuration();
}

bool FlowerPotSpawn::PlacePot(int itemId) {
  auto* foods = FoodFactory::Instance();
  GameObject* place = spawnPos ? spawnPos.Get() : &gameObject();
  Food* pot = foods ? foods->SpawnFoodById(itemId, place) : nullptr;
  // A failed spawn leaves state and activeFood as they were.
  if (!pot) return false;
  activeFood = pot;
  state = 1;
  return true;
}

bool FlowerPotSpawn::CanCharacterInteract(int) const {
  if (state == 0) return AssistantHas(freshItemId) || AssistantHas(rottenItemId);
  return AssistantCanHold();
}

void FlowerPotSpawn::OnMachineSelect() {
  if (!CanAcceptTap()) return;
  QueueTask(Precheck(&FlowerPotSpawn::CanCharacterInteract), 0);
}

void FlowerPotSpawn::Work() { StartRoutine(Exchange()); }

Routine FlowerPotSpawn::Exchange() {
  isWorkDone = false;
  AssistantCharacter* a = character.Get();
  if (state == 1) {
    if (a && a->CanHoldItem() && activeFood) {
      a->TakeItem(activeFood.Get());
      activeFood.Reset();
      state = 0;
    } else {
      RefuseWork(BubbleType::FULLHAND, 0);
      co_await WaitSeconds(GameSeconds(1));
    }
  } else {
    // A fresh pot goes back first; a rotten one put back stays rotten.
    const int kind = AssistantHas(freshItemId) ? freshItemId : AssistantHas(rottenItemId) ? rottenItemId : 0;
    if (a && kind != 0) {
      // The carried item is removed and a new one of the same kind spawned here, so kind must be
      // chosen before the hand is emptied.
      a->RemoveItem(kind);
      PlacePot(kind);
    } else {
      RefuseWork(BubbleType::WORKING, 0);
      co_await WaitSeconds(GameSeconds(1));
    }
  }
  isWorkDone = true;
}

}  // namespace hotel
