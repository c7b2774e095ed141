#pragma once
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hotel::app {

// The two programs that share the option table.
enum class Program { Game, Sim };

// Every option of `hotel` and `hotel-sim`. Each program accepts the rows of the table
// that name it (see AppOptions.cpp); the rest keep their defaults.
struct AppOptions {
  int chapter = 0;  // 0: the game's own start (splash, lobby); else the level to open
  int level = 0;
  std::filesystem::path assets;  // empty: the source tree's
  std::filesystem::path data;    // empty: the game's default folder; the simulator writes nothing
  std::uint64_t seed = 1;
  std::string bot;                  // empty: a person (window) or the script (simulator) plays
  std::filesystem::path script;     // taps to play
  std::vector<std::string> boosts;  // picked on the play panel before the level
  int saveGeneration = 0;           // which save of the history to start from; 0 the newest
  // Window only.
  double screenshotAfter = 0;  // seconds of real time, with screenshotFile
  std::filesystem::path screenshotFile;
  double quitAfter = 0;  // seconds of real time; 0: until closed
  bool profile = false;
  int windowWidth = 1280;  // the window's first size
  int windowHeight = 720;
  int fromNotification = 0;  // the local notification that opened the game; 0: none
  // Simulator only.
  int fps = 60;
  std::filesystem::path trace;
  int runs = 1;
  std::int64_t frames = -1;  // frames played after the level opened; -1: to its end
  bool campaign = false;
  double days = 30;  // the campaign's limit in virtual days
  bool help = false;
};

// Parses argv (without the program name) by the shared table; nullopt with the reason.
std::optional<AppOptions> ParseAppOptions(Program program, const std::vector<std::string>& args, std::string* error);
// The option lines of the program's usage text, from the same table.
std::string OptionHelp(Program program);

// The whole text as a number of type T (no sign tricks, no trailing characters).
template <class T>
bool ParseNumber(const std::string& text, T* out) {
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, *out);
  return r.ec == std::errc() && r.ptr == end;
}

// "2_7" -> chapter 2, level 7.
bool ParseLevelName(const std::string& text, int* chapter, int* level);

}  // namespace hotel::app
