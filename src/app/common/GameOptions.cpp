#include "app/common/GameOptions.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>

#include "app/common/SimOptions.h"

namespace hotel::app {
namespace {


// Seconds for the timers: finite, not negative, at most a day.
bool ParseSeconds(const std::string& text, double* out) {
  double v = 0;
  if (!ParseNumber(text, &v) || !std::isfinite(v) || v < 0 || v > 86400) return false;
  *out = v;
  return true;
}

}  // namespace

const char* GameUsage() {
  return "usage: hotel [--level C_L] [--assets DIR] [--data DIR] [--seed N]\n"
         "             [--screenshot-after S FILE] [--quit-after S] [--bot NAME] [--script FILE]\n"
         "Opens the game's window (1280x720, resizable). Escape or closing the window quits;\n"
         "F12 saves a picture to the pictures folder.\n"
         "  --level C_L                hotel C, level L (for example 1_1)\n"
         "  --assets DIR               the game's assets (default: the source tree's)\n"
         "  --data DIR                 the player's data folder (default: $XDG_DATA_HOME/hotel)\n"
         "  --seed N                   random seed (default 1)\n"
         "  --screenshot-after S FILE  after S seconds, write the window's picture to FILE (PNG) and quit\n"
         "  --quit-after S             quit after S seconds\n"
         "  --bot NAME                 let a bot play (expert, casual): a demonstration\n"
         "  --script FILE              play the taps of a simulator script (tests, pictures)\n"
         "  --profile                  at the end, print the CPU time per frame of logic and drawing\n"
         "  --save-generation N        start from the Nth older save (0 the newest, up to 4)\n";
}

std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string* error) {
  GameOptions o;
  auto fail = [&](const std::string& why) -> std::optional<GameOptions> {
    if (error) *error = why;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
      return o;
    }
    if (a.rfind("--", 0) != 0) return fail("unexpected argument '" + a + "'");
    if (a == "--profile") {
      o.profile = true;
      continue;
    }
    static constexpr const char* kKnown[] = {"--level", "--assets", "--data", "--seed", "--screenshot-after",
                                             "--quit-after", "--bot", "--script", "--save-generation"};
    if (std::find(std::begin(kKnown), std::end(kKnown), a) == std::end(kKnown))
      return fail("unknown option '" + a + "'");
    if (i + 1 >= args.size()) return fail(a + " needs a value");
    const std::string& v = args[++i];
    if (a == "--level") {
      if (!ParseLevelName(v, &o.chapter, &o.level))
        return fail("--level wants C_L with positive numbers, got '" + v + "'");
    } else if (a == "--assets") {
      o.assets = v;
    } else if (a == "--data") {
      o.data = v;
    } else if (a == "--seed") {
      if (!ParseNumber(v, &o.seed)) return fail("--seed wants a whole number, got '" + v + "'");
    } else if (a == "--screenshot-after") {
      if (!ParseSeconds(v, &o.screenshotAfter))
        return fail("--screenshot-after wants seconds (0 to 86400), got '" + v + "'");
      if (i + 1 >= args.size() || args[i + 1].empty()) return fail("--screenshot-after needs a file after the seconds");
      o.screenshotFile = args[++i];
    } else if (a == "--script") {
      o.script = v;
    } else if (a == "--save-generation") {
      if (!ParseNumber(v, &o.saveGeneration) || o.saveGeneration < 0 || o.saveGeneration > 4)
        return fail("--save-generation wants 0 (the newest save) to 4, got '" + v + "'");
    } else if (a == "--bot") {
      if (v != "expert" && v != "casual") return fail("unknown bot '" + v + "' (expert, casual)");
      o.bot = v;
    } else if (a == "--quit-after") {
      if (!ParseSeconds(v, &o.quitAfter) || o.quitAfter <= 0)
        return fail("--quit-after wants seconds (above 0, at most 86400), got '" + v + "'");
    }
  }
  if (!o.script.empty() && !o.bot.empty()) return fail("--script and --bot both play the level; give one of them");
  return o;
}

}  // namespace hotel::app
