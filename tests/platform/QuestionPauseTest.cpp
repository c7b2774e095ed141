// The quit question stops the game clock while it shows and gives play back after.
#include <gtest/gtest.h>

#include "platform/QuestionPause.h"

namespace hotel {
namespace {

TEST(QuestionPause, StopsTheClockWhileAskedAndGivesBackTheScaleItFound) {
  const struct {
    double before;  // the game's time scale when the question opens
    const char* what;
  } cases[] = {{1, "playing"}, {0, "already paused (a goal card, the pause screen)"}, {2, "sped up"}};
  for (const auto& c : cases) {
    ClockState clock;
    clock.timeScale = c.before;
    QuestionPause pause;
    pause.Update(clock, false);
    EXPECT_EQ(clock.timeScale, c.before) << c.what << ": no question, nothing held";
    for (int frame = 0; frame < 3; ++frame) {
      pause.Update(clock, true);
      EXPECT_EQ(clock.timeScale, 0) << c.what;
    }
    pause.Update(clock, false);
    EXPECT_EQ(clock.timeScale, c.before) << c.what;
    EXPECT_FALSE(pause.holding());
  }
}

TEST(QuestionPause, KeepsTheClockStillWhenTheGameResumesBehindTheQuestion) {
  ClockState clock;
  clock.timeScale = 0;  // a screen of the game holds play
  QuestionPause pause;
  pause.Update(clock, true);
  clock.timeScale = 1;  // that screen closes on the real clock while the question shows
  pause.Update(clock, true);
  EXPECT_EQ(clock.timeScale, 0) << "the question still holds play";
  pause.Update(clock, false);
  EXPECT_EQ(clock.timeScale, 1) << "play goes on as the game asked";
}

}  // namespace
}  // namespace hotel
