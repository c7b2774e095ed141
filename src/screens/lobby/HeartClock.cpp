/*
 * Works out hearts from a count and a stamp in Unix seconds that marks where the current refill
 * period began. CatchUp pays all the elapsed periods at once, whereas Tick pays at most one heart
 * per call. Both restart the period when the stamp lies in the future.
 */
#include "screens/lobby/HeartClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/Utils.h"
#include "platform/DateTime.h"

namespace hotel {
namespace {
// A stamp that is not a number would keep every comparison false for ever.
double Sane(double stamp, double now) { return std::isfinite(stamp) ? stamp : now; }
}  // namespace

double HeartClock::UtcNow() { return Utils::ConvertToUnixTime(WallClock::UtcNow()); }

HeartClock::State HeartClock::CatchUp(State s, double now) {
  s.heart = std::clamp(s.heart, 0, kMaxHearts);
  s.heartTimeStamp = Sane(s.heartTimeStamp, now);
  const double elapsed = now - s.heartTimeStamp;
  if (elapsed < 0) {
    s.heartTimeStamp = now;
    return s;
  }
  if (s.heart >= kMaxHearts) return s;
  const double periods = std::floor(elapsed / kPeriod);
  // Capped before the cast, since a very old stamp could give more periods than an int holds.
  const int owed = static_cast<int>(std::min<double>(periods, kMaxHearts));
  if (owed <= 0) return s;
  s.heart = std::min(kMaxHearts, s.heart + owed);
  // Below the maximum the stamp moves by whole periods only: after 2.5 periods two hearts are paid
  // and the half period already waited still counts.
  s.heartTimeStamp = s.heart >= kMaxHearts ? now : s.heartTimeStamp + owed * kPeriod;
  return s;
}

HeartClock::State HeartClock::Tick(State s, double now) {
  s.heart = std::clamp(s.heart, 0, kMaxHearts);
  s.heartTimeStamp = Sane(s.heartTimeStamp, now);
  const double elapsed = now - s.heartTimeStamp;
  if (elapsed < 0) {
    s.heartTimeStamp = now;
    return s;
  }
  // At exactly one period Tick still waits, while CatchUp already pays.
  if (elapsed <= kPeriod) return s;
  if (s.heart >= kMaxHearts) {
    // A full stock keeps its stamp moving, so the first heart spent waits a full period.
    s.heartTimeStamp = now;
    return s;
  }
  ++s.heart;
  s.heartTimeStamp = s.heart >= kMaxHearts ? now : s.heartTimeStamp + kPeriod;
  return s;
}

HeartClock::State HeartClock::FollowClockJump(State s, double jump) {
  if (std::isfinite(jump)) s.heartTimeStamp += jump;
  return s;
}

int HeartClock::SecondsToNextHeart(State s, double now) {
  if (s.heart >= kMaxHearts) return 0;
  const double elapsed = std::max(0.0, now - Sane(s.heartTimeStamp, now));
  return static_cast<int>(std::clamp(kPeriod - elapsed, 0.0, kPeriod));
}

int HeartClock::UnlimitedLeft(int duration, double stamp, double now) {
  if (duration <= 0) return 0;
  const double spent = std::isfinite(stamp) ? std::max(0.0, now - stamp) : 0.0;
  // Only whole seconds are taken off: a duration of 10 with 3.7 seconds spent leaves 7.
  return static_cast<int>(std::max(0.0, duration - std::floor(spent)));
}

std::string HeartClock::CountdownText(int seconds) {
  seconds = std::max(0, seconds);
  char buffer[32];
  // Minutes do not roll over into hours, so 3725 seconds reads 62:05.
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60, seconds % 60);
  return buffer;
}

}  // namespace hotel
