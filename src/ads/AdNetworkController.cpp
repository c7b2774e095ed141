/*
 * Fetches rewarded and interstitial ads from the server's ad endpoints, caches their creatives on
 * disk and shows them. StartUp sends the init request; once it has succeeded, Update refills empty
 * slots at intervals, and LoadFill takes each slot from request to cached file. Showing an ad
 * spends its slot and posts what happened to the server. The events in the server's answers,
 * handled by RunEvents, are what pay the reward and normally run the close callback, so both
 * callbacks wait in members between the show and the answer.
 */
#include "ads/AdNetworkController.h"

#include <algorithm>
#include <cmath>

#include "ads/AdPanels.h"
#include "ads/AdsController.h"
#include "ads/HouseAdsController.h"
#include "ads/HouseAdsRecords.h"
#include "platform/Analytics.h"
#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/video/VideoFile.h"
#include "services/APIController.h"
#include "services/ServiceWorker.h"

namespace hotel {
namespace {

// Percent-encodes a query value byte by byte, so "a b" becomes "a%20b". The loop variable is
// unsigned because isalnum is undefined for negative values and the shift must give an index from
// 0 to 15.
std::string Escape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') out += static_cast<char>(c);
    else {
      static const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// A missing key and a value of another type both give an empty string, so callers test only for
// empty.
std::string JsonText(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

ImpressionData ReadImpression(const Json& j) {
  ImpressionData d;
  d.adNetwork = JsonText(j, "adNetwork");
  d.adUnit = JsonText(j, "adUnit");
  d.instanceName = JsonText(j, "instanceName");
  // hasRevenue tells a reported revenue of zero from one that is absent or unusable.
  if (auto r = j.find("revenue"); r != j.end() && r->is_number() && std::isfinite(r->get<double>())) {
    d.revenue = r->get<double>();
    d.hasRevenue = true;
  }
  return d;
}

}  // namespace

std::string AdNetworkController::Base() const { return APIController::BaseUrl(); }

// Gives the cache path of a creative, or an empty string when there is no engine, no data folder
// or the name is refused. The name comes from a server answer, so it is checked before it becomes
// part of a path.
std::string AdNetworkController::CreativeFile(const std::string& name) const {
  if (!Engine::HasCurrent() || Engine::Current().Options().dataDir.empty() || !ad_paths::IsSafeName(name)) return {};
  return (Engine::Current().Options().dataDir / HouseAdsController::kFolder / (kCreativePrefix + name)).string();
}

void AdNetworkController::Start() { StartRoutine(StartUp(this)); }

Routine AdNetworkController::StartUp(Ref<AdNetworkController> self) {
  self->appKey = Settings::Current().adsAppKey;
  co_await WaitRealtime(RealSeconds(kStartWait));
  // The controller may have been destroyed during the wait, so self is tested before it is used
  // again.
  if (!self) co_return;
  const std::string base = self->Base();
  if (!base.empty() && !self->appKey.empty()) {
    // Without a base address or app key worker_ stays null, and loading, pumping and posting then
    // do nothing over the network.
    self->worker_ = ServiceWorker::Shared();
    HttpRequest init;
    init.method = "GET";
    init.url = base + "/api/ads/init?appKey=" + Escape(self->appKey);
    init.timeoutSeconds = 3;
    Ref<AdNetworkController> me = self;
    self->worker_->Submit(std::move(init), [me](const HttpResponse& r) {
      if (!me) return;
      me->started_ = r.Succeeded();
      if (!me->started_)
        Log::Warning("ads: the ad network did not start (" + (r.status ? "HTTP " + std::to_string(r.status) : r.error) +
                     "); no network ads this run");
    });
  }
  // A fixed wait, not a wait for the init answer; a later success still sets started_ and loading
  // begins then. Only a static is written afterwards, so self needs no second test.
  co_await WaitRealtime(RealSeconds(kReadyWait));
  // Set whatever the network answered: the game starts and plays without ads.
  AdsController::hasNetworkInit = true;
}

void AdNetworkController::Update() {
  if (worker_) worker_->Pump();
  if (!started_) return;
  if (Time::time() - timeStamp > kStockSeconds) {
    // Stamped before the loads, so a failed one is retried after a full interval and not on the
    // next frame.
    timeStamp = Time::time();
    if (!IsInterstitialAdsReady()) LoadInterstitial();
    // The network keeps rewarded videos loaded by itself, one per placement.
    std::vector<std::string> placements{""};
    if (auto* ads = AdsController::TryInstance())
      for (const AdsSetting& s : ads->adsSettings) placements.push_back(s.adsName);
    // Indexing rewarded_ creates an empty slot for a placement met for the first time, which then
    // gets loaded.
    for (const std::string& p : placements)
      if (!FillReady(rewarded_[p])) LoadRewarded(p);
  }
}

// From here on Post reports false at once and LoadFill returns early.
void AdNetworkController::OnDestroy() { worker_.reset(); }

bool AdNetworkController::FillReady(const Fill& fill) const {
  // While a rewarded video is showing no slot counts as ready, so a second ad cannot start on top
  // of it.
  if (!fill.loaded || showing_) return false;
  std::error_code ec;
  const std::string file = CreativeFile(fill.creative);
  // The disk is asked each time, so a cached file that has been deleted makes the slot unready and
  // due for a new load.
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

void AdNetworkController::LoadRewarded(const std::string& placement) {
  LoadFill(rewarded_[placement], "rewarded", placement);
}

void AdNetworkController::LoadInterstitial() {
  // Repeats LoadFill's own guard, so the counter grows only when a request is really sent.
  if (started_ && worker_ && !interstitial_.loading) ++interstitialLoads_;
  LoadFill(interstitial_, "interstitial", "");
}

// Works in two steps: ask for a fill, then download its creative unless it is cached. `loading`
// stays true across both, which keeps a second request for the slot from starting, so each way out
// of the callbacks has to clear it.
void AdNetworkController::LoadFill(Fill& fill, const std::string& format, const std::string& placement) {
  if (!started_ || !worker_ || fill.loading) return;
  fill.loading = true;
  fill.loaded = false;
  HttpRequest request;
  request.method = "GET";
  request.url =
      Base() + "/api/ads/fill?format=" + format + "&placement=" + Escape(placement) + "&appKey=" + Escape(appKey);
  Ref<AdNetworkController> self = this;
  const bool isRewarded = format == "rewarded";
  worker_->Submit(std::move(request), [self, isRewarded, placement](const HttpResponse& r) {
    if (!self) return;
    // The slot is looked up again when the answer arrives, so no reference to it is held across
    // the request.
    Fill& f = isRewarded ? self->rewarded_[placement] : self->interstitial_;
    const Json doc = r.Succeeded() ? ParseJsonBounded(r.body) : Json();
    const bool filled = doc.is_object() && doc.value("fill", false) == true;
    if (!filled) {
      f.loading = false;  // no fill: tried again at the next stock check
      return;
    }
    f.adId = JsonText(doc, "adId");
    f.creative = JsonText(doc, "creative");
    f.impression = ReadImpression(doc);
    const std::string file = self->CreativeFile(f.creative);
    const std::string url = JsonText(doc, "url");
    // The url is appended to Base(), so it must begin with a slash; otherwise it would run into
    // the end of the base address.
    if (file.empty() || f.adId.empty() || url.empty() || url[0] != '/') {
      Log::Warning("ads: a network fill was refused (creative name or address not allowed)");
      f.loading = false;
      return;
    }
    std::error_code ec;
    // A cached file is matched by name alone, so changed content needs a new creative name to be
    // fetched.
    if (std::filesystem::is_regular_file(file, ec)) {
      f.loading = false;
      f.loaded = true;
      return;
    }
    HttpRequest get;
    get.method = "GET";
    get.url = self->Base() + url;
    get.timeoutSeconds = 30;
    self->worker_->Submit(std::move(get), [self, isRewarded, placement, file](const HttpResponse& c) {
      if (!self) return;
      Fill& g = isRewarded ? self->rewarded_[placement] : self->interstitial_;
      // Cleared before the outcome is known: after a failed download or write both flags are false
      // and the next stock check asks again.
      g.loading = false;
      std::string error;
      std::error_code ec2;
      std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec2);
      if (!c.Succeeded()) Log::Warning("ads: network creative download failed");
      else if (!AtomicFile::Write(file, c.body, &error, std::size_t{16} << 20))
        Log::Error("Fail to cache ads" + error);
      else
        g.loaded = true;
    });
  });
}

bool AdNetworkController::IsVideoRewardAdsReady() const {
  return std::any_of(rewarded_.begin(), rewarded_.end(), [this](const auto& kv) { return FillReady(kv.second); });
}

bool AdNetworkController::IsVideoRewardAdsReadyFor(const std::string& placement) const {
  auto it = rewarded_.find(placement);
  // The fallback to any ready slot applies only while the empty placement has no entry; once it
  // has one, that slot alone decides.
  return it != rewarded_.end() ? FillReady(it->second) : (placement.empty() && IsVideoRewardAdsReady());
}

void AdNetworkController::ShowVideoAds(std::function<void()> reward, std::function<void()> closed) {
  ShowVideoAdsFor("", std::move(reward), std::move(closed));
}

void AdNetworkController::ShowVideoAdsFor(const std::string& placement, std::function<void()> reward,
                                          std::function<void()> closed) {
  auto it = rewarded_.find(placement);
  if (it == rewarded_.end() || !FillReady(it->second)) {
    // With nothing ready for the wanted placement, any ready slot is shown instead.
    it = std::find_if(rewarded_.begin(), rewarded_.end(), [this](const auto& kv) { return FillReady(kv.second); });
    if (it == rewarded_.end()) {
      if (closed) closed();  // the show failed: only the close runs
      return;
    }
  }
  Fill fill = it->second;
  // The slot is emptied before the show, so one fill is not shown twice.
  it->second = {};
  onUserEarnedReward = std::move(reward);
  onAdClosed = std::move(closed);
  const std::string file = CreativeFile(fill.creative);
  std::string error;
  auto probe = VideoFile::Open(file, &error);
  // Rounded up to whole seconds, so 14.2 gives 15. A file that cannot be opened gives 0, which the
  // panel call below raises to 1.
  const float length = probe ? static_cast<float>(std::ceil(probe->Duration())) : 0.f;
  probe.reset();
  Ref<AdNetworkController> self = this;
  const std::string adId = fill.adId;
  // Names the slot actually spent, which may not be the one asked for, so that the right one is
  // refilled on close.
  const std::string placementName = it->first;
  showing_ = true;
  AdsElement element;
  element.name = fill.creative;
  auto* panel = HouseVideoAds::Spawn(
      element, file,
      [self, adId] {
        // The reward is not paid here: it waits for a "rewarded" event in the server's answer.
        if (self) self->Post(adId, "completed");
      },
      [self, adId, placementName] {
        if (!self) return;
        self->showing_ = false;
        self->LoadRewarded(placementName);
        // The network's closed event runs the close; without an answer it runs here.
        self->Post(adId, "closed", [self](bool answered) {
          // Post handles the answer's events before this runs, so an answered post has already had
          // any closed event carried out.
          if (!self || answered) return;
          if (auto f = std::move(self->onAdClosed)) {
            // A moved-from std::function has no specified content, so it is cleared explicitly,
            // and before the call, so that a new show started inside f() keeps its own callback.
            self->onAdClosed = nullptr;
            f();
          }
        });
      },
      std::max(1.f, length), false);
  if (panel) Post(adId, "shown");
}

bool AdNetworkController::IsInterstitialAdsReady() const { return FillReady(interstitial_); }

void AdNetworkController::ShowInterstitial() {
  if (!FillReady(interstitial_)) return;
  Fill fill = interstitial_;
  // Refilled by a later stock check in Update, not on close as rewarded slots are.
  interstitial_ = {};
  AdsElement element;
  element.name = fill.creative;
  Ref<AdNetworkController> self = this;
  const std::string adId = fill.adId;
  if (HouseInterstitialAds::Spawn(element, CreativeFile(fill.creative), [self, adId] {
        if (self) self->Post(adId, "closed");
      }))
    Post(adId, "shown");
}

// `after` receives whether the server answered with success. It runs at once with false when there
// is no worker, and not at all if the controller is gone when the response comes.
void AdNetworkController::Post(const std::string& adId, const std::string& event, std::function<void(bool)> after) {
  if (!worker_) {
    if (after) after(false);
    return;
  }
  HttpRequest request;
  request.url = Base() + "/api/ads/event";
  request.headers = {{"Content-Type", "application/json"}};
  request.body = Json{{"adId", adId}, {"event", event}}.dump();
  Ref<AdNetworkController> self = this;
  worker_->Submit(std::move(request), [self, after](const HttpResponse& r) {
    if (!self) return;
    const bool answered = r.Succeeded();
    // Events go before `after`, since the close fallback relies on them having run.
    if (answered) self->RunEvents(r.body);
    if (after) after(answered);
  });
}

// Carries out events in array order, so "rewarded" followed by "closed" pays before it closes. A
// malformed body is ignored as a whole, a malformed entry or unknown type on its own.
void AdNetworkController::RunEvents(const std::string& body) {
  const Json doc = ParseJsonBounded(body);
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) return;
  for (const Json& e : doc["events"]) {
    if (!e.is_object()) continue;
    const std::string type = JsonText(e, "type");
    if (type == "impression") {
      const ImpressionData d = ReadImpression(e);
      ImpressionSuccessEvent(&d);
      if (auto* api = APIController::TryInstance()) api->LogAdsImpression(&d);
    } else if (type == "rewarded") {
      // Cleared as it runs: a repeated reward event pays nothing more.
      if (auto f = std::move(onUserEarnedReward)) {
        onUserEarnedReward = nullptr;
        f();
      }
    } else if (type == "closed") {
      if (auto f = std::move(onAdClosed)) {
        onAdClosed = nullptr;
        f();
      }
    }
  }
}

void AdNetworkController::ImpressionSuccessEvent(const ImpressionData* d) {
  if (!d) return;
  char value[64];
  // Six decimals: 0.0123 becomes "0.012300", and missing revenue "0.000000". snprintf cuts an
  // oversized number to fit the buffer.
  std::snprintf(value, sizeof value, "%.6f", d->hasRevenue ? d->revenue : 0.0);
  Analytics::LogEvent("ad_impression", {{"ad_platform", "ironSource"},
                                        {"ad_source", d->adNetwork},
                                        {"ad_unit_name", d->adUnit},
                                        {"ad_format", d->instanceName},
                                        {"currency", "USD"},
                                        {"value", value}});
}

}  // namespace hotel
