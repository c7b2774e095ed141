/*
 * Checks a guest's wait from start to end: the phases on its clock, the reactions and sounds, and
 * what the session counts when the guest is served or gives up. Most tests start a wait through
 * WaitingGuest, move game time to a chosen phase, then either call StopWaiting or let the time run
 * out. Ending has two steps, each with its own callback: the wait stops first, and the command
 * completes only after the closing reaction or delay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "gameplay/guests/GuestWorld.h"

namespace hotel::test {
namespace {

class Patience : public GuestWorld {
 protected:
  // A guest standing in the check-in line whose wait of [5, 10, 8] has just started;
  // the help table adds 2 s to the green phase.
  CustomerController* WaitingGuest(CustomerState state = CustomerState::PreCheckIn) {
    // The help must be set before DoWait: green becomes 5 + 2 = 7 s, so yellow starts at 7 s, red
    // at 17 s, and patience ends at 25 s.
    SetHelp(2, 0);
    CustomerController* g = SpawnGuest();
    g->state = state;
    // Both callbacks are added before the wait starts, so the counters see its whole course.
    g->AddOnWaitTimeOut([this](CustomerController*) { ++timeOuts; });
    g->AddOnCompletedAnimTimeOut([this](CustomerController*) { ++waitEnds; });
    g->target = {3, 0, 0};
    g->DoWait({5, 10, 8});
    return g;
  }
  // The -2 for a missing clock stays distinct from -1, which a clock reports when it shows no
  // face.
  static int Face(CustomerController* g) { return g->clock ? g->clock->currentActiveClock : -2; }
  // Searches the whole record of sounds, so a clip played earlier in the test also counts.
  bool Heard(const std::string& clip) const { return std::count(sounds.begin(), sounds.end(), clip) > 0; }
  int timeOuts = 0;
  int waitEnds = 0;
};

TEST_F(Patience, TheClockRunsGreenYellowRedWithTheHelpAddedToGreenThenTheGuestLeaves) {
  CustomerController* g = WaitingGuest();
  EXPECT_FLOAT_EQ(g->waitTimes[0], 7.0f);
  EXPECT_TRUE(g->IsWaiting());
  EXPECT_TRUE(Heard("bubble_up"));
  EXPECT_EQ(g->SpineTransform()->localRotationY, 180) << "faces its target on the right";

  // The checks sit 0.1 s on either side of the changes at 7, 17 and 25 s, which leaves room for
  // time advancing in whole frames.
  RunFor(6.9);
  EXPECT_EQ(Face(g), 0);
  EXPECT_TRUE(g->isLike);
  RunFor(0.2);  // 7.1 s
  EXPECT_EQ(Face(g), 1);
  EXPECT_FALSE(g->isLike);
  RunFor(9.8);  // 16.9 s
  EXPECT_EQ(Face(g), 1);
  EXPECT_FALSE(Heard("angry"));
  RunFor(0.2);  // 17.1 s
  EXPECT_EQ(Face(g), 2);
  EXPECT_EQ(Anim(g), "Bored");
  EXPECT_TRUE(Heard("angry"));
  RunFor(7.8);  // 24.9 s
  EXPECT_EQ(Face(g), 2);
  EXPECT_TRUE(g->IsWaiting());
  EXPECT_EQ(session->guestOut, 0);
  EXPECT_EQ(timeOuts, 0);

  RunFor(0.2);  // 25.1 s: out of patience
  EXPECT_FALSE(g->IsWaiting());
  EXPECT_EQ(session->guestOut, 1);
  EXPECT_EQ(session->noServeCount, 0);
  EXPECT_EQ(timeOuts, 1);
  EXPECT_EQ(Anim(g), "Mad");
  EXPECT_TRUE(Heard("bubble_down"));
  EXPECT_FALSE(g->isHappy);
  EXPECT_FALSE(g->IsWaitDone()) << "the wait command holds on while the guest is angry";
  EXPECT_EQ(waitEnds, 0);

  RunFor(1.6);  // the 1.5 s reaction
  EXPECT_TRUE(g->IsWaitDone());
  EXPECT_EQ(waitEnds, 1);
  EXPECT_TRUE(g->isLike);
  // The guest is back on its rear clock once the wait has closed.
  EXPECT_EQ(g->clock.Get(), g->clockBack.Get());
  RunFor(5);
  EXPECT_EQ(timeOuts, 1) << "each end-of-wait callback runs once";
  EXPECT_EQ(waitEnds, 1);
  EXPECT_EQ(session->guestOut, 1);
}

TEST_F(Patience, AWalkOutOrAnUnservedGuestIsCountedByThePhaseItWasIn) {
  struct Case {
    CustomerState state;
    int walkedOut, unserved;
  };
  // Guests in the check-in and check-out lines, or just starting, count as walked out; those
  // around an order, or past check-out, count as unserved. No state raises both counters.
  const Case cases[] = {{CustomerState::Start, 1, 0},        {CustomerState::PreCheckIn, 1, 0},
                        {CustomerState::PreOrder, 0, 1},     {CustomerState::Ordering, 0, 1},
                        {CustomerState::AfterOrder, 0, 1},   {CustomerState::PreCheckOut, 1, 0},
                        {CustomerState::AfterCheckOut, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // The session is shared by all cases, so both counters restart for each one.
    session->guestOut = session->noServeCount = 0;
    WaitingGuest(c.state);
    // Just past the 7 + 10 + 8 = 25 s of patience.
    RunFor(25.1);
    EXPECT_EQ(session->guestOut, c.walkedOut);
    EXPECT_EQ(session->noServeCount, c.unserved);
  }
}

TEST_F(Patience, ServingInTheGreenPhaseGivesALikeAndLaterCostsTheHappyFlag) {
  struct Case {
    double servedAt;
    int likes;
    bool happy;
  };
  // With green lasting until 7 s and yellow until 17 s, the three cases serve in green, yellow and
  // red.
  for (const Case& c : {Case{6.0, 1, true}, Case{12.0, 0, false}, Case{20.0, 0, false}}) {
    SCOPED_TRACE(c.servedAt);
    session->likeGain = 0;
    CustomerController* g = WaitingGuest();
    RunFor(c.servedAt);
    g->StopWaiting(0);
    EXPECT_FALSE(g->IsWaiting());
    EXPECT_EQ(session->likeGain, c.likes);
    EXPECT_EQ(g->isHappy, c.happy);
    EXPECT_EQ(timeOuts, 1) << "serving runs the time-out callbacks at once";
    RunFor(0.1);
    EXPECT_TRUE(g->IsWaitDone());
    EXPECT_TRUE(g->isLike) << "the next wait starts liking again";
    // Longer than the whole 25 s wait, so a timer left running would have shown up as a lost
    // guest.
    RunFor(30);
    EXPECT_EQ(session->guestOut, 0) << "a served guest cannot also time out";

    // The next wait, served at once, likes again but cannot make the guest happy again.
    g->DoWait({5, 10, 8});
    RunFor(1);
    g->StopWaiting(0);
    EXPECT_EQ(session->likeGain, c.likes + 1);
    EXPECT_EQ(g->isHappy, c.happy);
    // The callbacks of every guest share these counters, so they are cleared for the next case.
    timeOuts = waitEnds = 0;
  }
}

TEST_F(Patience, TheFirstTwoLevelsOfTheFirstHotelNeverRunOutOfPatience) {
  struct Case {
    int chapter, id;
    bool endless;
  };
  // Both chapter and level matter: level 3 of chapter 1 and level 1 of chapter 2 each run out as
  // usual.
  for (const Case& c : {Case{1, 1, true}, Case{1, 2, true}, Case{1, 3, false}, Case{2, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.chapter) + "_" + std::to_string(c.id));
    SetLevel(c.chapter, c.id);
    session->guestOut = 0;
    CustomerController* g = WaitingGuest();
    RunFor(24.5);
    EXPECT_EQ(Face(g), 2);
    // 64.5 s in all, far beyond the normal 25 s limit.
    RunFor(40);
    EXPECT_EQ(g->IsWaiting(), c.endless);
    EXPECT_EQ(session->guestOut, c.endless ? 0 : 1);
    if (c.endless) {
      // The elapsed time is held at 24 s, one second short of the 25 s total, which keeps the
      // clock on its red face.
      EXPECT_LE(g->timeEslapse, 24.0f + 1e-3f);
      EXPECT_EQ(Face(g), 2);
      g->StopWaiting(0);
    }
  }
}

TEST_F(Patience, TheEndOfAServedWaitFollowsRealTimeAndHoldsTheNextCommandsBack) {
  CustomerController* g = SpawnGuest();
  g->state = CustomerState::PreCheckIn;
  g->AddOnCompletedAnimTimeOut([this](CustomerController*) { ++waitEnds; });
  // The wait goes through the command queue here, unlike a direct DoWait, because the test is
  // about what the queue does while a served wait closes.
  g->AddCommand(std::make_shared<WaitCommand>(Vec3{}, std::array<float, 3>{5, 10, 8}));
  Frames(2);
  ASSERT_TRUE(g->IsWaiting());
  ASSERT_EQ(g->activeCommand->name, "Wait");

  // The argument is in milliseconds: the wait still holds at 1.2 s and has ended by 1.35 s.
  g->StopWaiting(1300);
  auto next = std::make_shared<NullCommand>();
  g->AddCommand(next);
  Time::SetTimeScale(0);
  Frames(72);  // 1.2 s of real time, no game time
  EXPECT_EQ(waitEnds, 0);
  EXPECT_EQ(g->activeCommand->name, "Wait") << "the served wait still holds the guest";
  Frames(9);  // 1.35 s
  EXPECT_EQ(waitEnds, 1);
  Frames(2);
  EXPECT_EQ(g->activeCommand, next);
  // The time scale is global, so it is put back for whatever runs next.
  Time::SetTimeScale(1);
}

TEST_F(Patience, AHappyCheckOutPaysTheRoomAndCountsLikeAndHappiness) {
  struct Case {
    double servedAt;
    int likes, happy;
  };
  // Served at 3 s the guest is still green, at 10 s already yellow. The room's 30 coins are paid
  // either way; only the like and the happiness depend on the phase.
  for (const Case& c : {Case{3, 1, 1}, Case{10, 0, 0}}) {
    SCOPED_TRACE(c.servedAt);
    session->likeGain = session->happyGain = session->coinGain = 0;
    CustomerController* g = WaitingGuest(CustomerState::PreCheckOut);
    g->roomCheckoutReward = 30;
    RunFor(c.servedAt);
    g->StopWaiting(1300);
    EXPECT_EQ(session->likeGain, c.likes);
    EXPECT_EQ(session->happyGain, c.happy);
    EXPECT_EQ(session->coinGain, 30);
    EXPECT_TRUE(Heard("success"));
  }
}

TEST_F(Patience, AWaitWithoutPatienceLastsUntilServed) {
  CustomerController* g = SpawnGuest();
  // The largest float as the first phase marks a wait without a limit. IsWaiting stays false for
  // it, so only IsWaitDone tells whether such a wait has ended.
  g->DoWait({std::numeric_limits<float>::max(), 0, 0});
  EXPECT_FALSE(g->IsWaiting());
  EXPECT_TRUE(Heard("bubble_up"));
  RunFor(100);
  EXPECT_FALSE(g->IsWaitDone());
  EXPECT_EQ(session->guestOut, 0);
  g->StopWaiting(0);
  RunFor(0.1);
  EXPECT_TRUE(g->IsWaitDone());
}

}  // namespace
}  // namespace hotel::test
