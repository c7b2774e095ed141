#pragma once
#include <array>

namespace hotel {

// A wait in three phases, green, yellow and red, in seconds: how long a guest stands in
// a line and how long a room waits for its order. A value: the waiter keeps the time
// elapsed and asks the clock what it means.
struct PatienceClock {
  enum class Phase { Green, Yellow, Red, Over };

  std::array<float, 3> phases{0, 0, 0};

  float Total() const { return phases[0] + phases[1] + phases[2]; }
  // Seconds left of the whole wait after `elapsed` (below zero once it has run out).
  float Left(float elapsed) const { return Total() - elapsed; }
  // Over from the end of red on; the wait has run out only past it (RunOut).
  Phase PhaseAt(float elapsed) const;
  bool RunOut(float elapsed) const { return elapsed > Total(); }
  // The round clock's face for a phase (0 green, 1 yellow, 2 red) and how full it is
  // after `elapsed` seconds of the whole wait.
  static int Face(Phase phase) { return static_cast<int>(phase); }
  float Fill(Phase phase, float elapsed) const;
};

}  // namespace hotel
