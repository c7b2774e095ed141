/*
 * Runs a guest room from check-in through the guest's orders to cleaning. The state goes from Idle
 * to Occupied when a guest takes the room, to Dirt when the orders are over and back to Idle after
 * cleaning. TakeRoomRoutine, IterateOrders and Order carry the guest's side, while Work starts the
 * assistant's. Both sides meet in shared fields: currentActiveOrder names what can be delivered
 * now, and CompleteOrderWork ends the wait in Order by moving timeEslapse to its end. Guests can
 * go away during a wait, so the routines read their reference again afterwards.
 */
#include "machines/RestRoom.h"

#include <functional>

#include <cmath>
#include <limits>
#include <memory>

#include "core/GameController.h"
#include "core/MessageManager.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/LevelRules.h"
#include "data/PassHelper.h"
#include "gameplay/AssistantCharacter.h"
#include "gameplay/Command.h"
#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "gameplay/Food.h"
#include "gameplay/FoodFactory.h"
#include "gameplay/HotelProduct.h"
#include "gameplay/OrderFactory.h"
#include "gameplay/ProductFactory.h"
#include "gameplay/RoundClockController.h"
#include "machines/MachineContracts.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/anim/Animator.h"

namespace hotel {
namespace {

GameController* Session() { return GameController::TryInstance(); }

}  // namespace

const RoomData* RestRoom::RoomRecord() const {
  auto* hotels = HotelDataController::TryInstance();
  return hotels ? hotels->GetRoomDataById(id) : nullptr;
}

void RestRoom::OnEnable() {
  SubscribeLevelMessages();
  InitMachine();
}

void RestRoom::OnDisable() { messages.Unsubscribe(); }

// Runs on each enable, so a room that is enabled again starts idle, with its door open and its
// trash hidden, whatever it was before.
void RestRoom::InitMachine() {
  state = RoomState::Idle;
  ShowFocusEffect(false);
  CloseDoor(false);
  if (GameObject* t = trash.Get()) t->SetActive(false);
}

void RestRoom::OnLevelStart() {
  // Cleaning takes the cleaning station's time at the station's level.
  auto* hotels = HotelDataController::TryInstance();
  if (const MachineData* station = hotels ? hotels->GetMachineDataById(cleanRoomId) : nullptr) {
    // Level 1 is assumed when no game data is loaded.
    int stationLevel = 1;
    if (auto* data = DataController::TryInstance(); data && data->gameData)
      stationLevel = data->GetItemLevel(cleanRoomId);
    // The current duration is passed as the fallback, so it stays in force if the station has no
    // time for its level.
    workDurationBase = AtLevel(station->workTimes, stationLevel, workDurationBase);
  }
  StartUpgradeEffectIfFlagged(false);
}

void RestRoom::OnLevelEnd() {
  // The routines stop first, so that none of them goes on working with the clocks, the order
  // picture and the effect put away below.
  StopAllRoutines();
  HideClock(clock);
  HideClock(workClock);
  if (HotelProduct* prop = activeProp.Get()) prop->DisposeFood();
  activeProp.Reset();
  if (GameObject* effect = activeEffect.Get()) Destroy(effect);
  activeEffect.Reset();
}

void RestRoom::ShowFocusEffect(bool visibility) {
  if (visibility) {
    // An idle room takes the first colour, an occupied or dirty one the second. If the list is too
    // short, the previous colour stays.
    const std::size_t colorIndex = state == RoomState::Idle ? 0 : 1;
    if (colorIndex < fxRoomColors.size()) focusColor = fxRoomColors[colorIndex];
  }
  focusShown = visibility;
  if (GameObject* fx = fxRoom.Get()) fx->SetActive(visibility);
  // The arrow marks a room that a guest can take, so it stays hidden for occupied and dirty rooms
  // even while they have the focus.
  if (GameObject* arrow = arrowEffect.Get()) arrow->SetActive(visibility && state == RoomState::Idle);
}

void RestRoom::CloseDoor(bool isClosing) {
  if (GameObject* knob = doorKnob.Get()) {
    knob->SetActive(isClosing);
    if (auto* anim = knob->GetComponent<Animator>()) anim->Play("On");
  }
  if (GameObject* d = door.Get()) d->SetActive(isClosing);
}

void RestRoom::MakeRoomDirty() {
  state = RoomState::Dirt;
  if (GameObject* t = trash.Get()) t->SetActive(true);
}

// Moves the patience clock to the start of the red phase: with 10 for green and 5 for yellow it
// stands at 15. Clearing the flag limits this to one order; the next one runs its full time.
void RestRoom::SetWaitingRed() {
  timeManipulated = false;
  timeEslapse = waitTimes[0] + waitTimes[1];
}

bool RestRoom::AssistantHaveItem(int itemId) const { return AssistantHas(itemId); }

Vec3 RestRoom::EffectPosition() const { return transform().position() + Vec3(0, 0.75f, 0); }

void RestRoom::OnSelectRoom() {
  if (!isPlaying) return;
  AssistantCharacter* assistant = character.Get();
  switch (state) {
    case RoomState::Idle: {
      auto* factory = CustomerFactory::TryInstance();
      if (CustomerController* guest = factory ? factory->ActiveCustomer() : nullptr) CustomerTakeRoom(guest);
      break;
    }
    case RoomState::Occupied: {
      // currentActiveOrder is -1 between orders, so the assistant is not sent off while there is
      // nothing to deliver.
      if (currentActiveOrder <= 0 || !assistant || !assistant->CanAddCommand()) return;
      // Stand beside the door, on the side facing the middle of the hotel.
      const float side = transform().position().x < 0 ? -1.0f : 1.0f;
      // A room at x -3 has side -1 and puts the assistant 0.9 to the right of the target; a room
      // at x 3 puts it 0.9 to the left.
      QueueTask(TargetPosition() + Vec3(-0.9f * side, 0, 0), Precheck(&RestRoom::AssistantHaveItem),
                currentActiveOrder);
      break;
    }
    case RoomState::Dirt:
      if (!assistant || !assistant->CanAddCommand()) return;
      QueueTask(Precheck(&RestRoom::AssistantHaveItem), cleanItemId);
      break;
  }
}

void RestRoom::CustomerTakeRoom(CustomerController* customer) {
  if (!customer || state != RoomState::Idle) return;
  StartRoutine(TakeRoomRoutine(customer));
}

// Books the room, pays the check-in reward and sends the guest to the room, by way of the
// pre-order machine if the guest asks for one. The reference is taken by value, so the routine
// owns a copy that lasts across its waits.
Routine RestRoom::TakeRoomRoutine(Ref<CustomerController> customer) {
  SendLegitAction(&gameObject());
  AudioOut::Play(takeRoomClip);
  if (auto* factory = CustomerFactory::TryInstance()) factory->SetRoomFocusEffect(false);
  // Set before the first wait, so that CustomerTakeRoom turns down another guest while this one is
  // still on its way.
  state = RoomState::Occupied;
  CloseDoor(true);

  const RoomData* rd = RoomRecord();
  const int level = Level();
  // A reward of 20 with a multiplier of 2 pays 40; without a room record it is 0.
  const int reward = (rd ? AtLevel(rd->checkInRewards, level, 0) : 0) * level_rules::CoinMultiplier();
  if (auto* session = Session()) session->coinGain += reward;
  if (CustomerController* guest = customer.Get()) {
    // A guest whose roomId is another room pays just the same, but does not raise the served
    // count.
    if (id == guest->customerData.roomId) {
      if (auto* session = Session()) session->servedGain += 1;
      guest->SpawnTargetProp(3);
    }
    guest->SpawnTargetProp(0);
    guest->SpawnCoinEffect(reward);
    guest->StopWaiting(0);
    Send(Message(PellMessageType::OnCustomerCheckin, {std::any(guest->transform().position())}));
  }

  co_await WaitRealtime(RealSeconds(0.15));
  CustomerController* guest = customer.Get();
  if (!guest) co_return;
  if (guest->customerData.preOrder <= 0) {
    guest->state = CustomerState::Ordering;
  } else {
    auto* factory = CustomerFactory::TryInstance();
    IPreOrderMachine* preOrder = factory ? factory->PreOrderMachine() : nullptr;
    if (preOrder) {
      // Set before the hand-over: if TakeCustomer moved the guest on to Ordering at once, setting
      // it later would overwrite that and the wait below would not end.
      guest->state = CustomerState::PreOrder;
      preOrder->TakeCustomer(guest);
      // A guest that is gone also ends the wait, which would otherwise go on without end. The
      // lambda holds the reference and not the raw pointer, because it is called over many frames.
      std::function<bool()> released = [customer] {
        CustomerController* g = customer.Get();
        return !g || g->state == CustomerState::Ordering;
      };
      co_await WaitUntil(released);
      guest = customer.Get();
      if (!guest) co_return;
    } else {
      // The scene has no pre-order machine: straight to the room.
      Log::Warning("a guest asks for a pre-order service the scene does not have");
      guest->state = CustomerState::Ordering;
    }
  }
  // The order of the two commands matters: the guest first walks to the room and only then starts
  // ordering.
  guest->AddCommand(MakeCommand<MoveCommand>(TargetPosition(), static_cast<CommandIndexTag*>(nullptr)));
  guest->AddCommand(MakeCommand<OrderCommand>(this));
}

void RestRoom::DoOrders() {
  CustomerController* guest = currentCustomer.Get();
  if (!guest) return;
  guest->SetCustomerActive(false);
  // The guest is turned only in rooms left of x 0 that have no rest animation.
  guest->transform().localRotationY = transform().position().x < 0 && !hasRestAnim ? 180.0f : 0.0f;
  StartRoutine(IterateOrders());
}

// Plays the guest's orders one after another, lets the guest sleep for three seconds and then
// gives up the room. A guest without orders goes straight to the sleep.
Routine RestRoom::IterateOrders() {
  CustomerController* guest = currentCustomer.Get();
  if (!guest) co_return;
  // Clamped before the cast below, where a negative count would turn into a huge size.
  const int totalOrder = std::max(0, guest->customerData.totalOrder);
  ordersRecord.assign(static_cast<std::size_t>(totalOrder), false);
  // With timeManipulated set, the entrance and its pause are skipped. The pause is also left out
  // while no level has been passed.
  if (!timeManipulated) {
    guest->GoInside(true, hasRestAnim);
    CloseDoor(true);
    auto* levels = LevelDataController::TryInstance();
    if (levels && levels->GetCurrentTotalPassedLevel() != 0) co_await WaitSeconds(GameSeconds(1));
  }
  // The index is a field because CompleteOrderWork uses it to mark the order being shown as
  // served.
  for (currentOrderIndex = 0; currentOrderIndex < totalOrder; ++currentOrderIndex) {
    if (!currentCustomer) co_return;
    co_await Order();
  }

  SpawnEffect(sleepEffect, EffectPosition(), 3);
  co_await WaitSeconds(GameSeconds(3));

  guest = currentCustomer.Get();
  if (!guest) co_return;
  guest->GoInside(false, hasRestAnim);
  CloseDoor(true);
  guest->SetCustomerActive(true);
  const RoomData* rd = RoomRecord();
  // Only stored on the guest here; unlike the check-in reward, it is not added to the level's
  // coins at this point.
  guest->roomCheckoutReward = (rd ? AtLevel(rd->checkoutReward, Level(), 0) : 0) * level_rules::CoinMultiplier();
  CloseDoor(false);
  MakeRoomDirty();

  auto* factory = CustomerFactory::TryInstance();
  IAfterOrderMachine* afterOrder = factory ? factory->AfterOrderMachine() : nullptr;
  // A guest that wants the after-order service but finds no machine for it goes on to check-out
  // like the others, with a warning.
  if (guest->customerData.preCheckOut > 0 && afterOrder) {
    guest->state = CustomerState::AfterOrder;
    afterOrder->TakeCustomer(guest);
  } else {
    if (guest->customerData.preCheckOut > 0)
      Log::Warning("a guest asks for an after-order service the scene does not have");
    guest->state = CustomerState::PreCheckOut;
    if (factory) factory->TakeCustomer(guest);
  }
  // The room lets go of the guest only after it has been handed on.
  currentCustomer.Reset();
}

// Shows one order and runs its patience clock until it is delivered or time runs out.
// currentActiveOrder is above 0 only while the order can be delivered, which is what the
// assistant's side tests.
Routine RestRoom::Order() {
  const RoomData* rd = RoomRecord();
  float green = rd ? static_cast<float>(AtLevel(rd->ordersWaitTime, Level(), 0)) : 0;
  // The helper lengthens only the green phase: 8 from the record plus 2 from the helper makes 10.
  if (const HelperData* h = level_rules::CurrentHelper()) green += static_cast<float>(h->greenTimePlus);
  waitTimes = {green, kOrderYellow, kOrderRed};
  timeEslapse = 0;
  currentActiveOrder = -1;

  co_await WaitSeconds(GameSeconds(timeManipulated ? 0.05 : 1.0));
  // Must come after waitTimes is filled and timeEslapse is zeroed, since it adds up the first two
  // phases and overwrites the elapsed time.
  if (timeManipulated) SetWaitingRed();

  // Without an order factory the wait ends at once, and the order id of -1 below then skips the
  // order.
  std::function<bool()> orderOpen = [] {
    auto* orders = OrderFactory::TryInstance();
    return !orders || orders->CanGetOrder();
  };
  co_await WaitUntil(orderOpen);
  auto* orders = OrderFactory::TryInstance();
  const int orderId = orders ? orders->GetOrderData() : -1;
  if (orderId <= 0) {
    // Nothing to order in this level: the order is skipped rather than counted unserved.
    Log::Warning("room " + std::to_string(id) + " got no order to show");
    co_return;
  }
  currentActiveOrder = orderId;

  if (auto* products = ProductFactory::TryInstance()) {
    if (HotelProduct* prop = products->SpawnFoodById(currentActiveOrder, &gameObject())) {
      activeProp = prop;
      const Vec3 anchor = clock ? clock->transform().position() : transform().position();
      prop->transform().SetPosition(anchor - Vec3(0, 0, 0.05f));
    }
  }

  CustomerController* guest = currentCustomer.Get();
  if (!guest) co_return;
  guest->GoInside(false, hasRestAnim);
  guest->PlayAnimation(CustomerController::CALL, false);
  CloseDoor(false);
  AudioOut::Play(guest->bubbleUpClip);
  CustomerController::PatienceMood mood;
  guest->isLike = true;

  if (auto* bus = MessageManager::Instance())
    bus->SendMessageWithDelay(
        Message(PellMessageType::OnCustomerOrder, {std::any(std::vector<int>{currentActiveOrder})}), 0.5f);

  const float total = PatienceClock{waitTimes}.Total();
  timeRemain = total;
  // A copy of the index ties the check to this order, and served tests its range before reading
  // the record.
  const std::size_t index = static_cast<std::size_t>(currentOrderIndex);
  auto served = [this, index] { return index < ordersRecord.size() && ordersRecord[index]; };
  // A delivery sets timeEslapse to the total from outside. The frame time added afterwards carries
  // it past the total, which ends the loop just as a timeout does; served then tells the two
  // apart.
  while (timeEslapse <= total) {
    co_await NextFrame();
    // A candy reset right after a delivery must not reopen a served order.
    if (served() && timeEslapse < total) timeEslapse = total;
    const float dt = Time::deltaTime();
    timeRemain -= dt;
    timeEslapse += dt;
    guest = currentCustomer.Get();
    if (!guest) co_return;
    guest->ShowPatience(PatienceClock{waitTimes}, timeEslapse, clock.Get(), mood,
                        std::numeric_limits<float>::infinity());
  }

  // One order with isLike false clears isHappy here, and later liked orders do not restore it.
  guest->isHappy = guest->isHappy && guest->isLike;
  guest->isLike = true;
  guest->UpdateHappyStatus(false);
  AudioOut::Play(guest->bubbleDownClip);
  if (HotelProduct* prop = activeProp.Get()) prop->DisposeFood();
  activeProp.Reset();
  HideClock(clock);
  // Closes the order before the reactions below, so nothing can be delivered while they play.
  currentActiveOrder = -1;

  if (served()) {
    co_await WaitSeconds(GameSeconds(1));
  } else {
    // Only an order that ran out of time is counted here; one skipped for want of an order id has
    // already left the routine.
    if (auto* session = Session()) session->noServeCount += 1;
    guest->PlayAnimation(CustomerController::MAD, false);
    co_await WaitSeconds(GameSeconds(0.66));
    co_await WaitSeconds(GameSeconds(1));
  }
  guest = currentCustomer.Get();
  if (!guest) co_return;
  guest->GoInside(true, hasRestAnim);
  CloseDoor(true);
}

// isWorkDone reports the end of the task. An idle room has nothing to do and reports it at once;
// the two routines set it when they finish, also after a refusal.
void RestRoom::Work() {
  switch (state) {
    case RoomState::Idle:
      isWorkDone = true;
      break;
    case RoomState::Occupied:
      StartRoutine(ProcessOrderWork());
      break;
    case RoomState::Dirt:
      StartRoutine(ProcessCleanUpWork());
      break;
  }
}

Routine RestRoom::ProcessOrderWork() {
  isWorkDone = false;
  const int order = currentActiveOrder;
  // Checked again on arrival, because the order may have run out or the item may have gone since
  // the task was queued.
  if (order <= 0 || !AssistantHas(order)) {
    RefuseWork(BubbleType::MISSING, order);
    co_await WaitSeconds(GameSeconds(0.5));
    isWorkDone = true;
    co_return;
  }
  auto* foods = FoodFactory::TryInstance();
  const Food* record = foods ? foods->GetFood(order) : nullptr;
  // An item without a record is treated as throwable and handed over directly.
  if (!record || record->isThrowable) {
    if (AssistantCharacter* assistant = character.Get()) assistant->RemoveItem(order);
    CompleteOrderWork();
  } else {
    // Items that cannot be thrown away (flower pots) go through the room's pot place.
    Send(Message(PellMessageType::OnTryDeliverNonThrowable, {std::any(this), std::any(order)}));
  }
  isWorkDone = true;
}

void RestRoom::CompleteOrderWork() {
  // A second call for the same order stops here, as the first one leaves currentActiveOrder at -1,
  // so the reward is paid once.
  if (currentActiveOrder <= 0) return;
  SendLegitAction(&gameObject());
  if (AssistantCharacter* assistant = character.Get()) AudioOut::Play(assistant->workClip);
  auto* products = ProductFactory::TryInstance();
  const int reward = products ? products->GetFoodReward(currentActiveOrder) : 0;
  if (auto* session = Session()) session->coinGain += reward;
  CustomerController* guest = currentCustomer.Get();
  if (guest) {
    guest->SpawnCoinEffect(reward);
    guest->SpawnTargetProp(0);
    AudioOut::Play(guest->customerHappy);
  }
  if (currentOrderIndex >= 0 && static_cast<std::size_t>(currentOrderIndex) < ordersRecord.size())
    ordersRecord[static_cast<std::size_t>(currentOrderIndex)] = true;
  // The like is earned up to the end of the green phase: with 10 for green, a delivery at 10 still
  // counts and one at 10.1 does not. This has to be tested before timeEslapse is overwritten
  // below.
  if (timeEslapse <= waitTimes[0]) {
    if (auto* session = Session()) session->likeGain += 1;
    if (guest) {
      guest->SpawnLikeEffect();
      guest->PlayAnimation(CustomerController::LIKE, false);
      guest->SpawnTargetProp(1);
    }
  }
  if (guest) {
    guest->isHappy = guest->isHappy && guest->isLike;
    guest->isLike = true;
  }
  currentActiveOrder = -1;
  // Ends the patience loop in Order, which then finds the record set above and takes the served
  // path.
  timeEslapse = PatienceClock{waitTimes}.Total();
}

// Takes the cleaning item from the assistant, runs the work clock for workDuration and then makes
// the room idle again. Without the item it refuses, waits half a second and leaves the room dirty.
Routine RestRoom::ProcessCleanUpWork() {
  isWorkDone = false;
  AssistantCharacter* assistant = character.Get();
  if (!assistant || !assistant->HaveItem(cleanItemId)) {
    RefuseWork(BubbleType::MISSING, cleanItemId);
    co_await WaitSeconds(GameSeconds(0.5));
    isWorkDone = true;
    co_return;
  }
  SendLegitAction(&gameObject());
  AudioOut::Play(assistant->cleanClip, true, workDuration);
  assistant->RemoveItem(cleanItemId);
  // The carried items stay hidden during the work and come back through ShowItems at the end.
  assistant->HideItems();
  PlayAssistant(AssistantCharacter::WORK);
  // Kept in a field so that OnLevelEnd can remove the effect if it stops this routine halfway.
  activeEffect = SpawnEffect(cleaningEffect, EffectPosition(), 0);
  workTimeEslapse = 0;
  while (workTimeEslapse < workDuration) {
    co_await NextFrame();
    workTimeEslapse += Time::deltaTime();
    if (auto* c = workClock.Get()) c->SetFillAmount(workDuration > 0 ? workTimeEslapse / workDuration : 1.0f, 1);
  }
  HideClock(workClock);
  if (GameObject* effect = activeEffect.Get()) Destroy(effect);
  activeEffect.Reset();
  // Only now can a guest take the room, since CustomerTakeRoom accepts no other state.
  state = RoomState::Idle;
  if (GameObject* t = trash.Get()) t->SetActive(false);
  // Read again, because the assistant may have gone while the clock ran.
  if ((assistant = character.Get())) assistant->ShowItems();
  SpawnEffect(tidyEffect, EffectPosition(), 2);
  SendLegitAction(nullptr);
  isWorkDone = true;
}

// Makes a dirty room idle at once and leaves other states alone.
void RestRoom::CompleteWork() {
  if (state != RoomState::Dirt) return;
  state = RoomState::Idle;
  // If a cleaning routine is running, this ends its loop on the next frame, and it then puts away
  // its own clock and effect and shows the assistant's items.
  workTimeEslapse = workDuration;
  if (GameObject* t = trash.Get()) t->SetActive(false);
  SpawnEffect(tidyEffect, TargetPosition() + Vec3(0, 0.75f, 0.1f), 2);
}

}  // namespace hotel
