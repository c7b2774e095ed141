/*
 * Checks how the gate in front of the reception lets guests through: it opens for a limited time
 * after the assistant works on it, charges each guest once and sends them on to the check-in line.
 * The fixture places the gate and the factory and starts the level; tests then open the gate with
 * Work, send guests with Arrive and follow them by game time. A second, bare fixture lets its test
 * change prices and levels before the gate and level are set up.
 */
#include <gtest/gtest.h>

#include "machines/queue/QueueWorld.h"

namespace hotel::test {
namespace {

class WelcomeGateTest : public QueueWorld {
 protected:
  WelcomeGateTest() {
    // Twenty seconds of open time is meant to outlast a guest's walk to the head, so a gate opened
    // first is still open on arrival.
    gate = AddGate({-4, 0, 0}, {20, 20, 20});
    AddFactory();
    StartLevel();
  }
  CustomerController* Arrive(Vec3 from) {
    CustomerData data;
    // Marks the guest as having one stop to make before check-in; passing the gate raises
    // preCheckInCompleted to 1.
    data.preCheckIn = 1;
    CustomerController* g = AddWalker(from, data);
    gate->TakeCustomer(g);
    return g;
  }
  std::string GateAnim() const { return gate->gate->CurrentStateName(); }
  WelcomeGate* gate = nullptr;
};

TEST_F(WelcomeGateTest, TappedWithNobodyThereTheGateStillOpensForItsOpenTime) {
  EXPECT_FLOAT_EQ(gate->timeLeft, 0);
  EXPECT_FLOAT_EQ(gate->timeActiveMax, 20);
  EXPECT_EQ(GateAnim(), "Idle");
  Tap(gate);
  EXPECT_EQ(AssistantAnim(), "Work");
  EXPECT_FALSE(gate->IsOpen());
  RunFor(gate->workDuration + 0.1);
  EXPECT_TRUE(gate->IsOpen());
  EXPECT_EQ(GateAnim(), "Work");
  EXPECT_TRUE(gate->isWorkDone);
  // The tolerance covers the tenth of a second run past the end of the work.
  EXPECT_NEAR(gate->timeLeft, 20, 0.2);
}

TEST_F(WelcomeGateTest, AnOpenGateLetsEveryGuestThroughAsItReachesTheHeadEachPayingOnce) {
  Work(gate);
  ASSERT_TRUE(gate->IsOpen());
  std::vector<CustomerController*> guests;
  // The guests start one unit apart, at x = -8, -9 and -10, so they reach the head one after
  // another.
  for (int i = 0; i < 3; ++i) guests.push_back(Arrive({-8.0f - i, -3, 0}));
  ASSERT_TRUE(RunUntil([&] {
    return std::all_of(guests.begin(), guests.end(), [&](CustomerController* g) { return InCheckInLine(g); });
  }));
  EXPECT_EQ(session->coinGain, 3 * 3);
  for (CustomerController* g : guests) {
    EXPECT_EQ(g->preCheckInCompleted, 1);
    EXPECT_EQ(g->state, CustomerState::PreCheckIn);
  }
  EXPECT_TRUE(gate->queueCustomers.empty());
  EXPECT_TRUE(gate->waitingCustomers.empty());
  EXPECT_EQ(OrderMessages(), 0);  // nobody had to ask
  // Waits on after the guests have passed to show that none of them is charged a second time.
  RunFor(3);
  EXPECT_EQ(session->coinGain, 3 * 3);
}

TEST_F(WelcomeGateTest, AGuestLetThroughCheersThenJoinsTheCheckInLine) {
  Work(gate);
  CustomerController* g = Arrive({-7, -1, 0});
  ASSERT_TRUE(RunUntil([&] { return g->preCheckInCompleted == 1; }));
  EXPECT_EQ(g->state, CustomerState::Start);
  // Passing is recorded first and the state changes shortly after, hence the short run between the
  // two checks.
  RunFor(0.15);
  EXPECT_EQ(g->state, CustomerState::PreCheckIn);
  EXPECT_EQ(Anim(g), "Like");
  EXPECT_TRUE(Listed(gate->queueCustomers, g));  // leaves the gate's line 1.3 s after passing
  // This brings the time since passing to about 1.25 s, just short of the 1.3 s; the next 0.1 s
  // goes beyond it.
  RunFor(1.1);
  EXPECT_TRUE(Listed(gate->queueCustomers, g));
  RunFor(0.1);
  EXPECT_FALSE(Listed(gate->queueCustomers, g));
  ASSERT_TRUE(RunUntil([&] { return g->IsWaiting(); }));
  EXPECT_TRUE(InCheckInLine(g));
  EXPECT_TRUE(Listed(factory->waitingCustomers, g));
}

TEST_F(WelcomeGateTest, AGuestAtTheClosedGateAsksToPassAndPassesWhenItOpensWithoutAskingAgain) {
  CustomerController* g = Arrive({-7, -1, 0});
  ASSERT_TRUE(RunUntil([&] { return OrderMessages() == 1; }));
  EXPECT_EQ(LastOrderedItem(), kGateFee);
  EXPECT_TRUE(Shows(g, kGateFee));
  EXPECT_TRUE(g->IsWaiting());
  // Time alone must not let the guest in while the gate is closed.
  RunFor(2);
  EXPECT_EQ(g->preCheckInCompleted, 0);
  Work(gate);
  EXPECT_EQ(g->preCheckInCompleted, 1);
  EXPECT_FALSE(g->IsWaiting());
  EXPECT_EQ(session->coinGain, 3);
  ASSERT_TRUE(RunUntil([&] { return InCheckInLine(g); }));
  EXPECT_EQ(OrderMessages(), 1);
}

TEST_F(WelcomeGateTest, WhenTheOpenTimeEndsTheClockShowsItsFullLastFaceAndGoes) {
  Work(gate);
  RoundClockController* clock = gate->clock.Get();
  EXPECT_EQ(clock->currentActiveClock, 0);
  EXPECT_TRUE(clock->IsActive());
  const float early = clock->CurrentFill();
  RunFor(5);
  EXPECT_LT(clock->CurrentFill(), early);  // emptying
  // Reopening restarts the open time in full.
  Work(gate);
  EXPECT_NEAR(gate->timeLeft, 20, 0.2);
  // The default limit of 30 s is longer than the 20 s open time, so the wait ends by the gate
  // closing.
  RunUntil([&] { return !gate->IsOpen(); });
  EXPECT_EQ(clock->currentActiveClock, 2);
  EXPECT_FLOAT_EQ(clock->CurrentFill(), 1);
  EXPECT_FALSE(clock->IsActive());
  EXPECT_EQ(GateAnim(), "Idle");
  RunFor(0.3);
  // The last face stays for a moment after closing, then the index falls to -1 and no face is left
  // active.
  EXPECT_EQ(clock->currentActiveClock, -1);
  for (auto& face : clock->clocks) EXPECT_FALSE(face->activeSelf());
}

TEST_F(WelcomeGateTest, AGateOutOfTheSceneSendsGuestsStraightToTheDesk) {
  gate->gameObject().SetActive(false);
  CustomerController* g = Arrive({-7, -1, 0});
  // The state is checked before any frame runs: with the gate inactive, TakeCustomer itself passes
  // the guest on, and no fee is taken.
  EXPECT_EQ(g->state, CustomerState::PreCheckIn);
  ASSERT_TRUE(RunUntil([&] { return g->IsWaiting(); }, 10));
  EXPECT_TRUE(InCheckInLine(g));
  EXPECT_EQ(session->coinGain, 0);
}

class GateFeeTest : public QueueWorld {};

TEST_F(GateFeeTest, TheFeeFollowsTheGatesUpgradeLevelNotTheFeeRecords) {
  for (auto& d : hotels->ingredientsData)
    if (d.id == kGateFee) {
      // With the gate at level 3 and the fee item at level 1, the two rules give different sums:
      // the gate's level picks 8, the fee's own would pick 3.
      d.golds = {3, 5, 8};
      d.upgradeDuration = {1, 1, 1};
    }
  WelcomeGate* gate = AddGate({-4, 0, 0}, {20, 20, 20});
  SetItemLevel(kGateId, 3);
  SetItemLevel(kGateFee, 1);
  AddFactory();
  StartLevel();
  Work(gate);
  CustomerData data;
  data.preCheckIn = 1;
  CustomerController* g = AddWalker({-7, -1, 0}, data);
  gate->TakeCustomer(g);
  ASSERT_TRUE(RunUntil([&] { return g->preCheckInCompleted == 1; }));
  EXPECT_EQ(session->coinGain, 8);
}

}  // namespace
}  // namespace hotel::test
