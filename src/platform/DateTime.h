#pragma once
#include <cstdint>

namespace hotel {

// Kept for information only: conversions never shift by a time zone.
enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A civil (proleptic Gregorian) date and time. Time stamps count civil seconds from
// 2000-01-01 00:00:00, so a local date and time gives local wall-clock seconds.
struct DateTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  double fraction = 0.0;  // of a second, in [0, 1)
  DateTimeKind kind = DateTimeKind::Unspecified;

  // Fields out of range carry over (month 13 is January of the next year, day 0 the
  // last day of the previous month).
  double SecondsSince2000() const;
  // Non-finite input gives 2000-01-01; the result is clamped to the years 1 to 9999.
  static DateTime FromSecondsSince2000(double seconds, DateTimeKind kind = DateTimeKind::Utc);
  DateTime AddSeconds(double seconds) const { return FromSecondsSince2000(SecondsSince2000() + seconds, kind); }

  // Days from 1970-01-01 to the given civil date (negative before it).
  static std::int64_t DaysFromCivil(std::int64_t year, int month, int day);

  bool operator==(const DateTime&) const = default;
};

// The one place wall-clock time is read. Tests and the simulator fix it or move it on.
class WallClock {
 public:
  static DateTime UtcNow();
  static DateTime LocalNow();
  // From now on UtcNow is `utc` (its kind ignored) and LocalNow is `utc` plus the offset,
  // both moved only by Advance.
  static void SetFixed(DateTime utc, int localOffsetSeconds);
  // Back to the system clock with no offset.
  static void ClearFixed();
  // Moves the fixed time on, or, when none is fixed, shifts the system clock's reading.
  static void Advance(double seconds);
  static bool IsFixed();
};

}  // namespace hotel
