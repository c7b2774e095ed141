#pragma once
#include <string>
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
  bool WillAnswer(const std::string& screen) const override;
  // Taps that named nothing tappable (for the simulator's warnings).
  int missedTaps() const { return missed_; }
  // Tap targets the level did not have at all (item ids, object names): script errors.
  const std::vector<std::string>& unknownTargets() const { return unknown_; }

 private:
  std::vector<ScriptAction> taps_;
  std::vector<ScriptAction> presses_;
  std::size_t nextTap_ = 0;
  int missed_ = 0;
  std::vector<std::string> unknown_;
};

}  // namespace hotel::app
