/*
 * Exchanges requests with the game server through a shared worker and keeps the access token in a
 * session object. After registration a short delay passes, the login data is filled in and the
 * first login is posted; when that login ends, with or without a token, the report queue opens.
 * Direct requests go to the worker with callbacks, and Update pumps the worker each time it runs.
 * Reports take the other path: they are added to the queue, which the worker's background task
 * empties. A 401 on a direct request drops the token and asks for a new login.
 */
#include "services/APIController.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "data/LevelDataController.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/Settings.h"
#include "services/DeviceIdentity.h"
#include "services/RemoteConfigController.h"

namespace hotel {
namespace {
std::string UserType() {
  auto& f = APIController::PlayerClassLevel();
  return std::to_string(f ? f() : 0);
}

// The outcome of a login for its analytics event.
std::string LoginOutcome(const HttpResponse& r) {
  if (r.status == 200 || r.status == 201) {
    // The two similar labels differ: "no _token" means an empty body, "no_token" a body that is
    // unreadable or holds no access token.
    if (r.body.empty()) return "no _token";
    LoginResponse answer;
    return FromJson(r.body, answer) && !answer.accessToken.empty() ? "has_token" : "no_token";
  }
  if (r.status == 400 || r.status == 500) return "not_found";
  if (r.status == 401) return "token_expire";
  // Catches each remaining status, so a 403 is reported as "time_out" just like status 0, where no
  // answer came.
  return "time_out";
}
}  // namespace

bool ValidateGiftPack(const GiftPack& p, std::string* why) {
  auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  if (p.gem < 0 || p.coin < 0 || p.unlimitedHeartTime < 0) return fail("negative amount");
  // Has to come before the loop, which reads `amounts` at the index of `items`.
  if (p.items.size() != p.amounts.size()) return fail("boost kinds and amounts differ in number");
  for (std::size_t i = 0; i < p.items.size(); ++i) {
    const int kind = p.items[i];
    // Boost kinds are whole millions from 1000000 to 5000000: 2000001 fails on the remainder and
    // 6000000 on the range.
    if (kind % 1000000 != 0 || kind / 1000000 < 1 || kind / 1000000 > 5)
      return fail("unknown boost kind " + std::to_string(kind));
    if (p.amounts[i] < 0 || p.amounts[i] > 1000) return fail("boost amount out of range");
  }
  // A gift of nothing is no gift.
  if (p.gem == 0 && p.coin == 0 && p.unlimitedHeartTime == 0 &&
      std::all_of(p.amounts.begin(), p.amounts.end(), [](int a) { return a == 0; }))
    return fail("the gift is empty");
  return true;
}

// The hook is handed out by reference so the game can assign it. Until then it is empty, and
// calling it would throw, so users test it first.
std::function<int()>& APIController::PlayerClassLevel() {
  static std::function<int()> f;
  return f;
}
std::function<std::string()>& APIController::CurrentLanguage() {
  static std::function<std::string()> f;
  return f;
}

std::string APIController::LevelKey() {
  auto* levels = LevelDataController::TryInstance();
  // Reports sent outside a level carry "0_0"; chapter 3 with level id 12 gives "3_12".
  if (!levels || !levels->currentLevel) return "0_0";
  return std::to_string(levels->currentLevel->chapter) + "_" + std::to_string(levels->currentLevel->id);
}

std::string APIController::BaseUrl() {
  const auto& s = Settings::Current();
  // Trailing slashes are cut because the endpoint paths begin with one. An empty result means that
  // no server is configured.
  std::string url = RemoteConfigController::isTester ? s.apiTestBaseUrl : s.apiBaseUrl;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

// ---- start-up ----

void APIController::OnRegistration() {
  worker_ = ServiceWorker::Shared();
  // Settings are read here, on the main thread; the worker uses this copy.
  const auto settings = Settings::Current();
  // The tester flag is read on each call, unlike the copied settings, so a flag that changes later
  // still switches the address.
  session_->baseUrl = [settings] {
    std::string url = RemoteConfigController::isTester ? settings.apiTestBaseUrl : settings.apiBaseUrl;
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
  };
  // Weak on purpose: the worker holds the background task, which refers to the queue, whose
  // posting function refers back to the worker. Strong pointers all round would form a cycle that
  // is never freed. Once the worker is gone, posted functions are dropped.
  std::weak_ptr<ServiceWorker> weakWorker = worker_;
  queue_ = std::make_shared<ReportQueue>(session_, [weakWorker](std::function<void()> f) {
    if (auto w = weakWorker.lock()) w->Post(std::move(f));
  });
  std::weak_ptr<ReportQueue> weakQueue = queue_;
  worker_->SetBackgroundTask([weakQueue](const std::atomic<bool>&) {
    if (auto q = weakQueue.lock()) return q->SendNext(q->Closed());
    return ServiceWorker::Clock::now() + std::chrono::seconds(1);
  });
  // No server address (offline play, the simulator): nothing to log in to.
  if (!BaseUrl().empty()) StartRoutine(Initialize(this));
}

Routine APIController::Initialize(Ref<APIController> self) {
  co_await WaitRealtime(RealSeconds(kStartDelaySeconds));
  // The controller may have been destroyed during the wait, which is why the routine is static and
  // checks its reference after resuming.
  if (!self) co_return;
  // Init must come before LoginOnStart, because the login request is built from the data it puts
  // in the session.
  self->Init();
  self->session_->SetToken("");
  self->session_->ResetLoginTries();
  self->retryCountStartGame = 3;
  self->LoginOnStart();
}

void APIController::Init() {
  LoginInfo info;
  info.appId = Settings::Current().apiAppId;
  info.deviceId = DeviceIdentity::Id();
  info.version = RemoteConfigController::ApplicationVersion();
  std::string platform = "linux";
  std::transform(platform.begin(), platform.end(), platform.begin(), [](unsigned char c) { return std::tolower(c); });
  info.os = platform == "android" ? "1" : "2";
  info.lang = CurrentLanguage() ? CurrentLanguage()() : "en";
  info.userType = UserType();
  session_->SetLogin(std::move(info));
}

void APIController::Detach() {
  // Runs from both OnDestroy and the destructor, so it must bear a second call; resetting
  // `worker_` makes that one skip the worker. The background task is removed explicitly because
  // the worker is shared and can outlive this controller.
  if (queue_) queue_->Close();
  if (worker_) worker_->SetBackgroundTask(nullptr);
  worker_.reset();
}

void APIController::OnDestroy() { Detach(); }
APIController::~APIController() { Detach(); }

void APIController::Update() {
  if (worker_) worker_->Pump();
}

// ---- login ----

void APIController::LoginOnStart() {
  // Counts login answers that brought no usable token. Starting from 3, three logins are sent, and
  // the fourth call gives up and opens the queue without one.
  if (retryCountStartGame <= 0) {
    firstLoginEnded_ = true;
    queue_->SetOpen(true);
    return;
  }
  --retryCountStartGame;
  SendLogin(true);
}

void APIController::Login() {
  // Re-logins draw on a budget in the session, separate from the start-up count; once it refuses,
  // the chain of retries ends here.
  if (!session_->TakeLoginTry()) return;
  SendLogin(false);
}

void APIController::SendLogin(bool onStart) {
  // Refreshed for each attempt, since the language may have changed after Init.
  if (CurrentLanguage()) session_->SetLanguage(CurrentLanguage()());
  Ref<APIController> self(this);
  PostRequest(
      ToJson(session_->Login()), LOGIN_URL, true,
      [self, onStart](const std::string& body) {
        if (self) self->OnLoginAnswer(onStart, body);
      },
      [self, onStart](const std::string& why) {
        if (!self) return;
        self->session_->SetToken("");
        Log::Info("Velmora: Fail to login (" + why + ")");
        // A failed request is not retried, unlike an answer without a token. Only the start-up
        // login opens the queue here; a re-login leaves it as it was.
        if (onStart) {
          self->firstLoginEnded_ = true;
          self->queue_->SetOpen(true);
        }
      });
}

void APIController::OnLoginAnswer(bool onStart, const std::string& body) {
  LoginResponse answer;
  std::string error;
  if (!FromJson(body, answer, &error)) {
    session_->SetToken("");
    Log::Error("Velmora: login answer unreadable: " + error);
    // `onStart` is passed along so that the retry draws on the same budget as the attempt that
    // failed.
    StartRoutine(LoginLater(this, onStart));
    return;
  }
  if (answer.accessToken.empty()) {
    StartRoutine(LoginLater(this, onStart));
    return;
  }
  // The token is stored before the queue opens and the worker is woken, so waiting reports do not
  // go out ahead of it.
  session_->SetToken(answer.accessToken);
  // Re-login tries are given back only when a re-login really brought a token.
  if (!onStart) session_->ResetLoginTries();
  Log::Info("Logged In");
  firstLoginEnded_ = true;
  queue_->SetOpen(true);
  worker_->Wake();
}

Routine APIController::LoginLater(Ref<APIController> self, bool onStart) {
  co_await WaitRealtime(RealSeconds(1));
  if (!self) co_return;
  if (onStart) {
    self->LoginOnStart();
  } else {
    self->Login();
  }
}

// ---- direct path ----

void APIController::PostRequest(const std::string& jsonRequest, const std::string& apiUrl, bool force,
                                TextCallback successCallback, TextCallback errorCallback) {
  // The login itself must be forced, as there is no token yet and this test would turn it away.
  if (!force && !IsLoggedIn()) {
    // Every caller hears back, also before the first login has finished.
    if (errorCallback) errorCallback("Velmora: Not logged in");
    return;
  }
  const std::string base = BaseUrl();
  // The worker is also null after Detach, so late calls end in the error callback instead of a
  // crash. In these early exits the callback runs before PostRequest returns.
  if (base.empty() || !worker_) {
    if (errorCallback) errorCallback("Velmora: no game server configured");
    return;
  }
  HttpRequest request;
  request.url = base + apiUrl;
  request.headers = {{"Authorization", "Bearer " + session_->Token()}, {"Content-Type", "application/json"}};
  request.body = jsonRequest;
  request.timeoutSeconds = kRequestTimeoutSeconds;
  Ref<APIController> self(this);
  worker_->Submit(std::move(request), [self, apiUrl, jsonRequest, successCallback, errorCallback,
                                       url = base + apiUrl](const HttpResponse& r) {
    // If the controller is gone, neither callback runs.
    if (!self) return;
    if (RemoteConfigController::isTester && self->shouldLog) {
      Log::Info(url + " : " + std::to_string(r.status));
      // The login body, which carries the device id, is kept out of the log.
      if (apiUrl != LOGIN_URL) Log::Info(jsonRequest);
    }
    if (apiUrl == LOGIN_URL)
      Analytics::LogEvent("track_qlm_api_login", {{"source", std::to_string(r.status) + "_" + LoginOutcome(r)}});
    if (r.Succeeded()) {
      // An empty body counts as an error even with a success status, so success callbacks can rely
      // on having text to parse.
      if (r.body.empty()) {
        if (errorCallback) errorCallback("Velmora: Server error!");
      } else if (successCallback) {
        successCallback(r.body);
      }
      return;
    }
    if (r.status == 401) {
      self->session_->SetToken("");
      // A 401 on the login itself must not start another login, or the two would call each other.
      // Other requests are not sent again after the re-login; the caller gets the error and has to
      // repeat them.
      if (apiUrl != LOGIN_URL) self->Login();
      if (errorCallback) errorCallback("Velmora: Session expired; logging in again");
      return;
    }
    const std::string text = r.status == 0 ? r.error : "HTTP " + std::to_string(r.status);
    if (r.status == 0) {
      // No server is no fault: the game plays offline.
      Log::Info("Velmora: " + apiUrl + ": " + text);
    } else {
      Log::Error("Velmora: " + apiUrl + "\n" + r.body);
      Log::Error("Velmora: " + text);
    }
    if (errorCallback) errorCallback(text);
  });
}

void APIController::SendWithToken(const std::string& method, const std::string& apiUrl, const std::string& body,
                                  ResponseCallback done) {
  const std::string base = BaseUrl();
  if (base.empty() || !worker_) {
    HttpResponse none;
    // `done` gets an answer holding only an error text, and gets it before this method returns.
    none.error = "no game server configured";
    if (done) done(none);
    return;
  }
  HttpRequest request;
  request.method = method;
  request.url = base + apiUrl;
  // There is no login check on this path, so the request goes out even when the token is empty.
  request.headers = {{"Authorization", "Bearer " + session_->Token()}, {"Content-Type", "application/json"}};
  request.body = body;
  request.timeoutSeconds = kRequestTimeoutSeconds;
  Ref<APIController> self(this);
  worker_->Submit(std::move(request), [self, done](const HttpResponse& r) {
    // Only the re-login depends on the controller; `done` runs even when it has been destroyed.
    if (self && r.status == 401) {
      self->session_->SetToken("");
      self->Login();
    }
    if (done) done(r);
  });
}

// ---- gift codes ----

void APIController::RedeemGiftCode(const std::string& giftCode, GiftCallback successCallback,
                                   TextCallback errorCallback) {
  PostRequest(
      ToJson(GiftCodeRequest{giftCode}), GIFT_CODE_URL, false,
      [successCallback, errorCallback](const std::string& body) {
        GiftCodeResult result;
        std::string error;
        // Only codes 0 (a gift) and 1 (a refusal whose message is passed on to the caller) are
        // accepted. `error` stays empty when the text was readable but the code was another
        // number, hence the fallback text in the log.
        if (!FromJson(body, result, &error) || (result.code != 0 && result.code != 1)) {
          Log::Error("Error: " + (error.empty() ? std::string("no answer code") : error) + "\nRespone: " + body);
          if (errorCallback) errorCallback("Server error!");
          return;
        }
        if (result.code == 1) {
          if (errorCallback) errorCallback(result.result.message);
          return;
        }
        std::string why;
        // Checked before the success callback sees it, so a pack with, say, -50 coins ends as
        // "Server error!" and is not granted.
        if (!ValidateGiftPack(result.result.gift, &why)) {
          Log::Error("Velmora: gift refused: " + why);
          if (errorCallback) errorCallback("Server error!");
          return;
        }
        if (successCallback) successCallback(result.result.gift);
      },
      errorCallback);
}

// ---- queued reports ----

void APIController::AddRequestToQueue(RequestInfo requestInfo) {
  // Before registration there is no queue, and the report is dropped silently.
  if (!queue_) return;
  queue_->Add(std::move(requestInfo));
  if (worker_) worker_->Wake();
}

void APIController::LogTrackLevel(const std::string& value, int number) {
  AddRequestToQueue({ToJson(LogTrackLevelData{LevelKey(), value, number}), USER_EVENT_URL, nullptr, {}});
}

void APIController::LogAdViewed(const std::string& source) {
  AddRequestToQueue(
      {ToJson(AdViewedData{source, LevelKey(), UserType()}), std::string(LOG_EVENT_URL) + "ad_viewed", nullptr, {}});
}

void APIController::LogAdsImpression(const ImpressionData* impression) {
  AdsLogData d;
  if (impression) {
    d.eventName = "ad_impression";
    d.ad_platform = "ironSource";
    d.ad_source = impression->adNetwork;
    d.ad_unit_name = impression->adUnit;
    d.ad_format = impression->instanceName;
    d.currency = "USD";
    // A missing revenue is sent as 0, so it looks the same as a true zero.
    d.value = impression->hasRevenue ? impression->revenue : 0;
    d.rechargePoint = LevelKey();
    d.userType = UserType();
  }
  AddRequestToQueue({ToJson(d), std::string(LOG_EVENT_URL) + "ad_impression", nullptr, {}});
}

void APIController::LogNumber(const std::string& eventName, const std::string& source, int amount) {
  // The event name goes into both the body and the query: LogCoinEarn("shop", 50) posts to an
  // address ending in "eventName=earn_coin". It is appended as it stands, so names must need no
  // URL encoding.
  AddRequestToQueue({ToJson(NumberLogData{eventName, "source", source, amount}),
                     std::string(LOG_EVENT_URL) + eventName,
                     nullptr,
                     {}});
}

void APIController::LogQuest(const std::string& questId, const std::string& value) {
  // The prefix marks these quests at the address they share with side quests: id "12" is sent as
  // "ta_12", while LogSideQuest sends its id unchanged.
  AddRequestToQueue({ToJson(TaskData{"ta_" + questId, value}), USER_EVENT_URL, nullptr, {}});
}

void APIController::LogSideQuest(const std::string& questId, const std::string& value) {
  AddRequestToQueue({ToJson(TaskData{questId, value}), USER_EVENT_URL, nullptr, {}});
}

void APIController::LogLanguage() {
  AddRequestToQueue({ToJson(LanguageData{CurrentLanguage() ? CurrentLanguage()() : "en"}), LANGUAGE_URL, nullptr, {}});
}

}  // namespace hotel
