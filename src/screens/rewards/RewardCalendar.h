#pragma once
#include <string>

#include "platform/DateTime.h"

namespace hotel::reward_calendar {

// Rewards that come once a day go by the player's local calendar date, read from the
// engine's wall clock.
DateTime LocalNow();
// The local time stamp (seconds since 2000-01-01 in local wall-clock time).
double LocalStampNow();
// A date as one comparable number, yyyymmdd (20261224).
int DateKey(const DateTime& date);
int DateKeyOfStamp(double localStamp);
// 1 to 366.
int DayOfYear(const DateTime& date);
// Whole seconds from `local` to the next local midnight (1 to 86400).
int SecondsToMidnight(const DateTime& local);
// "HH:MM:SS" of whole seconds.
std::string ClockText(int seconds);
// A stamp kept in a 32-bit float setting, floored to 64 s first: a float holds such
// values exactly for centuries around now, so the stored stamp keeps its date (rounding
// could carry a claim at 23:59:50 over into the next day).
float StampForStorage(double localStamp);

}  // namespace hotel::reward_calendar
