#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hotel {

// Reports about play (analytics events, user properties, the game server's level
// tracking). Nothing the game decides depends on them. They reach the listener (the
// simulator's trace, tests) and the installed service, when there is one.
class Analytics {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;
  using Listener = std::function<void(const std::string& event, const Params& params)>;

  // The analytics service and the game server's level reports.
  class Service {
   public:
    virtual ~Service() = default;
    virtual void LogEvent(const std::string& event, const Params& params) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void TrackLevel(const std::string& kind, int value) = 0;
  };

  static void LogEvent(const std::string& event, const Params& params = {});
  static void LogLevelStart(const Params& params = {}) { LogEvent("level_start", params); }
  static void LogLevelEnd() { LogEvent("level_end"); }
  // The game server's level tracking ("start", "firstwin", "win", "lose", "quit").
  static void TrackLevel(const std::string& kind, int value);
  static void SetUserProperty(const std::string& name, const std::string& value);

  static void SetListener(Listener listener);
  // Installs `service` (null: none) and returns the previous one.
  static std::shared_ptr<Service> SetService(std::shared_ptr<Service> service);
  static Service* CurrentService();
};

}  // namespace hotel
