#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string>
#include <vector>

namespace hotel::app {

// The game's command line.
struct GameOptions {
  int chapter = 0;  // 0: the game's own start; else the level to open
  int level = 0;
  std::filesystem::path assets;  // empty: the source tree's
  std::filesystem::path data;    // empty: the default data folder
  std::uint64_t seed = 1;
  double screenshotAfter = 0;    // seconds of real time, with screenshotFile
  std::filesystem::path screenshotFile;
  double quitAfter = 0;          // seconds of real time; 0: until closed
  std::string bot;               // empty: the player plays
  std::filesystem::path script;  // taps to play instead of the player
  int saveGeneration = 0;        // which save of the history to start from; 0 the newest
  bool profile = false;
  bool help = false;
};

// Parses argv (without the program name); on a bad argument gives nullopt and says why.
std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string* error);
const char* GameUsage();

}  // namespace hotel::app
