// hotel-sim: plays a level without a window on the virtual clock and prints the result.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/common/Bot.h"
#include "app/common/CampaignRunner.h"
#include "app/common/LevelRunner.h"
#include "app/common/ScriptPlayer.h"
#include "app/common/SimOptions.h"
#include "app/common/SimScript.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

using namespace hotel;
using namespace hotel::app;

namespace {

// Returns the exit code, so callers in main can print the reason with the usage and leave in one
// statement.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "hotel-sim: %s\n%s", why.c_str(), SimUsage().c_str());
  return 2;
}

// Redraws one line on stderr, leaving stdout to the JSON. The precisions cut both strings to
// length: 7 of 20 gives 7 * 30 / 20 = 10 marks and 20 blanks. A total of 0 draws a full bar and
// avoids the division.
void Progress(int done, int total) {
  const int width = 30;
  const int filled = total ? done * width / total : width;
  std::fprintf(stderr, "\r[%.*s%.*s] %d/%d", filled, "##############################", width - filled,
               "                              ", done, total);
  if (done == total) std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = ParseSimOptions(args, &error);
  if (!options) return Refuse(error);
  if (options->help) {
    std::fputs(SimUsage().c_str(), stdout);
    return 0;
  }
  // Read and parsed once before any level starts, so a bad script is refused early; each run's
  // player is then made from the same actions.
  std::vector<ScriptAction> script;
  if (!options->script.empty()) {
    auto text = ReadScriptFile(options->script, &error);
    if (!text) return Refuse(error);
    auto parsed = ParseScript(*text, &error);
    if (!parsed) return Refuse(error);
    script = std::move(*parsed);
  }
  Log::SetQuiet(true);
  if (options->campaign) return RunCampaign(*options, std::cout, &error) ? 0 : Refuse(error);

  std::vector<LevelResult> results;
  // The last run's game is left to the end of the process (see below).
  std::unique_ptr<LevelRunner> last;
  for (int run = 0; run < options->runs; ++run) {
    // Takes the previous game down before the next is built. Assigning alone would construct the
    // new runner while the old one was still alive.
    last.reset();
    SimOptions o = *options;
    // Each run gets its own seed: starting at 100, three runs use 100, 101 and 102.
    o.seed = options->seed + static_cast<std::uint64_t>(run);
    // Only the first run keeps the trace path, so later runs do not trace to the same file.
    if (run > 0) o.trace.clear();
    last = std::make_unique<LevelRunner>(o);
    LevelRunner& runner = *last;
    // Boosts need the route through the play panel; without them the level is set up directly.
    const bool open = o.boosts.empty() ? runner.Setup(&error) : OpenLevelThroughPlayPanel(runner, &error);
    if (!open) return Refuse(error);
    // Declared inside the loop, so the player is destroyed before its runner, which lives on in
    // last.
    std::unique_ptr<Player> player;
    if (!o.bot.empty()) player = MakeBot(o.bot, o.seed);
    else
      player = std::make_unique<ScriptPlayer>(script);
    results.push_back(runner.Play(player.get()));
    if (const std::string traceError = runner.TraceError(); !traceError.empty()) {
      std::fprintf(stderr, "hotel-sim: %s\n", traceError.c_str());
      return 2;
    }
    if (auto* scripted = dynamic_cast<ScriptPlayer*>(player.get()); scripted && !scripted->unknownTargets().empty()) {
      // The result is still printed before the run is reported as failed with exit code 2.
      std::cout << results.back().ToJson() << std::endl;
      std::string names;
      for (const auto& t : scripted->unknownTargets()) names += (names.empty() ? "" : ", ") + t;
      std::fprintf(stderr, "hotel-sim: the script taps what the level does not have: %s\n", names.c_str());
      return 2;
    }
    if (options->runs > 1) Progress(run + 1, options->runs);
  }

  // Without a data folder or a trace the game has nothing left to write: taking its
  // objects down one by one took about as long as a short level's start.
  auto finish = [&] {
    // std::_Exit runs no destructors and need not flush streams, so std::cout and the C streams
    // are flushed by hand first. With a data folder or a trace, the runner is destroyed normally
    // instead.
    std::cout.flush();
    if (options->data.empty() && options->trace.empty()) {
      std::fflush(nullptr);
      std::_Exit(0);
    }
    last.reset();
    return 0;
  };
  if (options->runs == 1) {
    std::cout << results.front().ToJson() << std::endl;
    return finish();
  }
  nlohmann::ordered_json summary;
  summary["level"] = results.front().level;
  summary["runs"] = options->runs;
  int wins = 0;
  std::map<std::string, double> sums;
  for (const auto& r : results) {
    wins += r.won ? 1 : 0;
    // Goes through the printed JSON, so the averages carry the same keys as a single result. Each
    // key listed below must be a number there: get throws on a missing one.
    auto j = nlohmann::json::parse(r.ToJson());
    for (const char* k : {"coinGain", "likeGain", "happyGain", "servedGain", "guestOut", "throwCount", "noServeCount",
                          "retryCount", "gameTime", "frames"})
      sums[k] += j[k].get<double>();
  }
  summary["wins"] = wins;
  // The cast avoids integer division, which would turn 2 wins in 3 runs into 0.
  summary["winRate"] = static_cast<double>(wins) / options->runs;
  nlohmann::ordered_json avg;
  // Rounds to two decimals: a sum of 2 over 3 runs becomes 66.67, then 67, then 0.67. The map is
  // sorted, so the averages come out in alphabetical order.
  for (auto& [k, v] : sums) avg[k] = std::round(v / options->runs * 100) / 100;
  summary["averages"] = avg;
  std::cout << summary.dump() << std::endl;
  return finish();
}
