#pragma once
#include <functional>
#include <memory>

#include "platform/Engine.h"
#include "platform/Object.h"

namespace hotel {
class GameController;
}

namespace hotel::app {

class LevelRunner;
class Player;

// Plays every level that opens, in the window and in the simulator alike, at the
// frame's input phase: the player taps while the session plays and answers the second
// chance through the screen's buttons; an offer the player leaves unanswered is
// declined. With no player (a person at the window) it only starts a level whose scene
// has no screens to start it.
class LevelDriver : public EngineSystem {
 public:
  explicit LevelDriver(LevelRunner& runner) : runner_(runner) {}

  // A player kept by the caller, for every level from now on (null: a person).
  void SetPlayer(Player* player);
  // A fresh player for each level that opens (bots keep per-level plans).
  void SetPlayerFactory(std::function<std::unique_ptr<Player>()> make);

  void OnInput() override;

 private:
  Player* CurrentPlayer() const { return owned_ ? owned_.get() : player_; }
  LevelRunner& runner_;
  Player* player_ = nullptr;
  std::function<std::unique_ptr<Player>()> make_;
  std::unique_ptr<Player> owned_;
  Ref<GameController> session_;
  double startBy_ = 0;
  int answeredFrames_ = -1;
};

}  // namespace hotel::app
