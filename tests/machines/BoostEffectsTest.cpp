/*
 * Applies the magic and candy boosts to scenes of rooms, machines and guests, and checks who is
 * affected and who is left alone. Magic cleans dirty rooms and fills unlocked machines, while
 * candy restarts waits that have already run for a while. Both take an optional or given marker
 * template, whose copies are counted by name to show how many targets were hit.
 */
#include <gtest/gtest.h>

#include "machines/BoostEffects.h"
#include "machines/MachineWorld.h"
#include "machines/RestRoom.h"
#include "machines/WaterMachine.h"

namespace hotel::test {
namespace {

constexpr int kCooler = 1302, kWater = 1100;
constexpr int kStation = 1307, kLinen = 1150;

class BoostEffectsTest : public MachineWorld {
 protected:
  BoostEffectsTest() {
    AddItem(kWater);
    AddItem(kLinen);
    AddFactories();
    AddAssistant();
    library->Add("Hat", Json{{"name", "Hat"}});
    library->Add("Candy", Json{{"name", "Candy"}});
    AddMachineData(kStation, 1, {4});
    // The level is set before any machine wakes, because the lock is decided then: at level 4 an
    // unlock level of 1 is open and 9 is locked.
    SetLevel(4);
  }
  RestRoom* AddRoom(int id, Vec3 at) {
    AddRoomData(id, {10}, {15}, {10});
    return AddMachine<RestRoom>("Room" + std::to_string(id), id, at, [this](RestRoom& r) {
      r.cleanRoomId = kStation;
      r.cleanItemId = kLinen;
      r.trash = Make("Trash");
    });
  }
  WaterMachine* AddCooler(const std::string& name, int id, int unlock) {
    // The capacity of 2 matches the two slots built below, so a filled cooler has a stock of 2.
    AddMachineData(id, unlock, {30}, {2});
    return AddMachine<WaterMachine>(name, id, {1, 0, 0}, [this, name](WaterMachine& w) {
      w.itemId = kWater;
      w.spawnsPos = DisplayPlaces(name, 1, 2);
    });
  }
};

TEST_F(BoostEffectsTest, MagicCleansDirtyRoomsAndFinishesUnlockedMachinesOnly) {
  RestRoom* dirty = AddRoom(1201, {3, 0, 0});
  RestRoom* occupied = AddRoom(1202, {-3, 0, 0});
  RestRoom* free = AddRoom(1203, {5, 0, 0});
  WaterMachine* open = AddCooler("Open", kCooler, 1);
  // A separate id gives this cooler its own table row, and with it its own unlock level.
  WaterMachine* locked = AddCooler("Locked", kCooler + 20, 9);
  ASSERT_TRUE(open->isMachineUnlocked);
  ASSERT_FALSE(locked->isMachineUnlocked);
  StartLevel();
  dirty->MakeRoomDirty();
  occupied->state = RoomState::Occupied;

  ApplyMagic(library->Find("Hat"));
  EXPECT_EQ(dirty->state, RoomState::Idle);
  EXPECT_FALSE(dirty->trash->activeSelf());
  EXPECT_EQ(occupied->state, RoomState::Occupied);
  EXPECT_EQ(free->state, RoomState::Idle);
  EXPECT_EQ(open->StockCount(), 2);
  EXPECT_EQ(locked->StockCount(), 0);
  // One hat over the cleaned room, one over each unlocked machine.
  EXPECT_EQ(Count("Hat"), 2);
  RunFor(0.6);
  EXPECT_EQ(Count("Hat"), 0);
}

TEST_F(BoostEffectsTest, MagicWithoutAMarkerStillActs) {
  RestRoom* dirty = AddRoom(1201, {3, 0, 0});
  dirty->MakeRoomDirty();
  ApplyMagic();
  EXPECT_EQ(dirty->state, RoomState::Idle);
}

TEST_F(BoostEffectsTest, CandyRestartsOnlyWaitsOlderThanATenthOfASecond) {
  RestRoom* room = AddRoom(1201, {3, 0, 0});
  StartLevel();
  CustomerController* early = AddGuest({}, {-1, -2, 0});
  early->DoWait({10, 7, 4});
  // 12 s is past the first phase of 10 s and 2 s into the next one of 7 s.
  RunFor(12);  // into the yellow phase
  ASSERT_FALSE(early->isLike);
  CustomerController* late = AddGuest({}, {-2, -2, 0});
  late->DoWait({10, 7, 4});
  // A few frames give a wait above zero but within the 0.1 s that candy leaves alone.
  Frames(3);
  const float lateWait = late->timeEslapse;
  ASSERT_GT(lateWait, 0.0f);
  ASSERT_LE(lateWait, 0.1f);
  room->timeEslapse = 5;
  CustomerController* inside = AddGuest({}, {3, 0, 0});
  room->currentCustomer = inside;
  inside->isLike = false;

  ApplyCandy(library->Find("Candy"));
  EXPECT_FLOAT_EQ(early->timeEslapse, 0.0f);
  EXPECT_TRUE(early->isLike);
  EXPECT_EQ(Anim(early), "Idle");
  EXPECT_FLOAT_EQ(late->timeEslapse, lateWait);
  EXPECT_FLOAT_EQ(room->timeEslapse, 0.0f);
  EXPECT_TRUE(inside->isLike);
  // One candy belongs to the early guest and one to the room's guest; the late guest gets none.
  EXPECT_EQ(Count("Candy"), 2);

  // The early guest's patience now runs from its start again.
  RunFor(9.5);
  // Without the restart the wait would stand at more than 12 + 9.5 = 21.5 s, beyond the whole 10 +
  // 7 + 4 = 21 s. Counted from zero it is still inside the first phase.
  EXPECT_TRUE(early->IsWaiting());
  EXPECT_TRUE(early->isLike);
}

}  // namespace
}  // namespace hotel::test
