/*
 * Exercises the flower garden, visited on the way to the room, and the souvenir stall, visited
 * after the stay. Both fixtures start the level in their constructors, so a test begins with
 * handing over guests. The garden's work needs a waiting guest; the stall's needs stock and
 * somebody standing in the line. Several tests check the refusals: a tap that must start no work,
 * take no stock and earn nothing.
 */
#include <gtest/gtest.h>

#include "machines/queue/QueueWorld.h"

namespace hotel::test {
namespace {

class GardenTest : public QueueWorld {
 protected:
  GardenTest() {
    garden = AddGarden();
    AddFactory();
    StartLevel();
  }
  // The state is set before the hand-over, since the garden serves guests in PreOrder.
  CustomerController* OnItsWayToItsRoom(Vec3 from) {
    CustomerController* g = AddWalker(from);
    g->state = CustomerState::PreOrder;
    garden->TakeCustomer(g);
    return g;
  }
  FlowerGarden* garden = nullptr;
};

TEST_F(GardenTest, FlowersHandedToTheFrontGuestArePaidAndSendItToItsRoom) {
  EXPECT_EQ(garden->itemId, 3600);
  CustomerController* g = OnItsWayToItsRoom({6, -2, 0});
  ASSERT_TRUE(RunUntil([&] { return g->IsWaiting(); }));
  Tap(garden);
  EXPECT_EQ(AssistantAnim(), "Work");
  // Stops 0.05 s after the work ends, early enough to catch the guest paid but still in PreOrder.
  RunFor(garden->workDuration + 0.05);
  EXPECT_EQ(session->coinGain, 7);
  EXPECT_EQ(session->likeGain, 1);
  EXPECT_FALSE(g->IsWaiting());
  EXPECT_EQ(g->state, CustomerState::PreOrder);
  RunFor(0.25);  // out of the line after 100 ms, on to its room 100 ms later
  EXPECT_EQ(g->state, CustomerState::Ordering);
  EXPECT_TRUE(garden->queueCustomers.empty());
  EXPECT_TRUE(garden->waitingCustomers.empty());
}

TEST_F(GardenTest, NobodyWaitingMeansNoWork) {
  Tap(garden);
  EXPECT_NE(AssistantAnim(), "Work");
  EXPECT_TRUE(garden->isWorkDone);
  // Completing work with nobody waiting must be harmless and pay nothing.
  garden->CompleteWork();
  EXPECT_EQ(session->coinGain, 0);
}

class StallTest : public QueueWorld {
 protected:
  StallTest() {
    stall = AddStall({4, 0, 0}, 3);
    AddFactory();
    StartLevel();
  }
  CustomerController* AfterItsStay(Vec3 from) {
    CustomerController* g = AddWalker(from);
    g->state = CustomerState::AfterOrder;
    stall->TakeCustomer(g);
    return g;
  }
  SouvenirStall* stall = nullptr;
};

TEST_F(StallTest, ALevelStartsWithAnEmptyStallStockedUpByTheStationOnly) {
  EXPECT_EQ(stall->itemLeft, 0);
  EXPECT_EQ(stall->itemMax, 3);
  EXPECT_EQ(Shown(souvenirs), 0);
  stall->Refill();
  EXPECT_EQ(stall->itemLeft, 3);
  EXPECT_EQ(Shown(souvenirs), 3);
}

TEST_F(StallTest, ThreeSouvenirsServeThreeGuestsAndTheFourthWaitsForARefill) {
  std::vector<CustomerController*> guests;
  // Guests are handed over from x 3 down to x 0, and this order decides who is served, so
  // guests[3] is the one left without a souvenir.
  for (int i = 0; i < 4; ++i) guests.push_back(AfterItsStay({3.0f - i, -3, 0}));
  ASSERT_TRUE(RunUntil([&] { return stall->queueCustomers.size() == 4; }));

  // No stock: the assistant stays where it is, and the same tap brings the supplies.
  Carry(kStock);
  Tap(stall);
  EXPECT_NE(AssistantAnim(), "Work");
  Frames(3);
  EXPECT_EQ(stall->itemLeft, 3);
  EXPECT_EQ(Held(0), 0);

  // Each round takes one souvenir and adds 6 coins: after the second, one is left and 12 coins are
  // earned.
  for (int served = 1; served <= 3; ++served) {
    Work(stall);
    EXPECT_EQ(stall->itemLeft, 3 - served);
    EXPECT_EQ(Shown(souvenirs), 3 - served);
    EXPECT_EQ(session->coinGain, 6 * served);
  }
  Tap(stall);
  EXPECT_NE(AssistantAnim(), "Work");
  RunFor(3);
  EXPECT_EQ(session->coinGain, 18);
  // Paid guests leave the line a little later than they pay, so the shorter line is awaited.
  ASSERT_TRUE(RunUntil([&] { return stall->queueCustomers.size() == 1; }));
  EXPECT_TRUE(Listed(stall->waitingCustomers, guests[3]));

  stall->Refill();
  Work(stall);
  EXPECT_EQ(session->coinGain, 24);
  ASSERT_TRUE(RunUntil([&] {
    return std::all_of(guests.begin(), guests.end(), [&](CustomerController* g) { return InCheckOutLine(g); });
  }));
  for (CustomerController* g : guests) EXPECT_EQ(g->state, CustomerState::PreCheckOut);
}

TEST_F(StallTest, TheEarliestGuestHandedOverIsServedFirstWhereverItStands) {
  // The first guest starts about 16 units from the stall and the second about 1.4, so the order of
  // arrival is the reverse of the order of hand-over.
  CustomerController* early = AfterItsStay({18, 8, 0});
  CustomerController* near = AfterItsStay({3, -1, 0});
  ASSERT_TRUE(RunUntil([&] { return Listed(stall->queueCustomers, near); }));
  ASSERT_FALSE(Listed(stall->queueCustomers, early));
  stall->Refill();
  // The near guest's presence in the line lets the work start, yet the souvenir goes to the front
  // of waitingCustomers, which is the guest still walking.
  Work(stall);
  EXPECT_FALSE(Listed(stall->waitingCustomers, early));
  EXPECT_TRUE(Listed(stall->waitingCustomers, near));
  ASSERT_TRUE(RunUntil([&] { return InCheckOutLine(early); }));
}

TEST_F(StallTest, ANonEmptyLineIsNeededForTheStallsOwnTask) {
  stall->Refill();
  AfterItsStay({18, 8, 0});  // handed over, not yet in the line
  Tap(stall);
  EXPECT_NE(AssistantAnim(), "Work");
  // The refused tap must not use up stock either.
  EXPECT_EQ(stall->itemLeft, 3);
}

}  // namespace
}  // namespace hotel::test
