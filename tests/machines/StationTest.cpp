/*
 * Covers the stations around the rooms: a cupboard that hands out linen, places where flower pots
 * stand and wilt, a station that passes supplies on, and a tap point that runs bound actions. The
 * pot place works together with a room: a fresh pot on it serves the room's open flower order,
 * whether the pot or the order came first. In both kinds of flower place, state is 0 while no pot
 * stands there. Most tests start the level before tapping and then check the hands, the pot, the
 * queued commands or a counter.
 */
#include <gtest/gtest.h>

#include "machines/CleanRoom.h"
#include "machines/FlowerPotRoom.h"
#include "machines/FlowerPotSpawn.h"
#include "machines/MachineContracts.h"
#include "machines/MachineWorld.h"
#include "machines/RestRoom.h"
#include "machines/SouvenirRefillMachine.h"
#include "machines/VirtualMachine.h"

namespace hotel::test {
namespace {

constexpr int kLinenCupboard = 1307, kLinen = 1150;
constexpr int kRoom = 1201;
constexpr int kShelf = 1310, kPotPlace = 1311, kFresh = 1160, kRotten = 1161;
constexpr int kRefill = 1312, kSupply = 1170;
constexpr int kSpot = 1313;

class StationTest : public MachineWorld {
 protected:
  StationTest() {
    AddIngredient(kFresh, 8);
    AddItem(kLinen);
    AddItem(kFresh, {kFresh}, false);
    AddItem(kRotten, {}, false);
    AddItem(kSupply);
    // A plain item that serves only to fill a hand.
    AddItem(1100);
    AddFactories();
    AddAssistant();
    SetLevel(5);
  }
  void Tap(MachineBase* m) {
    m->OnSelect();
    Frames(3);
  }
  int Pending() const {
    int n = 0;
    for (auto& c : assistant->commands) n += c != nullptr;
    return n;
  }
  RestRoom* AddRoom() {
    // The room takes its cleaning time from this station, so the data is added before the room.
    AddMachineData(kLinenCupboard, 1, {4});
    AddRoomData(kRoom, {10}, {15}, {10});
    return AddMachine<RestRoom>("Room", kRoom, {3, 0, 0}, [this](RestRoom& r) {
      r.cleanRoomId = kLinenCupboard;
      r.cleanItemId = kLinen;
      r.clock = AddClock("RoomClock");
    });
  }
  FlowerPotRoom* AddPotPlace(RestRoom* room) {
    // The 9 seconds differ on purpose from the place's own 2, so that a test can tell which of
    // them is used.
    AddMachineData(kPotPlace, 1, {9});
    return AddMachine<FlowerPotRoom>("PotPlace", kPotPlace, {3.5f, 0.5f, 0}, [this, room](FlowerPotRoom& p) {
      p.freshItemId = kFresh;
      p.rottenItemId = kRotten;
      p.room = room;
      p.spawnPos = Make("PotSpot");
    });
  }
  // Gives 0 for an empty place, so tests need not check the pointer first.
  static int PotOn(FlowerPotRoom* p) { return p->activeFood ? p->activeFood->FoodId() : 0; }
};

TEST_F(StationTest, CleaningStationHandsOutLinenEvenWhilePaused) {
  AddMachineData(kLinenCupboard, 1, {4});
  auto* cupboard =
      AddMachine<CleanRoom>("Cupboard", kLinenCupboard, {1, 0, 0}, [](CleanRoom& c) { c.itemId = kLinen; });
  StartLevel();
  Send(PellMessageType::OnGamePause);
  Tap(cupboard);
  EXPECT_EQ(Held(0), kLinen);
  EXPECT_TRUE(cupboard->isWorkDone);
  EXPECT_EQ(log.Count(PellMessageType::OnDoneLegitAction), 1);
  // Linen is in one hand already, and this fills the other.
  Give(1100);
  Tap(cupboard);  // both hands full
  EXPECT_EQ(Bubbles("FullHandBubble"), 1);
  Send(PellMessageType::OnGameEnd);
  // Called without frames, so that a command queued by mistake would still be there to count.
  cupboard->OnSelect();
  EXPECT_EQ(Pending(), 0);
}

TEST_F(StationTest, PotPlaceServesTheFlowerOrderAndWilts) {
  RestRoom* room = AddRoom();
  FlowerPotRoom* place = AddPotPlace(room);
  StartLevel();
  EXPECT_FLOAT_EQ(place->workDuration, 2.0f);  // its own time, not the table's
  // The fields are set by hand in place of a check-in, so no guest is involved. ordersRecord needs
  // an entry for index 0, the order about to be served.
  room->state = RoomState::Occupied;
  room->ordersRecord = {false};
  room->currentOrderIndex = 0;
  room->waitTimes = {10, 7, 4};
  room->currentActiveOrder = kFresh;

  // Flowers handed to the room go onto its pot place.
  Give(kFresh);
  // The tap goes to the room and not to the pot place, yet the pot ends up on the place.
  Tap(room);
  EXPECT_EQ(Held(0), 0);
  EXPECT_EQ(PotOn(place), kFresh);
  EXPECT_EQ(room->currentActiveOrder, -1);
  EXPECT_TRUE(room->ordersRecord[0]);
  // Only the value of the flowers, 8, as no check-in was paid.
  EXPECT_EQ(session->coinGain, 8);
  EXPECT_EQ(log.Count(PellMessageType::OnTryDeliverNonThrowable), 1);
  EXPECT_TRUE(place->workClock->IsActive());

  // The pot wilts after 2 seconds: still fresh at 1.8, rotten at 2.1.
  RunFor(1.8);
  EXPECT_EQ(PotOn(place), kFresh);
  RunFor(0.3);
  EXPECT_EQ(PotOn(place), kRotten);
  EXPECT_FALSE(place->workClock->IsActive());

  // The rotten pot is taken away; an empty place then takes a fresh one.
  Tap(place);
  EXPECT_EQ(Held(0), kRotten);
  EXPECT_EQ(place->state, 0);
}

TEST_F(StationTest, AFreshPotAlreadyThereServesAnOrderWhenItIsAnnounced) {
  RestRoom* room = AddRoom();
  FlowerPotRoom* place = AddPotPlace(room);
  StartLevel();
  Give(kFresh);
  Tap(place);
  ASSERT_EQ(PotOn(place), kFresh);
  room->ordersRecord = {false};
  room->currentActiveOrder = kFresh;
  // The room's order was set by hand, so its message is sent by hand too. The place reacts to it
  // within the call and serves the order with the pot that is already there.
  bus->SendMessage(Message(PellMessageType::OnCustomerOrder, {std::any(std::vector<int>{kFresh})}));
  EXPECT_EQ(room->currentActiveOrder, -1);
  EXPECT_TRUE(room->ordersRecord[0]);
}

TEST_F(StationTest, PotPlaceRefusalsAndTheMagicRefresh) {
  RestRoom* room = AddRoom();
  FlowerPotRoom* place = AddPotPlace(room);
  StartLevel();
  EXPECT_FALSE(place->CanCharacterInteract(0));
  Tap(place);  // nothing to put down
  // The same bubble stands for full hands elsewhere; here the place is empty and so are the hands.
  EXPECT_EQ(Bubbles("FullHandBubble"), 1);
  RunFor(1.1);
  Give(kFresh);
  Tap(place);
  // The pot has stood for 1.1 seconds at the next tap and is still fresh. The 1.1 seconds after
  // that tap bring it to 2.2, past the 2 it lasts.
  RunFor(1.1);
  Give(kFresh);
  Tap(place);  // the pot is still fresh
  EXPECT_EQ(Bubbles("BusyBubble"), 1);
  RunFor(1.1);
  ASSERT_EQ(PotOn(place), kRotten);
  // The boost makes the rotten pot fresh again where it stands and restarts the full wilting time.
  place->CompleteWork();
  EXPECT_EQ(PotOn(place), kFresh);
  EXPECT_FLOAT_EQ(place->timeRemain, place->workDuration);
}

TEST_F(StationTest, ShelfPlacesOpenWithTheShelfsCount) {
  // The first level opens 2 places: indexes 0 and 1 are below that count and open with a fresh
  // pot, while index 2 stays locked and empty.
  AddMachineData(kShelf, 1, {1, 1}, {2, 3});
  std::vector<FlowerPotSpawn*> places;
  for (int i = 0; i < 3; ++i)
    places.push_back(
        AddMachine<FlowerPotSpawn>("Shelf" + std::to_string(i), kShelf, {float(i), 2, 0}, [i](FlowerPotSpawn& s) {
          s.index = i;
          s.freshItemId = kFresh;
          s.rottenItemId = kRotten;
        }));
  EXPECT_TRUE(places[0]->isMachineUnlocked);
  EXPECT_TRUE(places[1]->isMachineUnlocked);
  EXPECT_FALSE(places[2]->isMachineUnlocked);
  EXPECT_TRUE(LockedLook(places[2]));
  ASSERT_TRUE(places[0]->activeFood);
  EXPECT_EQ(places[0]->activeFood->FoodId(), kFresh);
  EXPECT_FALSE(places[2]->activeFood);
}

TEST_F(StationTest, ARottenPotPutBackOnTheShelfStaysRotten) {
  AddMachineData(kShelf, 1, {1}, {1});
  auto* place = AddMachine<FlowerPotSpawn>("Shelf", kShelf, {0, 2, 0}, [](FlowerPotSpawn& s) {
    s.freshItemId = kFresh;
    s.rottenItemId = kRotten;
  });
  StartLevel();
  Tap(place);
  EXPECT_EQ(Held(0), kFresh);
  EXPECT_EQ(place->state, 0);
  assistant->RemoveItem(kFresh);
  // The place must keep the pot it is given, not refill itself with a fresh one as it had at the
  // start.
  Give(kRotten);
  Tap(place);
  EXPECT_EQ(place->state, 1);
  EXPECT_EQ(place->activeFood->FoodId(), kRotten);
  EXPECT_EQ(Held(0), 0);
}

// Stands in for a shop stall and counts the refills it gets. Its ItemId matches the item the
// station accepts.
struct Stall : Component, IRefillMachine {
  int refills = 0;
  void Refill() override { ++refills; }
  int ItemId() const override { return kSupply; }
};

TEST_F(StationTest, RefillStationPassesSuppliesOn) {
  auto* stall = Make("Stall")->AddComponent<Stall>();
  auto* station = AddMachine<SouvenirRefillMachine>("Refill", kRefill, {1, 0, 0}, [stall](SouvenirRefillMachine& r) {
    r.refillMachine = stall;
    r.itemId = kSupply;
  });
  StartLevel();
  Give(kSupply);
  Tap(station);
  EXPECT_EQ(stall->refills, 1);
  EXPECT_EQ(Held(0), 0);
  Tap(station);  // nothing to drop
  EXPECT_EQ(stall->refills, 1);
  station->CompleteWork();  // the magic boost refills without supplies
  EXPECT_EQ(stall->refills, 2);
}

TEST_F(StationTest, TapPointRunsItsActionAtOnceWhenTheAssistantStandsThere) {
  int runs = 0;
  auto* spot = AddMachine<VirtualMachine>("Spot", kSpot, {1, 0, 0},
                                          [&runs](VirtualMachine& v) { v.onWork.Add([&runs] { ++runs; }); });
  spot->OnSelect();
  EXPECT_EQ(runs, 0);  // not in play
  StartLevel();
  spot->OnSelect();
  EXPECT_EQ(runs, 0);
  // The assistant is elsewhere, so the tap queues two commands and the action runs during the next
  // frames.
  EXPECT_EQ(Pending(), 2);
  Frames(3);
  EXPECT_EQ(runs, 1);
  assistant->transform().SetPosition(spot->TargetPosition());
  // Now the assistant stands on the spot: the action runs inside the call and nothing is queued.
  spot->OnSelect();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Pending(), 0);
}

TEST_F(StationTest, TapPointRunsTheActionsBoundInTheScene) {
  int runs = 0;
  // The tap point finds this handler by name, so action.method has to match it exactly.
  UiActions::Global().Register("StationTest.Count",
                               [&runs](GameObject&, const std::string& arg) { runs += std::stoi(arg); });
  auto* spot = AddMachine<VirtualMachine>("Spot", kSpot, {1, 0, 0}, [](VirtualMachine& v) {
    UiAction action;
    action.method = "StationTest.Count";
    action.argument = "3";
    v.workEvent = {action};
  });
  StartLevel();
  spot->Work();
  // One run with the argument "3", not three runs.
  EXPECT_EQ(runs, 3);
  EXPECT_TRUE(spot->isWorkDone);
  // The table is global and outlives the test, while the first handler refers to the local runs.
  // The empty one replaces it before that variable is gone.
  UiActions::Global().Register("StationTest.Count", [](GameObject&, const std::string&) {});
}

}  // namespace
}  // namespace hotel::test
