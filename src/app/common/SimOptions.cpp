#include "app/common/SimOptions.h"

#include <charconv>

namespace hotel::app {
namespace {


}  // namespace

const char* SimUsage() {
  return "usage: hotel-sim --level C_L [--assets DIR] [--data DIR] [--seed N] [--fps N]\n"
         "                 [--script FILE] [--bot NAME] [--trace FILE] [--runs N]\n"
         "Plays one level without a window and prints the result as JSON on the last line.\n"
         "  --level C_L   hotel C, level L (for example 1_1)\n"
         "  --assets DIR  the game's assets (default: the source tree's)\n"
         "  --data DIR    the player's data folder (default: none; nothing is saved)\n"
         "  --seed N      random seed (default 1)\n"
         "  --fps N       frames per second of virtual time, 10 to 240 (default 60)\n"
         "  --script FILE JSON list of actions: {\"at\": 3.5, \"tap\": 1201}, {\"at\": 4, \"tap\": \"CheckInLine\"},\n"
         "                {\"onScreen\": \"SecondChanceState\", \"press\": \"PATH\"}\n"
         "  --bot NAME    a player that taps by itself: expert, casual, idle\n"
         "  --trace FILE  one JSON line per bus message and counter change\n"
         "  --runs N      play N seeds from --seed on and report the win rate and averages\n"
         "  --save-generation N  start from the Nth older save in --data (0 the newest, up to 4)\n";
}

bool ParseLevelName(const std::string& text, int* chapter, int* level) {
  const auto cut = text.find('_');
  if (cut == std::string::npos) return false;
  int c = 0, l = 0;
  if (!ParseNumber(text.substr(0, cut), &c) || !ParseNumber(text.substr(cut + 1), &l)) return false;
  if (c < 1 || l < 1) return false;
  *chapter = c;
  *level = l;
  return true;
}

std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string* error) {
  SimOptions o;
  bool haveLevel = false;
  auto fail = [&](const std::string& why) -> std::optional<SimOptions> {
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
    if (i + 1 >= args.size()) return fail(a + " needs a value");
    const std::string& v = args[++i];
    if (a == "--level") {
      if (!ParseLevelName(v, &o.chapter, &o.level)) return fail("--level wants C_L with positive numbers, got '" + v + "'");
      haveLevel = true;
    } else if (a == "--assets") {
      o.assets = v;
    } else if (a == "--data") {
      o.data = v;
    } else if (a == "--seed") {
      if (!ParseNumber(v, &o.seed)) return fail("--seed wants a whole number, got '" + v + "'");
    } else if (a == "--fps") {
      if (!ParseNumber(v, &o.fps) || o.fps < 10 || o.fps > 240) return fail("--fps wants 10 to 240, got '" + v + "'");
    } else if (a == "--script") {
      o.script = v;
    } else if (a == "--bot") {
      if (v != "expert" && v != "casual" && v != "idle") return fail("unknown bot '" + v + "' (expert, casual, idle)");
      o.bot = v;
    } else if (a == "--trace") {
      o.trace = v;
    } else if (a == "--save-generation") {
      if (!ParseNumber(v, &o.saveGeneration) || o.saveGeneration < 0 || o.saveGeneration > 4)
        return fail("--save-generation wants 0 (the newest save) to 4, got '" + v + "'");
    } else if (a == "--runs") {
      if (!ParseNumber(v, &o.runs) || o.runs < 1 || o.runs > 100000) return fail("--runs wants 1 to 100000, got '" + v + "'");
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  if (!haveLevel) return fail("--level is required");
  if (!o.script.empty() && !o.bot.empty()) return fail("--script and --bot both play the level; give one of them");
  return o;
}

}  // namespace hotel::app
