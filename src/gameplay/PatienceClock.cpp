/*
 * Turns elapsed seconds into a phase and that phase's filled share.
 */
#include "gameplay/PatienceClock.h"

namespace hotel {

PatienceClock::Phase PatienceClock::PhaseAt(float elapsed) const {
  const float g = phases[0], y = phases[1], r = phases[2];
  if (elapsed < g) return Phase::Green;
  if (elapsed < g + y) return Phase::Yellow;
  if (elapsed < g + y + r) return Phase::Red;
  return Phase::Over;
}

// With phases 10, 5, 5, elapsed 12 is Yellow and 2 / 5 = 0.4 full. PhaseAt skips zero-length
// phases, so its result never divides by zero here.
float PatienceClock::Fill(Phase phase, float elapsed) const {
  const float g = phases[0], y = phases[1], r = phases[2];
  switch (phase) {
    case Phase::Green:
      return elapsed / g;
    case Phase::Yellow:
      return (elapsed - g) / y;
    case Phase::Red:
      return (elapsed - g - y) / r;
    case Phase::Over:
      break;
  }
  return 1;
}

}  // namespace hotel
