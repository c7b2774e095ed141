/*
 * Follows a guest's stay in a hotel room, from check-in through orders and departure to the
 * cleaning that frees the room, and checks coins, likes, animations and messages on the way. The
 * room goes from Idle to Occupied when a guest takes it, to Dirt when the guest leaves, and back
 * to Idle once cleaned. totalOrder sets how many orders a stay has; currentActiveOrder holds the
 * item wanted and is -1 after an order was served or ran out. Boosts, helpers and upgrade levels
 * are set before the room is added, and the level starts before the guest checks in.
 */
#include <gtest/gtest.h>

#include "data/BoostData.h"
#include "gameplay/CustomerFactory.h"
#include "machines/BoostEffects.h"
#include "machines/MachineWorld.h"
#include "machines/RestRoom.h"

namespace hotel::test {
namespace {

constexpr int kRoom = 1201;
constexpr int kStation = 1307;
constexpr int kLinen = 1150;
constexpr int kWater = 1100;

class RestRoomTest : public MachineWorld {
 protected:
  RestRoomTest() {
    AddIngredient(kWater, 5);
    AddItem(kWater, {kWater});
    AddItem(kLinen);
    AddFactories();
    AddAssistant();
    // Cleaning times by level of the station, not of the room: 4 seconds, then 3.
    AddMachineData(kStation, 1, {4, 3});
    // The first list holds the check-in payments by room level, the second the check-out payments.
    AddRoomData(kRoom, {10, 13, 16}, {15, 19, 24}, {10, 12, 14});
    // Water is the only order on offer, so two orders of one stay can be told apart only by their
    // index.
    SetOrders({{kWater}});
  }

  // The default place is right of the middle, where guests are not turned. The setup runs last and
  // can override what is set here.
  RestRoom* AddRoom(Vec3 at = {3, 0, 0}, std::function<void(RestRoom&)> setup = {}) {
    return AddMachine<RestRoom>("Room", kRoom, at, [this, setup](RestRoom& r) {
      r.cleanRoomId = kStation;
      r.cleanItemId = kLinen;
      r.clock = AddClock("RoomClock");
      r.trash = Make("Trash");
      r.door = Make("Door");
      r.doorKnob = Make("Knob");
      r.fxRoom = Make("Highlight");
      r.arrowEffect = Make("Arrow");
      // The three effects share one prefab, so Count("Effect") does not tell which of them is
      // playing.
      r.sleepEffect = library->Find("Effect");
      r.tidyEffect = library->Find("Effect");
      r.cleaningEffect = library->Find("Effect");
      // Calling an empty std::function throws, and most tests pass none.
      if (setup) setup(r);
    });
  }
  CustomerData Stay(int totalOrder, int roomId = kRoom) {
    CustomerData d;
    d.roomId = roomId;
    d.totalOrder = totalOrder;
    return d;
  }
  // A guest takes the room and walks in (moves end at once without navigation).
  CustomerController* CheckIn(RestRoom* room, CustomerData data) {
    CustomerController* guest = AddGuest(data);
    room->CustomerTakeRoom(guest);
    RunFor(0.25);
    return guest;
  }
  // Frames until the room shows an order.
  void WaitForOrder(RestRoom* room) {
    // The limit of 600 frames turns an order that does not come into a failed test instead of an
    // endless loop.
    for (int i = 0; i < 600 && room->currentActiveOrder <= 0; ++i) Frames(1);
    // A fatal check leaves only this helper; the calling test goes on after it.
    ASSERT_GT(room->currentActiveOrder, 0);
  }
  void Deliver(RestRoom* room, int itemId) {
    // The item needs a free hand, so a test must not fill both before delivering.
    Give(itemId);
    room->OnSelect();
    Frames(3);
  }
};

TEST_F(RestRoomTest, CheckInPaysAtOnceAndStoresTheCheckOutPayment) {
  struct Case {
    bool doubleCoin;
    int checkIn;
    int checkout;
  };
  // At room level 2 the payments are 13 and 19, and the boost doubles both to 26 and 38.
  for (Case c : {Case{false, 13, 19}, Case{true, 26, 38}}) {
    SCOPED_TRACE(c.doubleCoin);
    levels->boosts.clear();
    if (c.doubleCoin) levels->boosts = {BoostType::DoubleCoin};
    SetItemLevel(kRoom, 2);
    RestRoom* room = AddRoom();
    StartLevel();
    // The session lives through both passes, so the second must not start with the coins of the
    // first.
    session->coinGain = 0;
    session->servedGain = 0;
    CustomerController* guest = CheckIn(room, Stay(0));
    EXPECT_EQ(session->coinGain, c.checkIn);
    EXPECT_EQ(session->servedGain, 1);  // the room the guest asked for
    EXPECT_EQ(room->state, RoomState::Occupied);
    EXPECT_EQ(log.Count(PellMessageType::OnCustomerCheckin), 1);
    // A stay without orders lasts about 3 seconds, so the guest has left by now and carries the
    // check-out payment.
    RunFor(3.2);
    EXPECT_EQ(guest->roomCheckoutReward, c.checkout);
    EXPECT_EQ(session->coinGain, c.checkIn);  // paid by the reception, later
    // The next pass builds its own room and guest with the same ids. With the old ones gone and
    // the log emptied, its check-in message is again the only one.
    Destroy(&room->gameObject());
    Destroy(&guest->gameObject());
    Frames(1);
    log.heard.clear();
  }
}

TEST_F(RestRoomTest, AnotherRoomThanAskedForCountsNoServedGuest) {
  RestRoom* room = AddRoom();
  StartLevel();
  session->servedGain = 0;
  // The guest asked for room 1202 and gets 1201.
  CheckIn(room, Stay(0, 1202));
  EXPECT_EQ(session->servedGain, 0);
}

TEST_F(RestRoomTest, OrderRewardIsTheItemsValueWhateverTheCoinBoost) {
  for (bool doubleCoin : {false, true}) {
    SCOPED_TRACE(doubleCoin);
    levels->boosts.clear();
    if (doubleCoin) levels->boosts = {BoostType::DoubleCoin};
    RestRoom* room = AddRoom();
    StartLevel();
    CustomerController* guest = CheckIn(room, Stay(1));
    WaitForOrder(room);
    // Check-in has already paid coins, so only the difference belongs to the order.
    const int before = session->coinGain;
    Deliver(room, kWater);
    EXPECT_EQ(session->coinGain - before, products->GetFoodReward(kWater));
    // GetFoodReward already contains the boost, 5 becoming 10. If the room doubled it again, this
    // would be 20.
    EXPECT_EQ(session->coinGain - before, doubleCoin ? 10 : 5);
    EXPECT_EQ(Held(0), 0);
    Destroy(&room->gameObject());
    Destroy(&guest->gameObject());
    Frames(1);
  }
}

TEST_F(RestRoomTest, AnOrderServedInItsGreenPhaseGivesALike) {
  struct Case {
    double servedAfter;
    int likes;
    bool happy;
  };
  // The green phase lasts 10 seconds here. Serving after 9 earns a like; serving after 12 falls in
  // the next phase, which earns none but still counts as served.
  for (Case c : {Case{9.0, 1, true}, Case{12.0, 0, false}}) {
    SCOPED_TRACE(c.servedAfter);
    RestRoom* room = AddRoom();
    StartLevel();
    CustomerController* guest = CheckIn(room, Stay(1));
    WaitForOrder(room);
    RunFor(c.servedAfter);
    const int likes = session->likeGain;
    Deliver(room, kWater);
    EXPECT_EQ(session->likeGain - likes, c.likes);
    EXPECT_EQ(room->currentActiveOrder, -1);
    EXPECT_TRUE(room->ordersRecord.at(0));
    RunFor(1.5);
    EXPECT_EQ(guest->isHappy, c.happy);
    EXPECT_EQ(session->noServeCount, 0);
    Destroy(&room->gameObject());
    Destroy(&guest->gameObject());
    Frames(1);
  }
}

TEST_F(RestRoomTest, HelpLengthensTheGreenPhaseAndAnExpiredOrderCountsUnserved) {
  // The helper adds 5 to the first phase only, 10 becoming 15, while 7 and 4 stay. The phases
  // therefore end 15, 22 and 26 seconds after the order shows.
  SetHelper(0, 5);
  RestRoom* room = AddRoom();
  StartLevel();
  CustomerController* guest = CheckIn(room, Stay(1));
  WaitForOrder(room);
  EXPECT_EQ(room->waitTimes, (std::array<float, 3>{15, 7, 4}));
  EXPECT_EQ(log.Count(PellMessageType::OnCustomerOrder), 0);
  RunFor(0.6);
  ASSERT_EQ(log.Count(PellMessageType::OnCustomerOrder), 1);  // half a second after it shows

  RoundClockController* clock = room->clock.Get();
  // With the 0.6 above this is 14.6 seconds, just inside the first phase. The later waits reach
  // 15.6 in the second phase, 22.6 in the third, and 26.6, when the order has run out.
  RunFor(14.0);
  EXPECT_EQ(clock->currentActiveClock, 0);
  EXPECT_TRUE(guest->isLike);
  RunFor(1.0);
  EXPECT_EQ(clock->currentActiveClock, 1);
  EXPECT_FALSE(guest->isLike);
  RunFor(7.0);
  EXPECT_EQ(clock->currentActiveClock, 2);
  EXPECT_EQ(Anim(guest), "Bored");
  EXPECT_EQ(session->noServeCount, 0);
  RunFor(4.0);
  EXPECT_EQ(session->noServeCount, 1);
  EXPECT_EQ(room->currentActiveOrder, -1);
  EXPECT_FALSE(guest->isHappy);
  EXPECT_EQ(Anim(guest), "Mad");
}

TEST_F(RestRoomTest, CandyRightAfterADeliveryDoesNotReopenTheServedOrder) {
  RestRoom* room = AddRoom();
  StartLevel();
  CheckIn(room, Stay(2));
  WaitForOrder(room);
  Frames(2);
  // Served from outside the room's own frame (as its pot place does), then candy
  // before the room's next frame.
  room->CompleteOrderWork();
  ApplyCandy();
  RunFor(2.5);
  EXPECT_EQ(room->currentActiveOrder, kWater);  // the second order, on time
  // Both orders are for water, so only the index shows that this is the second one and not the
  // first opened again.
  EXPECT_EQ(room->currentOrderIndex, 1);
  EXPECT_EQ(session->noServeCount, 0);
}

TEST_F(RestRoomTest, ALevelWithoutOrdersSkipsTheStaysOrdersUncounted) {
  // The guest is due two orders but there is nothing to order. Both are skipped, the stay still
  // ends, and neither counts as unserved.
  SetOrders({});
  RestRoom* room = AddRoom();
  StartLevel();
  CheckIn(room, Stay(2));
  RunFor(5.5);
  EXPECT_EQ(room->state, RoomState::Dirt);
  EXPECT_EQ(session->noServeCount, 0);
}

TEST_F(RestRoomTest, AGuestWithoutOrdersSleepsAndLeavesTheRoomDirty) {
  RestRoom* room = AddRoom();
  StartLevel();
  CustomerController* guest = CheckIn(room, Stay(0));
  EXPECT_EQ(room->currentCustomer.Get(), guest);
  EXPECT_FALSE(guest->characterAnimator->gameObject().activeSelf());  // inside
  EXPECT_EQ(Count("Effect"), 1);                                      // asleep
  // CheckIn has already used 0.25 seconds, so the total is 3.05 here and 3.35 after the next wait;
  // the guest leaves in between.
  RunFor(2.8);
  EXPECT_EQ(room->state, RoomState::Occupied);
  RunFor(0.3);
  EXPECT_EQ(room->state, RoomState::Dirt);
  EXPECT_TRUE(room->trash->activeSelf());
  EXPECT_TRUE(guest->characterAnimator->gameObject().activeSelf());
  EXPECT_EQ(guest->state, CustomerState::PreCheckOut);
  EXPECT_EQ(room->currentCustomer.Get(), nullptr);
}

// The parameters are the room's x position, whether it has a rest animation, and the rotation
// expected of the guest.
class GuestTurnTest : public RestRoomTest, public ::testing::WithParamInterface<std::tuple<float, bool, float>> {};

TEST_P(GuestTurnTest, AGuestInARoomLeftOfTheMiddleIsTurnedAround) {
  const auto [x, restAnim, rotation] = GetParam();
  RestRoom* room = AddRoom({x, 0, 0}, [restAnim](RestRoom& r) { r.hasRestAnim = restAnim; });
  StartLevel();
  CustomerController* guest = CheckIn(room, Stay(0));
  EXPECT_FLOAT_EQ(guest->transform().rotationY(), rotation);
}

// Only a room on the left without a rest animation turns its guest, by 180 degrees. The second
// case changes the side and the third the animation, and each leaves the rotation at 0.
INSTANTIATE_TEST_SUITE_P(Sides, GuestTurnTest,
                         ::testing::Values(std::tuple{-3.0f, false, 180.0f}, std::tuple{3.0f, false, 0.0f},
                                           std::tuple{-3.0f, true, 0.0f}));

TEST_F(RestRoomTest, AFreeRoomTakesOnlyTheGuestTheHighlightedLineOffers) {
  GameObject* f = Make("CustomerFactory");
  // Switched off while the component is added, so that the factory is in place when the object
  // becomes active.
  f->SetActive(false);
  auto* factory = f->AddComponent<CustomerFactory>();
  f->SetActive(true);
  RestRoom* room = AddRoom();
  StartLevel();
  CustomerController* guest = AddGuest(Stay(0));
  factory->waitingCustomers = {guest};
  factory->isRoomEffectActive = false;
  room->OnSelect();
  RunFor(0.3);
  EXPECT_EQ(room->state, RoomState::Idle);
  EXPECT_EQ(session->coinGain, 0);

  factory->isRoomEffectActive = true;
  // The guest, the line and the tap are the same as before, and only the flag differs. The room is
  // taken within the call, with no frames in between.
  room->OnSelect();
  EXPECT_EQ(room->state, RoomState::Occupied);
}

TEST_F(RestRoomTest, TapsOnABusyRoomOrWhilePausedDoNothing) {
  RestRoom* room = AddRoom();
  auto pending = [this] {
    int n = 0;
    for (auto& c : assistant->commands) n += c != nullptr;
    return n;
  };
  StartLevel();
  CheckIn(room, Stay(1));
  Give(kWater);
  room->OnSelect();  // no order shown yet
  EXPECT_EQ(pending(), 0);
  WaitForOrder(room);
  // The order is already showing, so the pause is the only reason left for the tap to be ignored.
  Send(PellMessageType::OnGamePause);
  room->OnSelect();
  EXPECT_EQ(pending(), 0);
  Send(PellMessageType::OnGamePlay);
  room->OnSelect();
  // One accepted tap queues two commands.
  EXPECT_EQ(pending(), 2);
}

TEST_F(RestRoomTest, DeliveringWithoutTheItemShowsItMissingAndTheOrderGoesOn) {
  RestRoom* room = AddRoom();
  StartLevel();
  CheckIn(room, Stay(1));
  WaitForOrder(room);
  room->OnSelect();
  Frames(3);
  EXPECT_EQ(MissingBubbles(kWater), 1);
  EXPECT_EQ(AssistantAnim(), "Fail");
  // The failed attempt leaves the order open and unrecorded, so it can still be served.
  EXPECT_EQ(room->currentActiveOrder, kWater);
  EXPECT_FALSE(room->ordersRecord.at(0));
}

TEST_F(RestRoomTest, CleaningTakesTheStationsTimeAndTheLinen) {
  // Raises the station and not the room, yet the room's workDuration drops from 4 to 3.
  SetItemLevel(kStation, 2);
  RestRoom* room = AddRoom();
  StartLevel();
  EXPECT_FLOAT_EQ(room->workDuration, 3.0f);
  room->MakeRoomDirty();
  room->OnSelect();
  Frames(3);
  EXPECT_EQ(MissingBubbles(kLinen), 1);  // no linen in hand
  // Nothing may be cleaned in this time, since the tap was refused.
  RunFor(1.0);
  EXPECT_EQ(room->state, RoomState::Dirt);

  Give(kLinen);
  room->OnSelect();
  Frames(3);
  // The linen is used up when cleaning starts, about 3 seconds before the room is Idle.
  EXPECT_EQ(Held(0), 0);
  EXPECT_EQ(AssistantAnim(), "Work");
  RunFor(2.8);
  EXPECT_EQ(room->state, RoomState::Dirt);
  RunFor(0.3);
  EXPECT_EQ(room->state, RoomState::Idle);
  EXPECT_FALSE(room->trash->activeSelf());
}

TEST_F(RestRoomTest, HighlightColourFollowsTheRoomsState) {
  // The first colour is for a free room, the second for a dirty one. The arrow shows only for the
  // free room.
  RestRoom* room = AddRoom({3, 0, 0}, [](RestRoom& r) { r.fxRoomColors = {Color(0, 1, 0), Color(1, 0, 0)}; });
  room->ShowFocusEffect(true);
  EXPECT_TRUE(room->fxRoom->activeSelf());
  EXPECT_TRUE(room->arrowEffect->activeSelf());
  EXPECT_EQ(room->focusColor, Color(0, 1, 0));
  room->MakeRoomDirty();
  room->ShowFocusEffect(true);
  EXPECT_FALSE(room->arrowEffect->activeSelf());
  EXPECT_EQ(room->focusColor, Color(1, 0, 0));
  room->ShowFocusEffect(false);
  EXPECT_FALSE(room->fxRoom->activeSelf());
}

TEST_F(RestRoomTest, UpgradeFlagOfARoomIsClearedWhenItsEffectPlays) {
  RestRoom* room = AddRoom();
  SetFlag(kRoom, 1);
  StartLevel();
  RunFor(0.2);
  // The flag outlasts the start of the level and is cleared with the effect, between 0.2 and 0.3
  // seconds in.
  EXPECT_EQ(Flag(kRoom), 1);
  RunFor(0.1);
  EXPECT_EQ(Flag(kRoom), 0);
  EXPECT_EQ(Count("Burst"), 1);
  (void)room;
}

}  // namespace
}  // namespace hotel::test
