/*
 * Turns game events and user properties into JSON reports and queues them for the server through
 * APIController. On registration it installs an IntakeService, so calls made through Analytics
 * reach the same static Send and SendUserProperty that the controller's own wrappers use. Both
 * drop the report when there is no API controller or server address. The service stays installed
 * until Uninstall runs.
 */
#include "services/AnalyticsController.h"

#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "platform/RecordJson.h"
#include "platform/Settings.h"
#include "services/APIController.h"
#include "services/RemoteConfigController.h"

namespace hotel {
namespace {
class IntakeService final : public Analytics::Service {
 public:
  void LogEvent(const std::string& event, const Analytics::Params& params) override {
    // Currency tests isTester as well, because it calls Send directly and does not pass through
    // here.
    if (RemoteConfigController::isTester && AnalyticsController::IsCurrencyEvent(event)) return;
    AnalyticsController::Send(event, params);
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    AnalyticsController::SendUserProperty(name, value);
  }
  void TrackLevel(const std::string& kind, int value) override {
    if (auto* api = APIController::TryInstance()) api->LogTrackLevel(kind, value);
    // The API controller gets each kind, while only these four turns also become a "track_level"
    // event.
    if (kind == "start" || kind == "win" || kind == "lose" || kind == "quit")
      if (auto* a = AnalyticsController::TryInstance()) a->Tracklevel(kind);
  }
};

// The endpoint paths begin with a slash, so trailing ones are cut from the base: "host//" becomes
// "host".
std::string BackendUrl() {
  std::string url = Settings::Current().backendBaseUrl;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}
}  // namespace

bool AnalyticsController::IsCurrencyEvent(const std::string& e) {
  return e == "earn_coin" || e == "spend_coin" || e == "earn_gem" || e == "spend_gem" || e == "earn_virtual_currency" ||
         e == "spend_virtual_currency";
}

void AnalyticsController::Send(const std::string& event, const Analytics::Params& params) {
  auto* api = APIController::TryInstance();
  const std::string base = BackendUrl();
  if (!api || base.empty()) return;
  Json p = Json::object();
  for (const auto& [k, v] : params) p[k] = v;
  api->AddRequestToQueue({Json{{"name", event}, {"params", p}}.dump(), EVENT_URL, nullptr, base});
}

void AnalyticsController::SendUserProperty(const std::string& name, const std::string& value) {
  auto* api = APIController::TryInstance();
  const std::string base = BackendUrl();
  if (!api || base.empty()) return;
  api->AddRequestToQueue({Json{{"name", name}, {"value", value}}.dump(), USER_PROPERTY_URL, nullptr, base});
}

void AnalyticsController::OnRegistration() {
  service_ = std::make_shared<IntakeService>();
  Analytics::SetService(service_);
}

void AnalyticsController::Uninstall() {
  // A service someone else installed later is left in place. The reset makes a second call
  // harmless, which matters because both OnDestroy and the destructor come here.
  if (service_ && Analytics::CurrentService() == service_.get()) Analytics::SetService(nullptr);
  service_.reset();
}
void AnalyticsController::OnDestroy() { Uninstall(); }
AnalyticsController::~AnalyticsController() { Uninstall(); }

void AnalyticsController::Currency(const char* event, const char* currency, const std::string& source, int amount) {
  if (RemoteConfigController::isTester) return;
  Send(event, {{"virtual_currency_name", currency}, {"value", std::to_string(amount)}, {"item_name", source}});
}

void AnalyticsController::TrackAdShow(const std::string& sourceName) {
  Send("track_ads_reward", {{"source", sourceName}, {"adshow", "1"}});
}

void AnalyticsController::TrackAdViewed(const std::string& sourceName) {
  Send("track_ads_reward", {{"source", sourceName}, {"adviewed", "1"}});
}

void AnalyticsController::FirstWin() {
  auto* data = DataController::TryInstance();
  const int lost = data && data->gameData ? data->gameData->lostCount : 0;
  // Losses plus the win itself: after 3 lost games the value is 4, and with no save loaded it is
  // 1.
  Send("first_win", {{"level_name", APIController::LevelKey()}, {"numValue", std::to_string(lost + 1)}});
}

void AnalyticsController::Tracklevel(const std::string& eventName) {
  // The kind becomes part of the parameter's name: "win" sends winTurn = "1".
  Send("track_level", {{"level_name", APIController::LevelKey()}, {eventName + "Turn", "1"}});
}

void AnalyticsController::TrackLoginQLM(int responseCode, const std::string& detail) {
  // Code and detail share one field: 401 with "denied" gives "401_denied".
  Send("track_qlm_api_login", {{"source", std::to_string(responseCode) + "_" + detail}});
}

}  // namespace hotel
