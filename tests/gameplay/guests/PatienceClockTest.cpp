/*
 * Checks the arithmetic that turns the seconds waited into a phase, a clock face and a fill. It
 * needs no scene: each clock is built from three phase lengths and queried directly.
 */
#include <gtest/gtest.h>

#include "gameplay/PatienceClock.h"

namespace hotel::test {
namespace {

using Phase = PatienceClock::Phase;

TEST(PatienceClock, PhasesFacesAndFillsAlongTheWait) {
  const PatienceClock wait{{10, 4, 2}};
  EXPECT_FLOAT_EQ(wait.Total(), 16);
  struct Case {
    float elapsed;
    Phase phase;
    int face;
    float fill;
  };
  // A boundary belongs to the next phase, so 10 s is already yellow with fill 0. At 13 s yellow is
  // (13 - 10) / 4 = 0.75 full.
  for (const Case& c : {Case{0, Phase::Green, 0, 0}, Case{5, Phase::Green, 0, 0.5f}, Case{10, Phase::Yellow, 1, 0},
                        Case{13, Phase::Yellow, 1, 0.75f}, Case{15, Phase::Red, 2, 0.5f}}) {
    SCOPED_TRACE(c.elapsed);
    EXPECT_EQ(wait.PhaseAt(c.elapsed), c.phase);
    EXPECT_EQ(PatienceClock::Face(c.phase), c.face);
    EXPECT_FLOAT_EQ(wait.Fill(c.phase, c.elapsed), c.fill);
  }
  // The end of red is over, but the wait runs out only past it.
  EXPECT_EQ(wait.PhaseAt(16), Phase::Over);
  EXPECT_FALSE(wait.RunOut(16));
  EXPECT_TRUE(wait.RunOut(16.01f));
}

TEST(PatienceClock, AnEmptyPhaseIsSkipped) {
  const PatienceClock noGreen{{0, 3, 3}};
  EXPECT_EQ(noGreen.PhaseAt(0), Phase::Yellow);
  const PatienceClock none{{0, 0, 0}};
  // With no time at all the phase is over at once, yet 0 is not past a total of 0.
  EXPECT_EQ(none.PhaseAt(0), Phase::Over);
  EXPECT_FALSE(none.RunOut(0));
}

}  // namespace
}  // namespace hotel::test
