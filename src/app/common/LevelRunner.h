#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "app/common/SimOptions.h"

namespace hotel {
class Engine;
class GameObject;
class GameController;
}  // namespace hotel

namespace hotel {
class DataFolderLock;
}

namespace hotel::app {

class LevelRunner;

// What the simulator prints when a level is over.
struct LevelResult {
  std::string level;
  std::uint64_t seed = 0;
  bool won = false;
  bool finished = false;  // false: stopped by the frame limit
  int coinGain = 0, likeGain = 0, happyGain = 0, servedGain = 0;
  int guestOut = 0, throwCount = 0, noServeCount = 0, retryCount = 0;
  double gameTime = 0;
  std::int64_t frames = 0;
  std::string ToJson() const;
};

// Something that plays: a script or a bot. It acts only through the runner's taps.
class Player {
 public:
  virtual ~Player() = default;
  // Called once per frame while the session plays.
  virtual void OnFrame(LevelRunner& runner) = 0;
  // The second-chance screen is open; true when the player answered it.
  virtual bool AnswerSecondChance(LevelRunner& runner) { return false; }
  // Called once per frame whatever shows (splash, lobby, a level's end screens).
  virtual void OnAnyFrame(LevelRunner& runner) {}
  // A press for this screen is still to come (a tutorial step it means to answer).
  virtual bool WillAnswer(const std::string& screen) const { return false; }
};

class LevelDriver;

// Boots the game and plays its levels. The window and the simulator both run the game
// through it: the same boot scene, scene flow, level screens and level driver; they
// differ only in who taps (a person, a script or a bot) and in how the clock advances
// (the wall clock, or fixed virtual steps).
class LevelRunner {
 public:
  // The simulator fixes the wall clock so that a run is the same on every day; the
  // window keeps the real one.
  explicit LevelRunner(SimOptions options, bool fixWallClock = true);
  ~LevelRunner();

  // Boots and opens the options' level directly; false with a message when the level
  // cannot start.
  bool Setup(std::string* error);
  // Boots and waits for the save, leaving the splash out (the caller opens a scene).
  bool BootWithoutSplash(std::string* error);
  // Boots and leaves the game to its own flow: splash, then the first level or the lobby.
  bool Boot(std::string* error);
  // Plays the open level to its end on the virtual clock.
  LevelResult Play(Player* player);
  // Who plays the levels from now on, in the window or in the simulator.
  LevelDriver& driver() { return *driver_; }
  // One frame of the virtual clock.
  void Frame();
  // The result of the level now open (after its end, or so far).
  LevelResult Result() const;

  Engine& engine() { return *engine_; }
  const SimOptions& options() const { return options_; }
  // The level's scene ("Hotel_1_5"), known after Setup.
  const std::string& levelSceneName() const { return sceneName_; }
  GameController* session() const;
  // Game time since the session's play began.
  double SessionTime() const;

  // Taps as a finger would (the machine must be selectable and active).
  bool TapItem(int itemId);
  // A machine or room with that item id is in the loaded scenes.
  bool HasItem(int itemId) const;
  bool TapNamed(const std::string& name);
  GameObject* FindNamed(const std::string& name) const;
  // The second-chance answers a screen's buttons give.
  void DeclineSecondChance();
  void ContinueWithGems();
  // Presses a button by its object path, as a finger on it would.
  bool PressButton(const std::string& path);
  bool SecondChanceShown() const;
  // A screen state or a scene of that name shows, settled (no transition, no scene change).
  bool Showing(const std::string& screenOrScene) const;
  // Empty, or why the trace file is incomplete (a write failed: disk full, closed pipe).
  std::string TraceError();

 private:
  bool StartEngine(std::string* error);
  void TraceCounters();
  SimOptions options_;
  std::unique_ptr<DataFolderLock> lock_;  // outlives the engine, which writes the folder
  std::unique_ptr<Engine> engine_;
  std::ofstream trace_;
  std::string lastCounters_;
  bool started_ = false;
  bool fixWallClock_ = true;
  bool offline_ = false;  // the service addresses are cleared for this run
  std::string sceneName_;
  LevelDriver* driver_ = nullptr;
  double measuredGameTime_ = -1;
};

}  // namespace hotel::app
