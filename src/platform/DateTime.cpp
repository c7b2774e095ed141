/*
 * Converts between calendar fields and seconds since 2000, and reads a wall clock that can be
 * fixed or shifted. Conversions go through whole days since 1970: CivilToDays one way,
 * CivilFromDays the other, with FloorDiv keeping times before the epoch on the right day. The
 * clock functions share one ClockState under its mutex: a fixed time wins over the system clock,
 * and Advance moves whichever is in use.
 */
#include "platform/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace hotel {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Howard Hinnant's civil_from_days: valid for any day count in range.
void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
  // Days are counted from 1 March of year 0, so a leap day falls at the end of its year. Day 0
  // (1970-01-01) becomes 719468: era 4, day 135080 of it, year 369, day 306 of that year, which is
  // 1 January 1970.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The last term matters only on an era's final day: for 2000-02-29 doe is 146096, giving 145999
  // / 365 = 399, where 146000 would give year 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

constexpr std::int64_t CivilToDays(std::int64_t y, int m, int d) {
  // Normalise the month so that out-of-range months carry into the year.
  std::int64_t m0 = static_cast<std::int64_t>(m) - 1;
  // The year takes its carry before m0 is reduced. Month 13 gives m0 12, so one year on and
  // January; month 0 gives m0 -1, so one year back and December.
  y += FloorDiv(m0, 12);
  m0 -= FloorDiv(m0, 12) * 12;
  const std::int64_t mm = m0 + 1;
  y -= mm <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (mm > 2 ? mm - 3 : mm + 9) + 2) / 5;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Day is linear, so days outside the month carry over.
  return era * 146097 + doe - 719468 + (static_cast<std::int64_t>(d) - 1);
}

constexpr std::int64_t kDays1970To2000 = CivilToDays(2000, 1, 1);
// The span of years 1 to 9999, as seconds since 2000 (the last whole second of 9999).
constexpr double kMinSeconds = static_cast<double>((CivilToDays(1, 1, 1) - kDays1970To2000) * kSecondsPerDay);
constexpr double kMaxSeconds = static_cast<double>((CivilToDays(10000, 1, 1) - kDays1970To2000) * kSecondsPerDay - 1);

struct ClockState {
  std::mutex mutex;
  bool fixed = false;
  double fixedUtc = 0;     // seconds since 2000, when fixed
  int localOffset = 0;     // seconds, when fixed
  double systemShift = 0;  // seconds added to the system clock, when not fixed
};

ClockState& State() {
  static ClockState state;
  return state;
}

// System time as whole seconds since 1970 plus a fraction in [0, 1), moved by `shift`.
void SystemNow(double shift, std::int64_t& whole, double& fraction) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  const std::int64_t seconds = FloorDiv(micros, 1000000);
  // The shift is floored so that its remainder is never negative. At 100.5 s a shift of -0.25
  // splits into -1 and 0.75: whole 99, fraction 1.25, carried below to 100 and 0.25.
  const double shiftWhole = std::floor(shift);
  whole = seconds + static_cast<std::int64_t>(shiftWhole);
  fraction = static_cast<double>(micros - seconds * 1000000) / 1e6 + (shift - shiftWhole);
  if (fraction >= 1.0) {
    fraction -= 1.0;
    ++whole;
  }
}

}  // namespace

std::int64_t DateTime::DaysFromCivil(std::int64_t y, int m, int d) { return CivilToDays(y, m, d); }

double DateTime::SecondsSince2000() const {
  const std::int64_t days = DaysFromCivil(year, month, day) - kDays1970To2000;
  const std::int64_t whole =
      days * kSecondsPerDay + static_cast<std::int64_t>(hour) * 3600 + static_cast<std::int64_t>(minute) * 60 + second;
  return static_cast<double>(whole) + fraction;
}

DateTime DateTime::FromSecondsSince2000(double seconds, DateTimeKind kind) {
  // Comes before the range tests, which a NaN would pass unchanged into the integer conversion
  // below.
  if (!std::isfinite(seconds)) seconds = 0;
  if (seconds < kMinSeconds) seconds = kMinSeconds;
  if (seconds > kMaxSeconds) seconds = kMaxSeconds;
  double wholeSeconds = std::floor(seconds);
  double fraction = seconds - wholeSeconds;
  // For -1e-20 the floor is -1 and the difference rounds to 1.0, so this moves on to second 0.
  if (fraction >= 1.0) {  // rounding of tiny negative values
    wholeSeconds += 1;
    fraction = 0;
  }
  const auto whole = static_cast<std::int64_t>(wholeSeconds);
  // -1 second gives day -1 and second 86399, 23:59:59 on 1999-12-31; truncating division would
  // give day 0 and a negative time.
  const std::int64_t days = FloorDiv(whole, kSecondsPerDay);
  const std::int64_t secondOfDay = whole - days * kSecondsPerDay;

  DateTime t;
  std::int64_t y = 0;
  CivilFromDays(days + kDays1970To2000, y, t.month, t.day);
  t.year = static_cast<int>(y);
  t.hour = static_cast<int>(secondOfDay / 3600);
  t.minute = static_cast<int>(secondOfDay / 60 % 60);
  t.second = static_cast<int>(secondOfDay % 60);
  t.fraction = fraction;
  t.kind = kind;
  return t;
}

DateTime WallClock::UtcNow() {
  ClockState& s = State();
  std::unique_lock lock(s.mutex);
  if (s.fixed) return DateTime::FromSecondsSince2000(s.fixedUtc, DateTimeKind::Utc);
  const double shift = s.systemShift;
  // The shift has been copied, so the system clock is read without holding up other callers.
  lock.unlock();
  std::int64_t whole = 0;
  double fraction = 0;
  SystemNow(shift, whole, fraction);
  const double since2000 = static_cast<double>(whole - kDays1970To2000 * kSecondsPerDay) + fraction;
  return DateTime::FromSecondsSince2000(since2000, DateTimeKind::Utc);
}

DateTime WallClock::LocalNow() {
  ClockState& s = State();
  std::unique_lock lock(s.mutex);
  if (s.fixed) return DateTime::FromSecondsSince2000(s.fixedUtc + s.localOffset, DateTimeKind::Local);
  const double shift = s.systemShift;
  lock.unlock();
  std::int64_t whole = 0;
  double fraction = 0;
  SystemNow(shift, whole, fraction);
  const auto t = static_cast<std::time_t>(whole);
  std::tm local{};
  // If no local time can be worked out, the UTC reading is returned, marked Local.
  if (localtime_r(&t, &local) == nullptr) {
    const double since2000 = static_cast<double>(whole - kDays1970To2000 * kSecondsPerDay) + fraction;
    return DateTime::FromSecondsSince2000(since2000, DateTimeKind::Local);
  }
  DateTime d;
  d.year = local.tm_year + 1900;
  d.month = local.tm_mon + 1;
  d.day = local.tm_mday;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  d.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
  d.fraction = fraction;
  d.kind = DateTimeKind::Local;
  return d;
}

void WallClock::SetFixed(DateTime utc, int localOffsetSeconds) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.fixed = true;
  s.fixedUtc = utc.SecondsSince2000();
  s.localOffset = localOffsetSeconds;
  s.systemShift = 0;
}

void WallClock::ClearFixed() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.fixed = false;
  s.fixedUtc = 0;
  s.localOffset = 0;
  s.systemShift = 0;
}

void WallClock::Advance(double seconds) {
  // A NaN would get through clamp and stay in the clock state for later readings.
  if (!std::isfinite(seconds)) return;
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  // Bounded so that the shifted reading stays a representable date.
  constexpr double kLimit = 1e12;
  if (s.fixed) s.fixedUtc = std::clamp(s.fixedUtc + seconds, -kLimit, kLimit);
  else
    s.systemShift = std::clamp(s.systemShift + seconds, -kLimit, kLimit);
}

bool WallClock::IsFixed() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  return s.fixed;
}

}  // namespace hotel
