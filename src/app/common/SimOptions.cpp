/*
 * Parses the simulator's command line with the shared option parser, then checks the rules that
 * tie options together: a run is either one level or a campaign.
 */
#include "app/common/SimOptions.h"

namespace hotel::app {

std::string SimUsage() {
  return "usage: hotel-sim --level C_L [--assets DIR] [--data DIR] [--seed N] [--fps N]\n"
         "                 [--script FILE] [--bot NAME] [--trace FILE] [--runs N] [--boost NAME]...\n"
         "       hotel-sim --campaign --bot NAME [--days D] [--data DIR]\n"
         "Plays one level without a window and prints the result as JSON on the last line;\n"
         "with --campaign, plays the game from the splash on through lobby and levels.\n" +
         OptionHelp(Program::Sim);
}

std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<SimOptions> {
    if (error) *error = why;
    return std::nullopt;
  };
  auto o = ParseAppOptions(Program::Sim, args, error);
  // A request for help returns before the checks, so it works without --level.
  if (!o || o->help) return o;
  if (o->campaign) {
    if (o->bot.empty()) return fail("--campaign needs --bot NAME");
    if (o->chapter > 0) return fail("--campaign plays from the start; it takes no --level");
    // One run and a negative frame limit pass as not given; --runs 2 is refused.
    if (!o->script.empty() || o->runs != 1 || !o->boosts.empty() || o->frames >= 0)
      return fail("--campaign takes only --bot, --days, --data, --assets, --seed and --fps");
    return o;
  }
  // Chapter 0 means that no level was named.
  if (o->chapter == 0) return fail("--level is required (or --campaign)");
  return o;
}

}  // namespace hotel::app
