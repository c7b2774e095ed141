#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Routine.h"
#include "platform/Singleton.h"
#include "services/ApiRecords.h"
#include "services/ReportQueue.h"
#include "services/ServiceWorker.h"

namespace hotel {

// The game's client for its own server: logs the device in for an access token,
// redeems gift codes, and reports level progress, ad views and currency flows. The
// direct path (login, gift codes, accounts, cloud copy) runs each request on the
// service worker and answers on the main thread; the queued path hands reports to the
// worker, which sends them one by one. Nothing here makes a frame wait.
class APIController : public Singleton<APIController> {
 public:
  static constexpr const char* LOGIN_URL = "/api/auth/login";
  static constexpr const char* GIFT_CODE_URL = "/api/giftcode/check";
  static constexpr const char* LANGUAGE_URL = "/api/user/set/language";
  static constexpr const char* USER_EVENT_URL = "/api/user/event";
  static constexpr const char* LOG_EVENT_URL = "/api/analytic/log/event?eventName=";
  static constexpr double kStartDelaySeconds = 0.8;  // real time
  static constexpr double kRequestTimeoutSeconds = 5;

  using TextCallback = std::function<void(const std::string&)>;
  using GiftCallback = std::function<void(const GiftPack&)>;
  using ResponseCallback = std::function<void(const HttpResponse&)>;

  bool shouldLog = false;  // scene setting: log every response of a test device
  int retryCountStartGame = 3;
  HOTEL_FIELDS(shouldLog)

  // Scene-independent hooks the game fills: the player's class for "userType", the
  // current language's culture code.
  static std::function<int()>& PlayerClassLevel();
  static std::function<std::string()>& CurrentLanguage();

  void RedeemGiftCode(const std::string& giftCode, GiftCallback successCallback, TextCallback errorCallback);
  void LogTrackLevel(const std::string& value, int number);
  void LogAdViewed(const std::string& source);
  void LogAdsImpression(const ImpressionData* impressionData);
  void LogCoinEarn(const std::string& source, int amount) { LogNumber("earn_coin", source, amount); }
  void LogCoinSpend(const std::string& source, int amount) { LogNumber("spend_coin", source, amount); }
  void LogGemEarn(const std::string& source, int amount) { LogNumber("earn_gem", source, amount); }
  void LogGemSpend(const std::string& source, int amount) { LogNumber("spend_gem", source, amount); }
  void LogEnergyEarn(const std::string& source, int amount) { LogNumber("earn_energy", source, amount); }
  void LogEnergySpend(const std::string& source, int amount) { LogNumber("spend_energy", source, amount); }
  void LogQuest(const std::string& questId, const std::string& value);
  void LogSideQuest(const std::string& questId, const std::string& value);
  void LogLanguage();
  void AddRequestToQueue(RequestInfo requestInfo);
  bool IsLoggedIn() const { return session_->IsLoggedIn(); }

  // The direct path: unless forced, only while logged in (else the error callback says
  // so). Success gets the body; a 401 logs in again and reports the error.
  void PostRequest(const std::string& jsonRequest, const std::string& apiUrl, bool force, TextCallback successCallback,
                   TextCallback errorCallback);
  // A request of the online services with the current token; `done` gets the answer as
  // it came (status 0: none). A 401 starts a re-login.
  void SendWithToken(const std::string& method, const std::string& apiUrl, const std::string& body,
                     ResponseCallback done);

  // "chapter_id" of the current level.
  static std::string LevelKey();
  // The base URL of this request: the test server for a test device.
  static std::string BaseUrl();

  // For tests: the shared state and the queue.
  ApiSession& Session() { return *session_; }
  ReportQueue& Queue() { return *queue_; }
  bool FirstLoginEnded() const { return firstLoginEnded_; }

  void Update() override;
  void OnDestroy() override;
  ~APIController() override;

 protected:
  void OnRegistration() override;

 private:
  static Routine Initialize(Ref<APIController> self);
  static Routine LoginLater(Ref<APIController> self, bool onStart);
  void Init();
  void LoginOnStart();
  void Login();
  void SendLogin(bool onStart);
  void OnLoginAnswer(bool onStart, const std::string& body);
  void LogNumber(const std::string& eventName, const std::string& source, int amount);
  void Detach();

  std::shared_ptr<ApiSession> session_ = std::make_shared<ApiSession>();
  std::shared_ptr<ServiceWorker> worker_;
  std::shared_ptr<ReportQueue> queue_;
  bool firstLoginEnded_ = false;
};

}  // namespace hotel
