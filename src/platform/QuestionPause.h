#pragma once
#include "platform/Time.h"

namespace hotel {

// Holds the game clock still while the window asks a question over the game (the quit
// question), and gives the game back the time scale it had, or the one it asked for
// while the question was up (a screen closing on the real clock resumes play).
class QuestionPause {
 public:
  // Called once a frame, before the engine's frame, with whether the question shows.
  void Update(ClockState& clock, bool asking) {
    if (asking) {
      if (!holding_ || clock.timeScale != 0) resumeScale_ = clock.timeScale;
      holding_ = true;
      clock.timeScale = 0;
    } else if (holding_) {
      holding_ = false;
      clock.timeScale = resumeScale_;
    }
  }
  bool holding() const { return holding_; }

 private:
  bool holding_ = false;
  double resumeScale_ = 1;
};

}  // namespace hotel
