#pragma once
#include <vector>

#include "app/common/LevelRunner.h"
#include "app/common/SimScript.h"

namespace hotel::app {

// Plays a script: each tap at its session time, each press when its screen shows.
class ScriptPlayer : public Player {
 public:
  explicit ScriptPlayer(std::vector<ScriptAction> actions);
  void OnFrame(LevelRunner& runner) override;
  bool AnswerSecondChance(LevelRunner& runner) override;
  // Presses for other screens and scenes ("WinState", "Splash"), once each, in order.
  void OnAnyFrame(LevelRunner& runner) override;
  // Taps that named nothing tappable (for the simulator's warnings).
  int missedTaps() const { return missed_; }

 private:
  std::vector<ScriptAction> taps_;
  std::vector<ScriptAction> presses_;
  std::size_t nextTap_ = 0;
  int missed_ = 0;
};

}  // namespace hotel::app
