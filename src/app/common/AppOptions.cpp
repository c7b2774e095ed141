/*
 * Turns the command line of both programs into one AppOptions value and prints the matching usage
 * text, both driven by a single table of rows. A row carries its name, its help and a setter that
 * checks the value and stores it, so parsing and help can't drift apart. ParseAppOptions walks the
 * arguments with one index that the setters share and move past the values they consume. The first
 * failure ends the parse with a reason and no options, so callers don't see a half-filled result.
 */
#include "app/common/AppOptions.h"

#include <cmath>
#include <functional>

#include "app/common/Bot.h"

namespace hotel::app {
namespace {

using Setter =
    std::function<bool(const std::vector<std::string>& args, std::size_t& i, AppOptions& o, std::string* why)>;

// One option of the table. The two flags say which program accepts it, and a row may set both. The
// setter returns false to reject, normally with the reason in its last argument.
struct OptionRow {
  const char* name;
  const char* value;  // placeholder in the usage text; empty: a flag
  bool game;
  bool sim;
  const char* help;
  Setter set;
};

// Seconds for the timers: finite, not negative, at most a day.
bool ParseSeconds(const std::string& text, double* out) {
  double v = 0;
  // The finite test is needed because the number parser accepts "nan", and NaN passes both range
  // comparisons. The output is written only once every test has passed.
  if (!ParseNumber(text, &v) || !std::isfinite(v) || v < 0 || v > 86400) return false;
  *out = v;
  return true;
}

// The value after the option at i (moves i on); false when there is none.
bool Value(const std::vector<std::string>& args, std::size_t& i, std::string* out) {
  // The next argument is taken as it stands, so "--data --seed" makes "--seed" the folder. On
  // false the index hasn't moved.
  if (i + 1 >= args.size()) return false;
  *out = args[++i];
  return true;
}

// Returning false lets a setter be written as "test || Fail(...)", which yields true on success
// and stores the reason otherwise. The pointer must not be null; ParseAppOptions passes its own
// local string.
bool Fail(std::string* why, std::string text) {
  *why = std::move(text);
  return false;
}

// Wraps a setter that takes exactly one value, so the row's lambda only has to judge the text. The
// option name is kept as a bare pointer and must outlive the setter, which string literals do.
template <class F>
Setter WithValue(const char* option, F apply) {
  return [option, apply](const std::vector<std::string>& args, std::size_t& i, AppOptions& o, std::string* why) {
    std::string v;
    if (!Value(args, i, &v)) return Fail(why, std::string(option) + " needs a value");
    return apply(v, o, why);
  };
}

// Built on the first call and kept for the life of the program. The order of the rows is the order
// of the usage text.
const std::vector<OptionRow>& Table() {
  static const std::vector<OptionRow> rows = {
      {"--level", "C_L", true, true, "hotel C, level L (for example 1_1), opened directly",
       WithValue("--level",
                 [](const std::string& v, AppOptions& o, std::string* why) {
                   return ParseLevelName(v, &o.chapter, &o.level) ||
                          Fail(why, "--level wants C_L with positive numbers, got '" + v + "'");
                 })},
      {"--campaign", "", false, true, "play the whole game from the splash on, one JSON line per level",
       [](const std::vector<std::string>&, std::size_t&, AppOptions& o, std::string*) { return o.campaign = true; }},
      {"--days", "D", false, true, "the campaign's limit in virtual days (default 30)",
       WithValue("--days",
                 [](const std::string& v, AppOptions& o, std::string* why) {
                   // The number is parsed straight into the options, so a rejected one can stay
                   // there. That is harmless because a false return makes ParseAppOptions drop the
                   // whole object.
                   return (ParseNumber(v, &o.days) && std::isfinite(o.days) && o.days > 0 && o.days <= 3650) ||
                          Fail(why, "--days wants a number of days above 0, at most 3650, got '" + v + "'");
                 })},
      {"--assets", "DIR", true, true, "the game's assets (default: the source tree's)",
       WithValue("--assets",
                 [](const std::string& v, AppOptions& o, std::string*) {
                   o.assets = v;
                   return true;
                 })},
      {"--data", "DIR", true, true,
       "the player's data folder (game default: $XDG_DATA_HOME/hotel; simulator default: none, nothing is saved)",
       WithValue("--data",
                 [](const std::string& v, AppOptions& o, std::string*) {
                   o.data = v;
                   return true;
                 })},
      {"--seed", "N", true, true, "random seed (default 1)",
       WithValue("--seed",
                 [](const std::string& v, AppOptions& o, std::string* why) {
                   // The seed is unsigned, so "-1" is refused by the parser instead of wrapping to
                   // a huge number.
                   return ParseNumber(v, &o.seed) || Fail(why, "--seed wants a whole number, got '" + v + "'");
                 })},
      {"--fps", "N", false, true, "frames per second of virtual time, 10 to 240 (default 60)",
       WithValue("--fps",
                 [](const std::string& v, AppOptions& o, std::string* why) {
                   return (ParseNumber(v, &o.fps) && o.fps >= 10 && o.fps <= 240) ||
                          Fail(why, "--fps wants 10 to 240, got '" + v + "'");
                 })},
      {"--bot", "NAME", true, true, "a player that taps by itself: expert, casual, idle",
       WithValue("--bot",
                 [](const std::string& v, AppOptions& o, std::string* why) {
                   if (!IsBotName(v)) return Fail(why, "unknown bot '" + v + "' (" + BotNames() + ")");
                   o.bot = v;
                   return true;
                 })},
      {"--script", "FILE", true, true,
       "JSON list of actions: {\"at\": 3.5, \"tap\": 1201}, {\"at\": 4, \"tap\": \"CheckInLine\"},\n"
       "                {\"onScreen\": \"SecondChanceState\", \"press\": \"PATH\"}",
       WithValue("--script",
                 [](const std::string& v, AppOptions& o, std::string*) {
                   o.script = v;
                   return true;
                 })},
      {"--boost", "NAME", false, true,
       "pick a boost on the play panel before the level (repeatable): MoveSpeed, WorkSpeed, DoubleCoin",
       WithValue("--boost",
                 [](const std::string& v, AppOptions& o, std::string* why) {
                   if (v != "MoveSpeed" && v != "WorkSpeed" && v != "DoubleCoin")
                     return Fail(why, "unknown boost '" + v + "' (MoveSpeed, WorkSpeed, DoubleCoin)");
                   // Each use appends, so repeats are kept in order, whereas a repeated
                   // single-value option overwrites the earlier one.
                   o.boosts.push_back(v);
                   return true;
                 })},
      {"--frames", "N", false, true, "stop N frames after the level opened and print the result so far",
       WithValue("--frames",
                 [](const std::string& v, AppOptions& o, std::string* why) {
                   // Zero is a valid count. The default of -1, meaning play to the end, can't be
                   // given on the command line.
                   return (ParseNumber(v, &o.frames) && o.frames >= 0) ||
                          Fail(why, "--frames wants a whole number of frames, 0 or more, got '" + v + "'");
                 })},
      {"--trace", "FILE", false, true, "one JSON line per bus message and counter change",
       WithValue("--trace",
                 [](const std::string& v, AppOptions& o, std::string*) {
                   o.trace = v;
                   return true;
                 })},
      {"--runs", "N", false, true, "play N seeds from --seed on and report the win rate and averages",
       WithValue("--runs",
                 [](const std::string& v, AppOptions& o, std::string* why) {
                   return (ParseNumber(v, &o.runs) && o.runs >= 1 && o.runs <= 100000) ||
                          Fail(why, "--runs wants 1 to 100000, got '" + v + "'");
                 })},
      {"--screenshot-after", "S FILE", true, false,
       "after S seconds, write the window's picture to FILE (PNG) and quit",
       [](const std::vector<std::string>& args, std::size_t& i, AppOptions& o, std::string* why) {
         // This option takes two values, so it moves the index itself. With "--screenshot-after 3
         // a.png" at 0, the index goes to 1 for the seconds and 2 for the file, and the parse loop
         // then continues at 3.
         std::string v;
         if (!Value(args, i, &v)) return Fail(why, "--screenshot-after needs a value");
         if (!ParseSeconds(v, &o.screenshotAfter))
           return Fail(why, "--screenshot-after wants seconds (0 to 86400), got '" + v + "'");
         if (i + 1 >= args.size() || args[i + 1].empty())
           return Fail(why, "--screenshot-after needs a file after the seconds");
         o.screenshotFile = args[++i];
         return true;
       }},
      {"--quit-after", "S", true, false, "quit after S seconds",
       WithValue("--quit-after",
                 [](const std::string& v, AppOptions& o, std::string* why) {
                   // Zero is refused here because it is the stored value for "until closed".
                   return (ParseSeconds(v, &o.quitAfter) && o.quitAfter > 0) ||
                          Fail(why, "--quit-after wants seconds (above 0, at most 86400), got '" + v + "'");
                 })},
      {"--size", "WxH", true, false, "the window's first size in pixels (default 1280x720; a phone: 844x390)",
       WithValue("--size",
                 [](const std::string& v, AppOptions& o, std::string* why) {
                   const auto x = v.find('x');
                   int w = 0, h = 0;
                   // For "1280x720" the cut is at 4, giving "1280" and "720". A second x, as in
                   // "640x480x2", fails because the height must be a number to its last character.
                   if (x == std::string::npos || !ParseNumber(v.substr(0, x), &w) ||
                       !ParseNumber(v.substr(x + 1), &h) || w < 320 || h < 180 || w > 7680 || h > 4320)
                     return Fail(why, "--size wants WIDTHxHEIGHT from 320x180 to 7680x4320, got '" + v + "'");
                   o.windowWidth = w;
                   o.windowHeight = h;
                   return true;
                 })},
      {"--save-generation", "N", true, true, "start from the Nth older save in the data folder (0 the newest, up to 4)",
       WithValue("--save-generation",
                 [](const std::string& v, AppOptions& o, std::string* why) {
                   return (ParseNumber(v, &o.saveGeneration) && o.saveGeneration >= 0 && o.saveGeneration <= 4) ||
                          Fail(why, "--save-generation wants 0 (the newest save) to 4, got '" + v + "'");
                 })},
      {"--from-notification", "ID", true, false, "the game was opened by local notification ID (1 to 7)",
       WithValue("--from-notification",
                 [](const std::string& v, AppOptions& o, std::string* why) {
                   return (ParseNumber(v, &o.fromNotification) && o.fromNotification > 0) ||
                          Fail(why, "--from-notification wants a notification id above 0, got '" + v + "'");
                 })},
      {"--profile", "", true, false, "at the end, print the CPU time per frame of logic and drawing",
       [](const std::vector<std::string>&, std::size_t&, AppOptions& o, std::string*) { return o.profile = true; }},
  };
  return rows;
}

bool For(const OptionRow& row, Program p) { return p == Program::Game ? row.game : row.sim; }

}  // namespace

bool ParseLevelName(const std::string& text, int* chapter, int* level) {
  const auto cut = text.find('_');
  if (cut == std::string::npos) return false;
  int c = 0, l = 0;
  // Both parts go into locals first, so the caller's chapter and level stay untouched on failure.
  // "2_7" gives 2 and 7, while "1_1_2" fails on the rest "1_2".
  if (!ParseNumber(text.substr(0, cut), &c) || !ParseNumber(text.substr(cut + 1), &l)) return false;
  if (c < 1 || l < 1) return false;
  *chapter = c;
  *level = l;
  return true;
}

std::optional<AppOptions> ParseAppOptions(Program program, const std::vector<std::string>& args, std::string* error) {
  AppOptions o;
  std::string why;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help wins over whatever follows it, even bad arguments, and skips the check after the loop.
    // A mistake before it is still reported.
    if (a == "--help" || a == "-h") {
      o.help = true;
      return o;
    }
    // An empty reason means no error so far, and each later step runs only while it is empty, so
    // the first reason is the one reported.
    if (a.rfind("--", 0) != 0) why = "unexpected argument '" + a + "'";
    // A row meant for the other program doesn't match, so "--fps" given to the game is reported as
    // an unknown option.
    const OptionRow* row = nullptr;
    if (why.empty())
      for (const auto& r : Table())
        if (a == r.name && For(r, program)) row = &r;
    if (why.empty() && !row) why = "unknown option '" + a + "'";
    // The fallback text covers a setter that returns false without giving a reason.
    if (why.empty() && !row->set(args, i, o, &why) && why.empty()) why = "bad value for " + a;
    if (!why.empty()) {
      if (error) *error = why;
      return std::nullopt;
    }
  }
  // Checked after the loop so that the two options conflict in either order.
  if (!o.script.empty() && !o.bot.empty()) {
    if (error) *error = "--script and --bot both play the level; give one of them";
    return std::nullopt;
  }
  return o;
}

std::string OptionHelp(Program program) {
  std::string out;
  for (const auto& r : Table()) {
    if (!For(r, program)) continue;
    std::string head = std::string("  ") + r.name + (*r.value ? std::string(" ") + r.value : std::string());
    // Names are padded to a 26-character column. "--seed N" with its indent has 10 characters and
    // gets 16 spaces; "--screenshot-after S FILE" has 27, so its help starts on a new line at the
    // same column.
    if (head.size() < 26) head.resize(26, ' ');
    else
      head += "\n" + std::string(26, ' ');
    out += head + " " + r.help + "\n";
  }
  return out;
}

}  // namespace hotel::app
