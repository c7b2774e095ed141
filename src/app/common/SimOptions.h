#pragma once
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hotel::app {

// The simulator's command line.
struct SimOptions {
  int chapter = 0;
  int level = 0;
  std::filesystem::path assets;  // empty: the source tree's assets
  std::filesystem::path data;    // empty: nothing is written
  std::uint64_t seed = 1;
  int fps = 60;
  std::filesystem::path script;
  std::string bot;
  std::filesystem::path trace;
  int runs = 1;
  int saveGeneration = 0;  // which save of the history to start from; 0 the newest
  bool help = false;
};

// Parses argv; on a bad argument gives nullopt and says why in `error`.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string* error);
const char* SimUsage();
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
