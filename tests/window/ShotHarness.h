// What the screenshot tools (hotel-*-shots) share: boots the game on a throw-away save,
// lets the tool's table set the save up for one picture, opens the lobby, runs the planned
// presses on real time and writes the window's picture.
// Usage of every tool: hotel-<name>-shots SHOT FILE.png [WIDTH HEIGHT]
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hotel {

class Engine;
class DataController;
class LevelDataController;

namespace shots {

// One planned step, `at` seconds of real time after the lobby opens: presses the button at
// `path`, or types `typed` into the input field there, or runs `run`.
struct Press {
  double at;
  std::string path;
  std::string typed = {};
  std::function<void()> run = {};
};

// What a tool's table fills in for one picture.
struct ShotSetup {
  Engine& engine;
  const std::string& shot;
  DataController& data;
  LevelDataController& levels;
  std::vector<Press> presses = {};
  double after = 3;  // seconds after the lobby opens; HOTEL_SHOT_AFTER overrides it
  // Whether the current level is found after the table, unless it set a level just won.
  bool initLevels = true;
};

struct ShotTool {
  std::string name;   // "lobby": the program hotel-lobby-shots, its saves hotel-lobby-shot-*
  std::string title;  // the window's
  std::optional<int> hearts = 4;
  // HOME in the throw-away folder, so what the game writes there stays out of the user's.
  bool privateHome = false;
  // Sets how the lobby's requests for another scene are answered; unset: they are logged.
  std::function<void(const std::string& shot)> sceneRequests = {};
  // More to wait for at the splash: the boot then runs on real time, for up to 30 s, and
  // fails with `notReady`.
  std::function<bool(const std::string& shot)> ready = {};
  std::string notReady = {};
  // The table: 0, or the exit code (Unknown(shot) for a shot it does not know).
  std::function<int(ShotSetup&)> prepare;
};

int Run(const ShotTool& tool, int argc, char** argv);

int Unknown(const std::string& shot);
void LogSceneRequests();
// The first n levels of the hotel won.
void Win(int hotel, int n);
// Today's daily reward taken (or as of `date`, yyyymmdd), so its pop-up does not cover the lobby.
void DailyRewardTaken(Engine& engine, std::optional<int> date = std::nullopt);

}  // namespace shots
}  // namespace hotel
