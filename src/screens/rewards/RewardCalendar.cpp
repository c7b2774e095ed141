/*
 * Turns the local wall clock into date keys, countdown text and storable stamps, so that daily
 * rewards can compare plain numbers.
 */
#include "screens/rewards/RewardCalendar.h"

#include <cmath>
#include <cstdio>

#include "data/Utils.h"

namespace hotel::reward_calendar {

DateTime LocalNow() { return WallClock::LocalNow(); }

double LocalStampNow() { return Utils::ConvertToUnixTime(LocalNow()); }

int DateKey(const DateTime& date) { return date.year * 10000 + date.month * 100 + date.day; }

int DateKeyOfStamp(double localStamp) { return DateKey(Utils::ConvertFromUnixTime(localStamp)); }

// The difference from 1 January starts at 0, hence the added 1: 1 February gives 31 + 1 = 32.
int DayOfYear(const DateTime& date) {
  return static_cast<int>(DateTime::DaysFromCivil(date.year, date.month, date.day) -
                          DateTime::DaysFromCivil(date.year, 1, 1)) +
         1;
}

int SecondsToMidnight(const DateTime& local) {
  const int into = local.hour * 3600 + local.minute * 60 + local.second;
  return 86400 - into;
}

std::string ClockText(int seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

float StampForStorage(double localStamp) {
  // Unusable stamps become -1, which the ad ladder reads as unclaimed.
  if (!std::isfinite(localStamp) || localStamp <= 0) return -1.f;
  return static_cast<float>(std::floor(localStamp / 64.0) * 64.0);
}

}  // namespace hotel::reward_calendar
