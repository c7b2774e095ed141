/*
 * Covers the fireplace, where work and payment are separate events: finishing the work burns one
 * log, and a guest pays only after six seconds of fire while standing at its place. Logs come from
 * the station, carried there by the assistant. The tests light fires of known length and compare
 * the guest's warmth, tint and coins with the elapsed time.
 */
#include <gtest/gtest.h>

#include "machines/queue/QueueWorld.h"

namespace hotel::test {
namespace {

class FireplaceTest : public QueueWorld {
 protected:
  // Called first in each test, because the fire pointer is null until then. It is no constructor
  // so that a test can choose the burn time.
  void SetUpFire(float burnSeconds = 10) {
    fire = AddFire({-4, 0, 0}, burnSeconds);
    AddFactory();
    StartLevel();
  }
  // A preCheckIn of 1 is what makes the guest need the fire; without it the fireplace passes the
  // guest straight on to the desk.
  CustomerController* Frozen(Vec3 from) {
    CustomerData data;
    data.preCheckIn = 1;
    CustomerController* g = AddWalker(from, data);
    fire->TakeCustomer(g);
    return g;
  }
  void BringLogs() {
    Carry(kLogs);
    Tap(station);
    Frames(2);
  }
  // A guest standing at the head of the line, waiting.
  CustomerController* FrozenAtHead() {
    CustomerController* g = Frozen({-6, -1, 0});
    // EXPECT instead of ASSERT, because ASSERT can only be used in functions returning void.
    EXPECT_TRUE(RunUntil([&] { return fire->queueCustomers.size() == 1 && Near(g); }));
    return g;
  }
  bool Near(CustomerController* g) const {
    // Compares x and y only, as places in a line also differ slightly in z. The 0.2 limit is below
    // the 0.5 between neighbouring places.
    return Vec2::Distance(At(g).XY(), fire->queueTarget->transform.position().XY()) <= 0.2f;
  }
  std::string FireAnim() const { return fire->mecanimController->CurrentStateName(); }
  Fireplace* fire = nullptr;
};

TEST_F(FireplaceTest, ALevelStartsWithoutLogsAndOnlyTheWorkingStationBringsThem) {
  SetUpFire();
  EXPECT_EQ(fire->itemLeft, 0);
  EXPECT_EQ(Shown(logs), 0);
  EXPECT_FLOAT_EQ(fire->timeActiveMax, 10);
  RunFor(0.6);
  EXPECT_EQ(fire->mecanimController->Skin(), "1");
  // A direct call changes nothing here, whereas the stall's Refill stocks it at once.
  fire->Refill();  // not from the station
  EXPECT_EQ(fire->itemLeft, 0);
  BringLogs();
  EXPECT_EQ(fire->itemLeft, 3);
  EXPECT_EQ(Shown(logs), 3);
  EXPECT_EQ(Held(0), 0);
}

TEST_F(FireplaceTest, AnEmptyFireplaceIsNotWorked) {
  SetUpFire();
  Tap(fire);
  EXPECT_NE(AssistantAnim(), "Work");
  EXPECT_TRUE(fire->isWorkDone);
  EXPECT_EQ(PendingTasks(), 0);
  RunFor(3);
  EXPECT_FALSE(fire->IsBurning());
}

TEST_F(FireplaceTest, EachLogBurnsForItsTimeAndANewLogRestartsIt) {
  SetUpFire();
  BringLogs();
  Work(fire);
  EXPECT_EQ(fire->itemLeft, 2);
  EXPECT_EQ(Shown(logs), 2);
  // Logs disappear from the end: with two of three left, the child at index 2 is the hidden one.
  EXPECT_FALSE(logs->GetChild(2)->activeSelf());
  EXPECT_TRUE(fire->IsBurning());
  EXPECT_EQ(FireAnim(), "Work");
  EXPECT_EQ(fire->activeClock->currentActiveClock, 0);
  RunFor(5);
  Work(fire);
  EXPECT_EQ(fire->itemLeft, 1);
  // The new log sets the time back to 10 s; adding to the 5 s still left would give about 15.
  EXPECT_NEAR(fire->timeLeft, 10, 0.2);
  RunFor(9.5);
  EXPECT_TRUE(fire->IsBurning());
  // 9.5 s and 0.6 s make 10.1 s, just past the end of the second log.
  RunFor(0.6);
  EXPECT_FALSE(fire->IsBurning());
  EXPECT_EQ(FireAnim(), "Idle");
  EXPECT_FALSE(fire->activeClock->IsActive());
}

TEST_F(FireplaceTest, AFrozenGuestWaitsWithoutPatienceUntilSixSecondsOfFireWarmIt) {
  SetUpFire();
  CustomerController* g = FrozenAtHead();
  EXPECT_FLOAT_EQ(g->tintAlphaMask, 1);
  EXPECT_EQ(g->tintColor[2], 1);
  ASSERT_TRUE(g->subClock);
  RunFor(60);  // a cold wait of any length: nobody loses patience here
  EXPECT_EQ(session->guestOut + session->noServeCount, 0);
  EXPECT_TRUE(Listed(fire->waitingCustomers, g));

  BringLogs();
  Work(fire);
  RunFor(3);
  // Three of six seconds leave the tint at 1 - 3/6 = 0.5.
  EXPECT_NEAR(g->tintAlphaMask, 0.5f, 0.05f);
  EXPECT_EQ(session->coinGain, 0);
  RunFor(3.1);
  EXPECT_EQ(session->coinGain, 4);
  EXPECT_EQ(Anim(g), "Like");
  EXPECT_FALSE(Listed(fire->waitingCustomers, g));
  RunFor(3);  // served once, although the check runs every frame
  EXPECT_EQ(session->coinGain, 4);
  EXPECT_EQ(g->state, CustomerState::PreCheckIn);
  ASSERT_TRUE(RunUntil([&] { return InCheckInLine(g); }));
  EXPECT_TRUE(fire->queueCustomers.empty());
}

TEST_F(FireplaceTest, WarmthGainedInOneBurnIsKeptForTheNext) {
  SetUpFire(2);
  CustomerController* g = FrozenAtHead();
  BringLogs();
  Work(fire);
  // Longer than the 2 s burn, so the check on the guest's time also shows that warming stops with
  // the fire.
  RunFor(3);
  EXPECT_FALSE(fire->IsBurning());
  EXPECT_NEAR(g->subTimeElapse, 2, 0.05f);
  EXPECT_EQ(session->coinGain, 0);
  // Three more 2 s burns: warm after the second of them.
  Work(fire);
  // The second burn brings the total to about 4 s, still short of six.
  RunFor(2);
  EXPECT_EQ(session->coinGain, 0);
  Work(fire);
  RunFor(0.5);
  EXPECT_EQ(session->coinGain, 0);
  // With the 0.5 s before it this covers the whole third burn: 2 + 2 + 2 s reaches the six needed.
  RunFor(1.6);
  EXPECT_EQ(session->coinGain, 4);
}

TEST_F(FireplaceTest, GuestsStillWalkingToTheFireDoNotWarmUp) {
  SetUpFire();
  BringLogs();
  Work(fire);
  // The fire already burns, so only the distance of about 20 units keeps this guest cold during
  // the second that follows.
  CustomerController* far = Frozen({15, 8, 0});
  RunFor(1);
  EXPECT_FLOAT_EQ(far->subTimeElapse, 0);
}

TEST_F(FireplaceTest, AGuestThatIsNotFrozenGoesStraightToTheDesk) {
  SetUpFire();
  CustomerController* g = AddWalker({-6, -1, 0});
  fire->TakeCustomer(g);
  EXPECT_FLOAT_EQ(g->tintAlphaMask, 0);
  EXPECT_EQ(g->state, CustomerState::PreCheckIn);
  EXPECT_TRUE(fire->waitingCustomers.empty());
  ASSERT_TRUE(RunUntil([&] { return InCheckInLine(g); }));
}

TEST_F(FireplaceTest, TheFrontGuestAnnouncesItsWishWithoutPictureOrFrontClock) {
  SetUpFire();
  CustomerController* g = FrozenAtHead();
  // Long enough for the half-second delay before a wish is announced.
  RunFor(0.7);
  EXPECT_EQ(OrderMessages(), 1);
  EXPECT_EQ(LastOrderedItem(), kFireFee);
  EXPECT_FALSE(g->activeProp);
  EXPECT_EQ(g->clock.Get(), g->clockBack.Get());
}

}  // namespace
}  // namespace hotel::test
