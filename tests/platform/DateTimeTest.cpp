/*
 * Checks the conversion between calendar fields and seconds counted from the start of 2000, and
 * the wall clock built on it. The conversion is compared with hand-picked values, with the
 * standard library's calendar over years 1 to 9999, and at its edges: fractions, fields out of
 * range and extreme inputs. The wall clock tests then fix, shift or release a clock whose setting
 * is shared by the whole process, which is why their fixture resets it.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace hotel {
namespace {

// Builds a UTC time without checking the fields, which lets the carry-over test pass a month of 13
// or a day of 0.
DateTime Civil(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  DateTime t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  t.kind = DateTimeKind::Utc;
  return t;
}

struct CivilCase {
  DateTime time;
  double seconds;
};

// The values follow from counting days: 29 February 2000 is 31 + 28 = 59 days after 1 January, and
// 59 * 86400 = 5097600. Times before 2000 are negative.
TEST(DateTime, CivilAndSecondsSince2000AgreeBothWays) {
  const CivilCase cases[] = {
      {Civil(2000, 1, 1), 0},
      {Civil(2000, 1, 2), 86400},
      {Civil(1999, 12, 31, 23, 59, 59), -1},
      {Civil(2000, 2, 29), 5097600},  // 2000 is a leap year
      {Civil(2000, 3, 1), 5184000},
      {Civil(1970, 1, 1), -946684800},
      {Civil(2024, 2, 29, 12, 34, 56), 762525296},
      {Civil(2100, 3, 1), 3160857600},  // 2100 is not
      {Civil(1900, 3, 1), -3150576000},
      {Civil(2038, 1, 19, 3, 14, 8), 1200798848},
      {Civil(1, 1, 1), -63082281600},
      {Civil(9999, 12, 31, 23, 59, 59), 252455615999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(c.time.SecondsSince2000(), c.seconds);
    EXPECT_EQ(DateTime::FromSecondsSince2000(c.seconds), c.time);
  }
}

TEST(DateTime, EveryDayMatchesTheStandardCalendar) {
  using namespace std::chrono;
  const sys_days epoch2000 = sys_days(year(2000) / January / 1);
  // From 0001-01-01 to 9999-12-31, the whole range a time stamp may take.
  const int first = (sys_days(year(1) / January / 1) - epoch2000).count();
  const int last = (sys_days(year(9999) / December / 31) - epoch2000).count();
  EXPECT_EQ(first, -730119);
  // Steps of five days keep the run short, at about 730,000 dates, and still sample each month at
  // least five times.
  for (int day = first; day <= last; day += 5) {
    const year_month_day expected(epoch2000 + days(day));
    // The extra 3661 s is 1 h 1 min 1 s, which the packed check below reads as 10101. Multiplying
    // by a double matters, as the seconds of distant days do not fit in an int.
    const DateTime t = DateTime::FromSecondsSince2000(day * 86400.0 + 3661);
    ASSERT_EQ(t.year, static_cast<int>(expected.year())) << day;
    ASSERT_EQ(t.month, static_cast<int>(static_cast<unsigned>(expected.month()))) << day;
    ASSERT_EQ(t.day, static_cast<int>(static_cast<unsigned>(expected.day()))) << day;
    ASSERT_EQ(t.hour * 10000 + t.minute * 100 + t.second, 10101) << day;
    ASSERT_EQ(t.SecondsSince2000(), day * 86400.0 + 3661) << day;
  }
}

TEST(DateTime, FractionalSecondsFloorTowardThePast) {
  const DateTime t = DateTime::FromSecondsSince2000(1.25);
  EXPECT_EQ(t.second, 1);
  EXPECT_DOUBLE_EQ(t.fraction, 0.25);
  EXPECT_DOUBLE_EQ(t.SecondsSince2000(), 1.25);

  // Half a second before 2000 floors to second -1, which is 23:59:59 of the day before, leaving a
  // positive fraction of 0.5.
  const DateTime before = DateTime::FromSecondsSince2000(-0.5);
  EXPECT_EQ(before, (DateTime{1999, 12, 31, 23, 59, 59, 0.5, DateTimeKind::Utc}));

  // A tiny negative value must not produce a fraction of 1.
  const DateTime tiny = DateTime::FromSecondsSince2000(-1e-18);
  // The floor of this value is -1, and subtracting it gives 1 - 1e-18, which a double rounds to
  // exactly 1.0. The conversion has to handle that case to keep the fraction below 1.
  EXPECT_LT(tiny.fraction, 1.0);
  EXPECT_GE(tiny.fraction, 0.0);
}

// The kind is only a label: the same fields give the same seconds whatever it says, and the
// reverse conversion just stores the kind it is given.
TEST(DateTime, KindIsIgnoredByTheConversion) {
  DateTime local = Civil(2020, 6, 15, 8, 30, 0);
  local.kind = DateTimeKind::Local;
  DateTime unspecified = local;
  unspecified.kind = DateTimeKind::Unspecified;
  EXPECT_EQ(local.SecondsSince2000(), Civil(2020, 6, 15, 8, 30, 0).SecondsSince2000());
  EXPECT_EQ(unspecified.SecondsSince2000(), local.SecondsSince2000());
  EXPECT_EQ(DateTime::FromSecondsSince2000(10, DateTimeKind::Local).kind, DateTimeKind::Local);
}

// Excess moves into the next larger field: month 13 becomes January of the next year, day 0 the
// last day of the month before, and hour 25 is 1 o'clock on the next day.
TEST(DateTime, OutOfRangeFieldsCarryOver) {
  EXPECT_EQ(Civil(2000, 13, 1).SecondsSince2000(), Civil(2001, 1, 1).SecondsSince2000());
  EXPECT_EQ(Civil(2000, 0, 1).SecondsSince2000(), Civil(1999, 12, 1).SecondsSince2000());
  EXPECT_EQ(Civil(2000, 3, 0).SecondsSince2000(), Civil(2000, 2, 29).SecondsSince2000());
  EXPECT_EQ(Civil(2000, 1, 1, 25).SecondsSince2000(), Civil(2000, 1, 2, 1).SecondsSince2000());
}

// Converting a double that is not finite or too large to an integer is undefined in C++, so such
// input needs handling first. NaN and infinity give the start of 2000, while huge finite values
// stop at the nearest end of the range.
TEST(DateTime, AbsurdTimeStampsAreClampedNotUndefined) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(DateTime::FromSecondsSince2000(nan), Civil(2000, 1, 1));
  EXPECT_EQ(DateTime::FromSecondsSince2000(inf), Civil(2000, 1, 1));
  EXPECT_EQ(DateTime::FromSecondsSince2000(1e300), Civil(9999, 12, 31, 23, 59, 59));
  EXPECT_EQ(DateTime::FromSecondsSince2000(-1e300), Civil(1, 1, 1));
}

TEST(DateTime, AddSecondsCrossesDaysAndKeepsKind) {
  DateTime t = Civil(1999, 12, 31, 23, 59, 30);
  t.kind = DateTimeKind::Local;
  // 23:59:30 plus 45.5 s runs 15.5 s past midnight, so the day, month and year all change.
  const DateTime later = t.AddSeconds(45.5);
  EXPECT_EQ(later, (DateTime{2000, 1, 1, 0, 0, 15, 0.5, DateTimeKind::Local}));
}

class WallClockTest : public ::testing::Test {
 protected:
  // The clock's setting is static and would otherwise carry over into the tests that follow.
  void TearDown() override { WallClock::ClearFixed(); }

  static double SystemSecondsSince2000() {
    using namespace std::chrono;
    const double unix = duration<double>(system_clock::now().time_since_epoch()).count();
    // 946684800 is the number of seconds from the Unix epoch in 1970 to the start of 2000.
    return unix - 946684800.0;
  }
};

TEST_F(WallClockTest, FixedTimeIsReturnedAndMovedOnlyByAdvance) {
  // The second argument is the local offset in seconds: two hours ahead turns 5 o'clock UTC into 7
  // o'clock local.
  WallClock::SetFixed(Civil(2023, 3, 4, 5, 6, 7), 3600 * 2);
  EXPECT_TRUE(WallClock::IsFixed());
  EXPECT_EQ(WallClock::UtcNow(), Civil(2023, 3, 4, 5, 6, 7));
  DateTime local = WallClock::LocalNow();
  EXPECT_EQ(local.kind, DateTimeKind::Local);
  EXPECT_EQ(local.hour, 7);
  // Read again to show that looking at the clock does not move it.
  EXPECT_EQ(WallClock::UtcNow(), Civil(2023, 3, 4, 5, 6, 7));

  WallClock::Advance(86400 + 0.5);
  EXPECT_EQ(WallClock::UtcNow(), (DateTime{2023, 3, 5, 5, 6, 7, 0.5, DateTimeKind::Utc}));
  EXPECT_EQ(WallClock::LocalNow(), (DateTime{2023, 3, 5, 7, 6, 7, 0.5, DateTimeKind::Local}));
}

TEST_F(WallClockTest, NegativeOffsetCanChangeTheLocalDate) {
  // Five hours behind 02:00 is 21:00 on the previous day, here also in the previous year.
  WallClock::SetFixed(Civil(2024, 1, 1, 2, 0, 0), -5 * 3600);
  EXPECT_EQ(WallClock::LocalNow(), (DateTime{2023, 12, 31, 21, 0, 0, 0, DateTimeKind::Local}));
}

// Bounds of an hour only separate "reads the system clock" from "reads something else".
TEST_F(WallClockTest, WithoutFixedTimeItReadsTheSystemClock) {
  WallClock::ClearFixed();
  EXPECT_FALSE(WallClock::IsFixed());
  const DateTime utc = WallClock::UtcNow();
  EXPECT_EQ(utc.kind, DateTimeKind::Utc);
  EXPECT_NEAR(utc.SecondsSince2000(), SystemSecondsSince2000(), 3600);

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ASSERT_NE(localtime_r(&now, &local), nullptr);
  const DateTime localNow = WallClock::LocalNow();
  EXPECT_EQ(localNow.kind, DateTimeKind::Local);
  // The seconds ignore the kind, so subtracting UTC from local leaves the zone's offset, which the
  // system reports in tm_gmtoff.
  EXPECT_NEAR(localNow.SecondsSince2000() - WallClock::UtcNow().SecondsSince2000(),
              static_cast<double>(local.tm_gmtoff), 3600);
}

TEST_F(WallClockTest, AdvanceWithoutFixedTimeShiftsTheSystemReading) {
  WallClock::ClearFixed();
  WallClock::Advance(10 * 86400);
  EXPECT_FALSE(WallClock::IsFixed());
  // The shift of ten days is 864000 s, far more than the tolerance, so an ignored Advance could
  // not pass.
  EXPECT_NEAR(WallClock::UtcNow().SecondsSince2000(), SystemSecondsSince2000() + 10 * 86400, 3600);
  // Clearing also drops the shift, not just a fixed time.
  WallClock::ClearFixed();
  EXPECT_NEAR(WallClock::UtcNow().SecondsSince2000(), SystemSecondsSince2000(), 3600);
}

}  // namespace
}  // namespace hotel
