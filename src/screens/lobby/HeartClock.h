#pragma once

#include <string>

namespace hotel {

// The energy arithmetic: one heart per period of real time up to the stock's maximum,
// on UTC time stamps, so the clock also runs while the game is closed.
//
// Two rules are stricter than a plain "hearts = elapsed / period": a clock set back
// (or a stamp in the future) never takes hearts away, it only restarts the period at
// now; and hearts owed for whole periods move the period's start on by those periods,
// so the part of a period already waited is kept.
class HeartClock {
 public:
  static constexpr double kPeriod = 1800;  // seconds per heart
  static constexpr int kMaxHearts = 5;

  // The game's time stamp of the current UTC time.
  static double UtcNow();

  struct State {
    int heart = 0;
    double heartTimeStamp = 0;  // start of the running refill period
    bool operator==(const State&) const = default;
  };

  // Every heart owed since the period started (the lobby's catch-up).
  static State CatchUp(State s, double now);
  // The once-a-second tick: at most one heart, once more than a full period has passed.
  static State Tick(State s, double now);
  // The wall clock jumped by `jump` seconds between two readings of a running game:
  // the period's start moves with it, so the time already waited stays waited.
  static State FollowClockJump(State s, double jump);
  // Whole seconds until the next heart (0 to a period); 0 when the stock is full.
  static int SecondsToNextHeart(State s, double now);
  // Unlimited energy left after `now`, written last at `stamp` with `duration` left.
  static int UnlimitedLeft(int duration, double stamp, double now);
  // "MM:SS" with the minutes unbounded (7200 s gives "120:00").
  static std::string CountdownText(int seconds);
};

}  // namespace hotel
