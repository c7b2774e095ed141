#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "screens/lobby/HeartClock.h"

namespace hotel {
namespace {

using S = HeartClock::State;
constexpr double kNow = 1e8;

TEST(HeartClock, CatchUpPaysWholePeriodsAndKeepsThePartAlreadyWaited) {
  struct Case {
    int heart;
    double elapsed;
    int hearts;
    double stampAfter;  // relative to now
  } cases[] = {
      {2, 3700, 4, -100},                        // two periods owed; the 100 s towards the next stay waited
      {2, 1799, 2, -1799},                       // not a whole period yet
      {0, 9000, 5, 0},                           // full: the period restarts at now
      {1, 1e7, 5, 0},                            // a long time closed still ends at 5
      {4, 1800, 5, 0},     {5, 4000, 5, -4000},  // a full stock is left as it is
  };
  for (const auto& c : cases) {
    const S after = HeartClock::CatchUp({c.heart, kNow - c.elapsed}, kNow);
    EXPECT_EQ(after.heart, c.hearts) << c.heart << " hearts, " << c.elapsed << " s";
    EXPECT_DOUBLE_EQ(after.heartTimeStamp, kNow + c.stampAfter) << c.heart << " hearts, " << c.elapsed << " s";
  }
}

TEST(HeartClock, AClockSetBackNeverTakesHeartsAway) {
  for (double back : {10.0, 1800.0, 3600.0, 1e6}) {
    const S after = HeartClock::CatchUp({3, kNow + back}, kNow);
    EXPECT_EQ(after.heart, 3) << back;
    EXPECT_DOUBLE_EQ(after.heartTimeStamp, kNow) << back;
    const S ticked = HeartClock::Tick({3, kNow + back}, kNow);
    EXPECT_EQ(ticked.heart, 3) << back;
    EXPECT_DOUBLE_EQ(ticked.heartTimeStamp, kNow) << back;
  }
}

TEST(HeartClock, AJumpWhileRunningMovesThePeriodWithTheClock) {
  // 1000 s waited, then the clock goes back an hour: still 800 s to go.
  S s{2, kNow - 1000};
  s = HeartClock::FollowClockJump(s, -3600);
  EXPECT_EQ(HeartClock::SecondsToNextHeart(s, kNow - 3600), 800);
  EXPECT_EQ(s.heart, 2);
}

TEST(HeartClock, TickAddsOneHeartOnlyAfterAFullPeriod) {
  EXPECT_EQ(HeartClock::Tick({3, kNow - 1800}, kNow), (S{3, kNow - 1800}));
  EXPECT_EQ(HeartClock::SecondsToNextHeart({3, kNow - 1800}, kNow), 0);
  EXPECT_EQ(HeartClock::Tick({3, kNow - 1800.5}, kNow), (S{4, kNow - 0.5}));
  // Long overdue: one heart per tick, each period counted on from the last.
  EXPECT_EQ(HeartClock::Tick({1, kNow - 5000}, kNow), (S{2, kNow - 3200}));
  EXPECT_EQ(HeartClock::Tick({4, kNow - 1801}, kNow), (S{5, kNow}));
  // A full stock keeps its stamp moving.
  EXPECT_EQ(HeartClock::Tick({5, kNow - 2000}, kNow), (S{5, kNow}));
}

TEST(HeartClock, BrokenStampsAreReadAsNow) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(HeartClock::CatchUp({2, nan}, kNow), (S{2, kNow}));
  EXPECT_EQ(HeartClock::Tick({-3, nan}, kNow), (S{0, kNow}));
  EXPECT_EQ(HeartClock::CatchUp({9, kNow}, kNow).heart, 5);
}

TEST(HeartClock, CountdownTexts) {
  EXPECT_EQ(HeartClock::CountdownText(1800), "30:00");
  EXPECT_EQ(HeartClock::CountdownText(59), "00:59");
  EXPECT_EQ(HeartClock::CountdownText(7199), "119:59");
  EXPECT_EQ(HeartClock::CountdownText(-5), "00:00");
  EXPECT_EQ(HeartClock::UnlimitedLeft(600, kNow - 100.7, kNow), 500);
  EXPECT_EQ(HeartClock::UnlimitedLeft(600, kNow + 100, kNow), 600);
  EXPECT_EQ(HeartClock::UnlimitedLeft(600, kNow - 9999, kNow), 0);
}

}  // namespace
}  // namespace hotel
