#pragma once
#include <memory>
#include <string>

#include "platform/Analytics.h"
#include "platform/Singleton.h"

namespace hotel {

// The game's analytics wrappers. Events and user properties go to the server's
// analytics intake as queued reports (kept while offline, sent once each); level
// tracking also goes to the game server. A test device logs no currency events.
class AnalyticsController : public Singleton<AnalyticsController> {
 public:
  static constexpr const char* EVENT_URL = "/api/analytics/event";
  static constexpr const char* USER_PROPERTY_URL = "/api/analytics/user_property";

  void LogCoinEarn(const std::string& source, int amount) { Currency("earn_virtual_currency", "coin", source, amount); }
  void LogCoinSpend(const std::string& source, int amount) {
    Currency("spend_virtual_currency", "coin", source, amount);
  }
  void LogGemEarn(const std::string& source, int amount) { Currency("earn_virtual_currency", "gem", source, amount); }
  void LogGemSpend(const std::string& source, int amount) { Currency("spend_virtual_currency", "gem", source, amount); }
  void TrackAdShow(const std::string& sourceName);
  void TrackAdViewed(const std::string& sourceName);
  void FirstWin();
  void Tracklevel(const std::string& eventName);
  void TrackLoginQLM(int responseCode, const std::string& detail);

  // What the service sends: one event to the intake.
  static void Send(const std::string& event, const Analytics::Params& params);
  static void SendUserProperty(const std::string& name, const std::string& value);
  static bool IsCurrencyEvent(const std::string& event);

  void OnDestroy() override;
  ~AnalyticsController() override;

 protected:
  void OnRegistration() override;

 private:
  void Currency(const char* event, const char* currency, const std::string& source, int amount);
  void Uninstall();
  std::shared_ptr<Analytics::Service> service_;
};

}  // namespace hotel
