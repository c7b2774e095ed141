/*
 * Runs a room's pot place as a two-state exchange with a wilting timer. Exchange puts a fresh pot
 * down or lifts a rotten one, and Update swaps fresh for rotten when timeRemain runs out. The
 * room's order can be met from either side: when the pot arrives, or when an order message finds a
 * fresh pot standing here. state and activeFood change together on these paths, and both are read
 * to tell fresh from rotten.
 */
#include "machines/FlowerPotRoom.h"

#include "gameplay/AssistantCharacter.h"
#include "gameplay/Food.h"
#include "gameplay/FoodFactory.h"
#include "gameplay/RoundClockController.h"
#include "machines/RestRoom.h"
#include "platform/GameObject.h"

namespace hotel {
void FlowerPotRoom::OnEnable() {
  messages.Subscribe({PellMessageType::OnGameStart, PellMessageType::OnGamePlay, PellMessageType::OnGamePause,
                      PellMessageType::OnCustomerOrder, PellMessageType::OnTryDeliverNonThrowable});
  // Passing false keeps the table's work times out, so the wilting time starts from kWiltSeconds;
  // UpdateWorkDuration scales it when play begins.
  if (SetUpUnlock(false)) workDurationBase = kWiltSeconds;
  state = activeFood ? 1 : 0;
}

void FlowerPotRoom::OnDisable() { messages.Unsubscribe(); }

bool FlowerPotRoom::HoldsFresh() const {
  const Food* pot = activeFood.Get();
  return state == 1 && pot && pot->FoodId() == freshItemId;
}

bool FlowerPotRoom::HoldsRotten() const {
  const Food* pot = activeFood.Get();
  return state == 1 && pot && pot->FoodId() == rottenItemId;
}

void FlowerPotRoom::OnLevelStart() {
  if (UpgradeFlag() != 1) return;
  StartRoutine(DelayUpgradeEffect(false));
  // The flag is cleared 0.1 s of real time later, so another machine with the same id handling
  // this same start message can still read 1.
  StartRoutine(AfterRealtime(RealSeconds(0.1), [this] {
    SetUpgradeFlag(0);
    timeRemain = 0;
  }));
}

void FlowerPotRoom::OnOtherMessage(const Message& message) {
  switch (message.type) {
    case PellMessageType::OnCustomerOrder:
      if (HoldsFresh()) ServeRoomIfOrdered();
      break;
    case PellMessageType::OnTryDeliverNonThrowable: {
      // The message must carry exactly a RestRoom* and an int, in that order. Only this place's
      // own room asking for the fresh item starts the exchange, with no tap or queued move.
      if (!message.data || message.data->size() != 2) break;
      RestRoom* const* sender = message.Item<RestRoom*>(0);
      const int* itemId = message.Item<int>(1);
      if (sender && itemId && *sender == room.Get() && *itemId == freshItemId) Work();
      break;
    }
    default:
      break;
  }
}

void FlowerPotRoom::ServeRoomIfOrdered() {
  RestRoom* r = room.Get();
  if (r && r->currentActiveOrder == freshItemId) r->CompleteOrderWork();
}

void FlowerPotRoom::PlacePot(int itemId) {
  if (Food* old = activeFood.Get()) old->DisposeFood();
  activeFood.Reset();
  auto* foods = FoodFactory::Instance();
  GameObject* place = spawnPos ? spawnPos.Get() : &gameObject();
  if (Food* pot = foods ? foods->SpawnFoodById(itemId, place) : nullptr) activeFood = pot;
  state = 1;
}

void FlowerPotRoom::Update() {
  if (timeRemain <= 0) return;
  // The clock drains here instead of filling: with a workDuration of 2 and 1 second left it shows
  // 0.5.
  if (auto* clock = workClock.Get()) clock->SetFillAmount(workDuration > 0 ? timeRemain / workDuration : 0.0f, true);
  timeRemain -= Time::deltaTime();
  if (timeRemain <= 0 && HoldsFresh()) {
    PlacePot(rottenItemId);
    HideClock(workClock);
  }
}

bool FlowerPotRoom::CanCharacterInteract(int) const {
  if (HoldsRotten()) return AssistantCanHold();
  return state == 0 && AssistantHas(freshItemId);
}

void FlowerPotRoom::OnSelectMachine() {
  if (!CanAcceptTap()) return;
  RestRoom* r = room.Get();
  const Vec3 destination = r ? r->TargetPosition() : TargetPosition();
  QueueTask(destination, Precheck(&FlowerPotRoom::CanCharacterInteract), 0);
}

void FlowerPotRoom::Work() { StartRoutine(Exchange()); }

Routine FlowerPotRoom::Exchange() {
  isWorkDone = false;
  AssistantCharacter* a = character.Get();
  bool refused = false;
  if (state == 0) {
    if (a && a->HaveItem(freshItemId)) {
      a->RemoveItem(freshItemId);
      PlacePot(freshItemId);
      timeRemain = workDuration;
      ServeRoomIfOrdered();
    } else {
      refused = true;
      RefuseWork(BubbleType::FULLHAND, 0);
    }
  } else if (a && a->CanHoldItem() && HoldsRotten()) {
    a->TakeItem(activeFood.Get());
    // The assistant now holds this pot, so the reference is dropped without disposal; otherwise
    // the next PlacePot would dispose of a pot in the assistant's hands.
    activeFood.Reset();
    state = 0;
  } else {
    refused = true;
    RefuseWork(a && a->CanHoldItem() ? BubbleType::WORKING : BubbleType::FULLHAND, 0);
  }
  if (refused) co_await WaitSeconds(GameSeconds(1));
  isWorkDone = true;
}

void FlowerPotRoom::CompleteWork() {
  if (!HoldsRotten()) return;
  PlacePot(freshItemId);
  timeRemain = workDuration;
}

}  // namespace hotel
