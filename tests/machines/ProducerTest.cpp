/*
 * Drives the machines that make, convert and stock items through a simulated level. A test adds
 * machine data and then the machine built from it, starts the level, taps and advances time, and
 * then reads the assistant's hands, the stock, the refusal bubbles and the message log. Work times
 * and stock sizes are given per upgrade level, and time is advanced to just short of or just past
 * the end of a work to pin down when it ends. The cooker tests share a second fixture that adds a
 * counter, which hands out what its machine has in stock.
 */
#include <gtest/gtest.h>

#include "machines/AutoCooker.h"
#include "machines/BoostEffects.h"
#include "machines/CheeseMachine.h"
#include "machines/KebabMachine.h"
#include "machines/MachineWorld.h"
#include "machines/TakeAwayMachine.h"
#include "machines/ToppingMachine.h"
#include "machines/WaterMachine.h"
#include "machines/WaterManualMachine.h"

namespace hotel::test {
namespace {

constexpr int kGrill = 1303, kKebab = 1110;
constexpr int kCooler = 1302, kWater = 1100;
constexpr int kPot = 1304, kCoffee = 1120;
constexpr int kCounter = 1305;
constexpr int kSauce = 1306, kWrap = 1131;
constexpr int kCooker = 1308, kDough = 1140, kBread = 1141;
constexpr int kCheese = 1309;

class ProducerTest : public MachineWorld {
 protected:
  ProducerTest() {
    // 3 and 4 are the inputs of the cheese machine, 30 and 40 the products at the same positions
    // in its lists.
    for (int id : {kKebab, kWater, kCoffee, kWrap, kDough, kBread, 3, 4, 30, 40}) AddItem(id);
    AddFactories();
    AddAssistant();
    SetLevel(10);
  }
  int Pending() const {
    int n = 0;
    // Empty entries are skipped, so a tap that queued nothing gives 0.
    for (auto& c : assistant->commands) n += c != nullptr;
    return n;
  }
  // A tap and the frames in which the assistant starts the task.
  void Tap(MachineBase* m) {
    m->OnSelect();
    // The assistant acts on its queued commands during frames, so hands, bubbles and machine state
    // are not worth checking right after OnSelect.
    Frames(3);
  }
  KebabMachine* AddGrill() {
    AddMachineData(kGrill, 3, {2});
    return AddMachine<KebabMachine>("Grill", kGrill, {2, 0, 0}, [this](KebabMachine& k) {
      k.itemId = kKebab;
      k.smoke = Make("GrillSmoke");
    });
  }
  // The counter is given only the object of the machine it serves, so that machine has to exist
  // first. Its product is not set here; the counter gets it from there.
  TakeAwayMachine* AddCounter(MachineBase* production) {
    return AddMachine<TakeAwayMachine>("Counter", kCounter, {-2, 1, 0}, [production](TakeAwayMachine& t) {
      t.productionObject = &production->gameObject();
    });
  }
};

TEST_F(ProducerTest, GrillMakesItsItemInTheWorkTime) {
  KebabMachine* grill = AddGrill();
  StartLevel();
  Tap(grill);
  EXPECT_EQ(grill->state, MachineStates::Working);
  EXPECT_FALSE(grill->isWorkDone);
  EXPECT_TRUE(grill->smoke->activeSelf());
  EXPECT_EQ(AssistantAnim(), "Work");
  // The work takes 2 seconds: after 1.8 the hand is still empty, and 0.3 more takes the total past
  // the end.
  RunFor(1.8);
  EXPECT_EQ(Held(0), 0);
  RunFor(0.3);
  EXPECT_EQ(Held(0), kKebab);
  EXPECT_EQ(grill->state, MachineStates::Completed);
  EXPECT_TRUE(grill->isWorkDone);
  EXPECT_FALSE(grill->smoke->activeSelf());
  EXPECT_EQ(log.Count(PellMessageType::OnDoneLegitAction), 2);  // at the start, and with the kebab
}

TEST_F(ProducerTest, GrillWithBothHandsFullRefusesAndNeverStarts) {
  KebabMachine* grill = AddGrill();
  StartLevel();
  Give(kWater);
  Give(kWater);
  Tap(grill);
  EXPECT_EQ(Bubbles("FullHandBubble"), 1);
  EXPECT_EQ(AssistantAnim(), "Fail");
  EXPECT_EQ(sounds.back(), "error");
  // The refusal occupies the assistant for a while too: isWorkDone is false now and true again
  // after the waits below, though no work ran.
  EXPECT_FALSE(grill->isWorkDone);
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    // Checked on each frame, because a timer that started and ran out in between would escape a
    // single check at the end.
    ASSERT_EQ(grill->timeRemain, 0);
  }
  RunFor(0.5);
  EXPECT_TRUE(grill->isWorkDone);
  EXPECT_EQ(grill->state, MachineStates::Standby);
  EXPECT_EQ(log.Count(PellMessageType::OnDoneLegitAction), 0);
}

TEST_F(ProducerTest, MagicEndsAGrillWorkOnTheNextFrame) {
  KebabMachine* grill = AddGrill();
  StartLevel();
  Tap(grill);
  RunFor(0.5);
  ASSERT_GT(grill->timeRemain, 0);
  // Only about half a second of the 2 has passed, so two frames could not finish the work without
  // the boost.
  ApplyMagic();
  Frames(2);
  EXPECT_EQ(Held(0), kKebab);
  EXPECT_TRUE(grill->isWorkDone);
}

TEST_F(ProducerTest, CheeseMachineConvertsTheInputFoundInTheLastHand) {
  AddMachineData(kCheese, 1, {1});
  auto* cheese = AddMachine<CheeseMachine>("Cheese", kCheese, {1, 0, 0}, [](CheeseMachine& c) {
    c.conditionItemId = {3, 4};
    c.itemId = {30, 40};
  });
  Frames(1);  // it subscribes when it starts
  StartLevel();
  Give(4);
  Give(3);
  Tap(cheese);
  // currentIndex is a position in conditionItemId. The 3 in hand 1 is at position 0 and becomes
  // itemId[0], which is 30. Had the 4 in hand 0 been picked, the index would be 1 and the product
  // 40.
  EXPECT_EQ(cheese->currentIndex, 0);
  RunFor(1.2);
  // The product replaces the input in the same hand, and the other hand keeps its item.
  EXPECT_EQ(Held(0), 4);
  EXPECT_EQ(Held(1), 30);
}

TEST_F(ProducerTest, CheeseMachineWithoutAnInputShowsTheFirstOneMissing) {
  AddMachineData(kCheese, 1, {1});
  auto* cheese = AddMachine<CheeseMachine>("Cheese", kCheese, {1, 0, 0}, [](CheeseMachine& c) {
    c.conditionItemId = {3, 4};
    c.itemId = {30, 40};
  });
  Frames(1);
  StartLevel();
  Give(kWater);
  Tap(cheese);
  // Water matches neither input, and the bubble shows 3, the first in the list, not 4.
  EXPECT_EQ(MissingBubbles(3), 1);
  // Longer than the 1 second work, so a conversion started by mistake would show in the hands.
  RunFor(1.2);
  EXPECT_EQ(Held(0), kWater);
  EXPECT_EQ(Held(1), 0);
}

TEST_F(ProducerTest, ToppingMachineTurnsItsInputAndMagicLeavesATenthOfASecond) {
  AddMachineData(kSauce, 1, {2});
  auto* sauce = AddMachine<ToppingMachine>("Sauce", kSauce, {1, 0, 0}, [](ToppingMachine& t) {
    t.conditionItemId = kKebab;
    t.itemId = kWrap;
  });
  Frames(1);
  StartLevel();
  Give(kKebab);
  Tap(sauce);
  RunFor(0.5);
  // About 1.5 of the 2 seconds are left here. The call cuts them to 0.1 instead of finishing at
  // once, so the item changes during the frames that follow.
  sauce->CompleteWork();
  EXPECT_FLOAT_EQ(sauce->timeRemain, 0.1f);
  RunFor(0.2);
  EXPECT_EQ(Held(0), kWrap);
}

TEST_F(ProducerTest, WaterCoolerRestocksAFullBatchAfterEveryTake) {
  AddMachineData(kCooler, 1, {2}, {3});
  auto* cooler = AddMachine<WaterMachine>("Cooler", kCooler, {1, 0, 0}, [this](WaterMachine& w) {
    w.itemId = kWater;
    w.spawnsPos = DisplayPlaces("Cooler", 1, 3);
    w.smoke = Make("CoolerSmoke");
  });
  EXPECT_EQ(cooler->maxFood, 3);
  StartLevel();
  // No tap was needed: the cooler starts its first batch with the level.
  EXPECT_EQ(cooler->state, MachineStates::Working);
  EXPECT_EQ(cooler->StockCount(), 0);
  RunFor(2.1);
  ASSERT_EQ(cooler->StockCount(), 3);
  GameObject* place = cooler->currentSpawnPos.Get();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(place->GetChild(static_cast<std::size_t>(i))->childCount(), 1u) << "slot " << i;
  // One message covers the whole batch of three, not one per item.
  EXPECT_EQ(log.Count(PellMessageType::OnDataChange), 1);

  Tap(cooler);
  EXPECT_EQ(Held(0), kWater);
  EXPECT_EQ(cooler->StockCount(), 2);
  // Taking one item starts a new work of the full 2 seconds, so the stock is still 2 after 1.8 and
  // back at 3 after 2.1. The assistant is free meanwhile.
  EXPECT_EQ(cooler->state, MachineStates::Working);
  EXPECT_TRUE(cooler->isWorkDone);
  RunFor(1.8);
  EXPECT_EQ(cooler->StockCount(), 2);
  RunFor(0.3);
  EXPECT_EQ(cooler->StockCount(), 3);
}

TEST_F(ProducerTest, WaterCoolerRefusalsTellFullHandsFromAnEmptyStock) {
  AddMachineData(kCooler, 1, {2}, {1});
  auto* cooler = AddMachine<WaterMachine>("Cooler", kCooler, {1, 0, 0}, [this](WaterMachine& w) {
    w.itemId = kWater;
    w.spawnsPos = DisplayPlaces("Cooler", 1, 1);
  });
  StartLevel();
  Tap(cooler);
  EXPECT_EQ(Bubbles("BusyBubble"), 1);  // nothing made yet
  // By now the one item is ready, so the next refusal can come only from the full hands.
  RunFor(2.5);
  Give(kKebab);
  Give(kKebab);
  Tap(cooler);
  EXPECT_EQ(Bubbles("FullHandBubble"), 1);
  EXPECT_EQ(cooler->StockCount(), 1);
}

TEST_F(ProducerTest, WaterCoolerCountsOnlyWhilePlaying) {
  AddMachineData(kCooler, 1, {2}, {1});
  auto* cooler = AddMachine<WaterMachine>("Cooler", kCooler, {1, 0, 0}, [this](WaterMachine& w) {
    w.itemId = kWater;
    w.spawnsPos = DisplayPlaces("Cooler", 1, 1);
  });
  StartLevel();
  RunFor(1.0);
  Send(PellMessageType::OnGamePause);
  // One of the 2 seconds had passed before the pause. These 5 must not count, and 1.1 after play
  // resumes completes the work.
  RunFor(5.0);
  EXPECT_EQ(cooler->StockCount(), 0);
  Send(PellMessageType::OnGamePlay);
  RunFor(1.1);
  EXPECT_EQ(cooler->StockCount(), 1);
}

class CookerTest : public ProducerTest {
 protected:
  CookerTest() {
    AddMachineData(kCooker, 1, {1}, {2});
    cooker = AddMachine<AutoCooker>("Cooker", kCooker, {1, 0, 0}, [this](AutoCooker& c) {
      c.itemId = kBread;
      c.conditionItemId = kDough;
      c.spawnsPos = DisplayPlaces("Cooker", 1, 2);
    });
    counter = AddCounter(cooker);
    // This has to come before StartLevel, so that each test begins with a cooker that is ready for
    // dough.
    Frames(1);  // the cooker sets itself up when it starts
    StartLevel();
  }
  AutoCooker* cooker = nullptr;
  TakeAwayMachine* counter = nullptr;
};

TEST_F(CookerTest, CooksByItselfAndTakesNoInputWhileStocked) {
  Give(kDough);
  Tap(cooker);
  EXPECT_EQ(Held(0), 0);
  EXPECT_EQ(cooker->state, MachineStates::Working);
  EXPECT_TRUE(cooker->isWorkDone);  // the assistant does not wait
  RunFor(1.1);
  EXPECT_EQ(cooker->StockCount(), 2);

  Give(kDough);
  EXPECT_FALSE(cooker->CanStartCooking(0));
  Tap(cooker);
  // The bubble shows dough although hand 0 holds it: a stocked cooker refuses with the same bubble
  // as one that lacks its input.
  EXPECT_EQ(MissingBubbles(kDough), 1);
  EXPECT_EQ(Held(0), kDough);

  Tap(counter);
  // Dough still fills hand 0, so the bread goes to hand 1.
  EXPECT_EQ(Held(1), kBread);
  assistant->RemoveItem(kBread);
  // Longer than one work of 1 second. Had the first take started a new batch, the second take
  // would not bring the stock to 0.
  RunFor(1.1);
  Tap(counter);
  EXPECT_EQ(Held(1), kBread);
  EXPECT_EQ(cooker->StockCount(), 0);
  assistant->RemoveItem(kBread);
  RunFor(1.1);

  // Dough is accepted again only now that the last bread is gone.
  EXPECT_TRUE(cooker->CanStartCooking(0));
  Tap(cooker);
  EXPECT_EQ(Held(0), 0);
  EXPECT_EQ(cooker->state, MachineStates::Working);
}

TEST_F(CookerTest, CounterShowsTheMissingProductOrFullHands) {
  Tap(counter);
  EXPECT_EQ(MissingBubbles(kBread), 1);
  RunFor(1.1);
  cooker->CompleteWork();  // the magic boost fills an idle cooker
  EXPECT_EQ(cooker->StockCount(), 2);
  Give(kWater);
  Give(kWater);
  Tap(counter);
  EXPECT_EQ(Bubbles("FullHandBubble"), 1);
  EXPECT_EQ(cooker->StockCount(), 2);
}

TEST_F(CookerTest, CounterFollowsItsMachinesLock) {
  SetLevel(1);
  // Changes the entry the fixture added last, the cooker's. It must happen before the next machine
  // is built, as that one is locked by it: level 1 is below 5.
  hotels->machinesData.back().unlock = 5;
  auto* locked = AddMachine<AutoCooker>("LockedCooker", kCooker, {4, 0, 0},
                                        [this](AutoCooker& c) { c.spawnsPos = DisplayPlaces("LockedCooker", 1, 2); });
  auto* lockedCounter = AddCounter(locked);
  Frames(1);
  StartLevel();
  ASSERT_FALSE(locked->isMachineUnlocked);
  // Called without the frames of Tap, so that a queued command could not be used up before it is
  // counted.
  lockedCounter->OnSelect();
  EXPECT_EQ(Pending(), 0);
}

TEST_F(ProducerTest, ManualPotAddsOneItemPerWorkUpToItsStock) {
  AddMachineData(kPot, 1, {1}, {2});
  auto* pot = AddMachine<WaterManualMachine>("Pot", kPot, {1, 0, 0}, [this](WaterManualMachine& p) {
    p.itemId = kCoffee;
    p.spawnsPos = DisplayPlaces("Pot", 1, 2);
  });
  auto* counter = AddCounter(pot);
  StartLevel();
  for (int i = 1; i <= 2; ++i) {
    Tap(pot);
    // Unlike at the cooker, the assistant is held here until the work ends.
    EXPECT_FALSE(pot->isWorkDone);
    RunFor(1.1);
    EXPECT_EQ(pot->StockCount(), i);
    EXPECT_TRUE(pot->isWorkDone);
  }
  EXPECT_FALSE(pot->IsNotMaxFood(0));
  Tap(pot);
  EXPECT_EQ(Bubbles("BusyBubble"), 1);
  RunFor(0.6);
  EXPECT_EQ(pot->StockCount(), 2);

  // The counter hands out the newest cup first.
  Food* newest = pot->activeFoods.back().Get();
  // The pointer was taken before this tap, since the cup leaves activeFoods with it. Comparing
  // pointers proves it is that very cup and not another with the same id.
  Tap(counter);
  EXPECT_EQ(assistant->handItems[0].Get(), newest);
  EXPECT_EQ(pot->StockCount(), 1);
}

TEST_F(ProducerTest, ManualPotWithoutOneAtATimeFillsItsStockInOneWork) {
  AddMachineData(kPot, 1, {1}, {3});
  auto* pot = AddMachine<WaterManualMachine>("Pot", kPot, {1, 0, 0}, [this](WaterManualMachine& p) {
    p.itemId = kCoffee;
    // With this off, one work of 1 second makes all 3 items instead of 1.
    p.oneItemAtATime = false;
    p.spawnsPos = DisplayPlaces("Pot", 1, 3);
  });
  StartLevel();
  Tap(pot);
  RunFor(1.1);
  EXPECT_EQ(pot->StockCount(), 3);
}

TEST_F(ProducerTest, StockDisplayFollowsTheUpgradeLevel) {
  AddMachineData(kCooler, 1, {3, 2.5f}, {1, 2});
  // Set before the machine is added, as the checks follow with no level started. Level 2 picks the
  // second entries: 2.5 seconds, a stock of 2 and the display at index 1, with the other display
  // hidden.
  SetItemLevel(kCooler, 2);
  auto* cooler = AddMachine<WaterMachine>("Cooler", kCooler, {1, 0, 0}, [this](WaterMachine& w) {
    w.itemId = kWater;
    w.spawnsPos = DisplayPlaces("Cooler", 2, 2);
  });
  EXPECT_EQ(cooler->maxFood, 2);
  EXPECT_FLOAT_EQ(cooler->workDurationBase, 2.5f);
  EXPECT_EQ(cooler->currentSpawnPos.Get(), cooler->spawnsPos[1].Get());
  EXPECT_FALSE(cooler->spawnsPos[0]->activeSelf());
  EXPECT_TRUE(cooler->spawnsPos[1]->activeSelf());
}

}  // namespace
}  // namespace hotel::test
