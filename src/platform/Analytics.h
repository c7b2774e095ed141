#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hotel {

// Reports about play (analytics events, the game server's level tracking). Nothing the
// game decides depends on them; until the online services land they only reach the
// listener (the simulator's trace, tests).
class Analytics {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;
  using Listener = std::function<void(const std::string& event, const Params& params)>;

  static void LogEvent(const std::string& event, const Params& params = {});
  static void LogLevelStart(const Params& params = {}) { LogEvent("level_start", params); }
  static void LogLevelEnd() { LogEvent("level_end"); }
  // The game server's level tracking ("start", "firstwin").
  static void TrackLevel(const std::string& kind, int value) { LogEvent("track_level_" + kind, {{"value", std::to_string(value)}}); }

  static void SetListener(Listener listener);
};

}  // namespace hotel
