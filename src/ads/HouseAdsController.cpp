/*
 * Runs the house ads from campaign list to display. Start loads the stored list, then fetches a
 * fresh one; OnCampaigns filters it, queues the creatives that need fetching, and DownloadNext
 * works through the queue one answer at a time. Only cached files are offered for showing, and
 * only once the server has answered in this run. settled_ marks the end of fetching on success and
 * failure alike, and Update uses it to wake the lobby icon.
 */
#include "ads/HouseAdsController.h"

#include <algorithm>

#include "ads/AdPanels.h"
#include "ads/AdsFile.h"
#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/RecordJson.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/Template.h"
#include "services/APIController.h"
#include "services/DeviceIdentity.h"
#include "services/ServiceWorker.h"

namespace hotel {
namespace {

// A creative is a few megabytes at most; the HTTP client caps answers below this.
constexpr std::size_t kMaxCreativeBytes = std::size_t{16} << 20;

// std::stoi throws on empty or non-numeric text, which becomes 0 here; "7" gives 7.
int TypeNumber(const std::string& type) {
  try {
    return std::stoi(type);
  } catch (...) {
    return 0;
  }
}

}  // namespace

std::string HouseAdsController::Domain() { return APIController::BaseUrl(); }

std::string HouseAdsController::AppKey() const { return Settings::Current().houseAdsAppKey; }

// Without a data folder both paths stay empty, and that switches storage off: LoadData and
// SaveData return early and CreativePath yields nothing, so no creative counts as cached.
void HouseAdsController::OnRegistration() {
  if (Engine::HasCurrent() && !Engine::Current().Options().dataDir.empty()) {
    const auto& dir = Engine::Current().Options().dataDir;
    dataPath = dir / kFileName;
    folder_ = dir / kFolder;
  }
}

void HouseAdsController::Start() { StartRoutine(StartUp(this)); }

// The Ref is passed by value so that the coroutine holds its own; a raw pointer could dangle
// across the wait.
Routine HouseAdsController::StartUp(Ref<HouseAdsController> self) {
  // Warnings: a build without house ads still plays.
  if (self->AppKey().empty()) Log::Warning("App key is null. Assign to Inspector!!!");
  if (self->packageName.empty()) Log::Warning("Android package name is null. Assign to Inspector!!!");
  co_await WaitRealtime(RealSeconds(self->startDelay));
  // The controller may have been destroyed during the delay.
  if (!self) co_return;
  // The stored list has to be in place before the answer arrives, since OnCampaigns compares the
  // two to decide what to download.
  self->LoadData();
  self->FetchCampaigns();
}

void HouseAdsController::Update() {
  if (worker_) worker_->Pump();
  PollOpenedLinks();
  // The lobby carries the icon; it looks again once the downloads have settled.
  Scene* active = Engine::Current().Scenes().GetActiveScene();
  if (!active || active->name() != "Menu") return;
  GameObject* icon = icon_.Get();
  if (!icon) {
    Template* t = TemplateLibrary::Of(Engine::Current())->Find(HouseAdsIcon::kTemplate);
    // A missing template or a failed instantiation leaves icon_ null, so the next Update in the
    // menu tries again.
    icon_ = icon = t ? t->Instantiate(*active, {}) : nullptr;
    // An icon created after settling needs no second wake-up; one created earlier gets it once,
    // below.
    iconSettled_ = settled_;
    if (!icon) return;
  }
  if (settled_ && !iconSettled_) {
    iconSettled_ = true;
    if (!icon->activeSelf()) icon->SetActive(true);
  }
}

void HouseAdsController::OnDestroy() { worker_.reset(); }

void HouseAdsController::LoadData() {
  // Cleared first, so a missing or unreadable file leaves an empty list and not the previous one.
  campaigns = {};
  if (dataPath.empty()) return;
  std::string error;
  auto text = AdsFile::Read(dataPath, &error);
  if (!text) {
    if (!error.empty()) Log::Error("house ads: " + dataPath.filename().string() + " cannot be read: " + error);
    return;
  }
  // Parsed into a local, so a failure halfway cannot leave campaigns partly filled.
  AdsCampaignCollection stored;
  if (!FromJson(*text, stored, &error)) {
    Log::Error("house ads: " + dataPath.filename().string() + " cannot be read: " + error);
    return;
  }
  campaigns = std::move(stored);
}

void HouseAdsController::SaveData() {
  if (dataPath.empty()) return;
  std::string error;
  if (!AdsFile::Write(dataPath, ToJson(campaigns), &error)) Log::Error("house ads: cannot write campaigns: " + error);
}

std::optional<std::filesystem::path> HouseAdsController::CreativePath(const std::string& name) const {
  if (folder_.empty() || !ad_paths::IsSafeName(name)) return std::nullopt;
  return folder_ / name;
}

bool HouseAdsController::IsCached(const AdsElement& element) const {
  auto path = CreativePath(element.name);
  // The error_code overload reports a file system error as false where the other one would throw.
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

void HouseAdsController::FetchCampaigns() {
  const std::string base = Domain();
  if (base.empty()) {
    // With no server there is nothing to wait for, so the icon need not be held back.
    settled_ = true;
    return;
  }
  if (!worker_) worker_ = ServiceWorker::Shared();
  HttpRequest request;
  request.method = "GET";
  request.url = base + GET_ADS_LIST_URL + "?appId=" + AppKey() + "&os=2";
  Ref<HouseAdsController> self = this;
  worker_->Submit(std::move(request), [self](const HttpResponse& r) {
    if (!self) return;
    // Status 0 means no HTTP answer came; a 404 still proves that the server can be reached,
    // though the list itself has failed.
    if (r.status != 0) self->reachable_ = true;
    if (!r.Succeeded()) {
      Log::Error("house ads: campaign list failed: " + (r.status ? "HTTP " + std::to_string(r.status) : r.error));
      self->settled_ = true;
      return;
    }
    self->OnCampaigns(r.body);
  });
}

// Takes a list only when it is a JSON object with a "result"; otherwise the stored campaigns stay
// in use and nothing is downloaded.
void HouseAdsController::OnCampaigns(const std::string& body) {
  AdsCampaignCollection answer;
  std::string error;
  const Json doc = ParseJsonBounded(body, &error);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("result") || !FromJsonValue(doc, answer)) {
    if (!error.empty()) Log::Error("house ads: campaign list unreadable: " + error);
    settled_ = true;
    return;
  }
  // Creatives whose names would leave the ads folder, or whose addresses are not web
  // addresses, are dropped before anything is stored.
  for (AdsCampaign& c : answer.result) {
    if (!c.targetUrl.empty() && !ad_paths::IsWebUrl(c.targetUrl)) {
      Log::Warning("house ads: campaign " + c.id + " has a target that is not a web address; clicks stay closed");
      // Only the click target is dropped; the campaign and its pictures stay usable.
      c.targetUrl.clear();
    }
    auto& images = c.arrImages;
    images.erase(std::remove_if(images.begin(), images.end(),
                                [&](const AdsElement& e) {
                                  const bool ok = ad_paths::IsSafeName(e.name) && ad_paths::IsWebUrl(e.url);
                                  if (!ok) Log::Warning("house ads: creative refused (name or address not allowed)");
                                  return !ok;
                                }),
                 images.end());
  }
  downloads_.clear();
  for (const AdsCampaign& c : answer.result) {
    // This comparison needs the old list, so it must run before campaigns is replaced. A campaign
    // is known when both id and time match, so a changed time makes its creatives download again
    // under an unchanged id.
    const bool known = std::any_of(campaigns.result.begin(), campaigns.result.end(),
                                   [&](const AdsCampaign& s) { return s.id == c.id && s.time == c.time; });
    const bool cached =
        std::all_of(c.arrImages.begin(), c.arrImages.end(), [&](const AdsElement& e) { return IsCached(e); });
    // The choice is made per campaign: if one of three files is missing, all three are queued.
    if (!known || !cached)
      for (const AdsElement& e : c.arrImages) downloads_.push_back(e);
  }
  campaigns = std::move(answer);
  SaveData();
  // DownloadNext takes from the back, so the reversal keeps the server's order: A, B, C is stored
  // as C, B, A and A is fetched first.
  std::reverse(downloads_.begin(), downloads_.end());
  DownloadNext();
}

// Each answer submits the next request, so one download runs at a time. An empty queue ends the
// chain and settles the controller.
void HouseAdsController::DownloadNext() {
  if (downloads_.empty() || !worker_) {
    settled_ = true;
    return;
  }
  // Copied out because pop_back destroys the element and the callback still needs its name.
  AdsElement e = downloads_.back();
  downloads_.pop_back();
  HttpRequest request;
  request.method = "GET";
  request.url = e.url;
  request.timeoutSeconds = 30;
  Ref<HouseAdsController> self = this;
  worker_->Submit(std::move(request), [self, e](const HttpResponse& r) {
    if (!self) return;
    if (!r.Succeeded()) {
      Log::Error("house ads: download of " + e.name +
                 " failed: " + (r.status ? "HTTP " + std::to_string(r.status) : r.error));
    } else if (auto path = self->CreativePath(e.name)) {
      std::error_code ec;
      std::filesystem::create_directories(path->parent_path(), ec);
      std::string error;
      // Through a temporary file: a creative is either whole or absent.
      if (!AtomicFile::Write(*path, r.body, &error, kMaxCreativeBytes)) Log::Error("Fail to cache ads" + error);
    }
    // Reached after a failed download or write too, so one bad creative does not stop the rest or
    // keep settled_ false.
    self->DownloadNext();
  });
}

// Returns copies, so callers can hold them after a new list replaces campaigns. A creative whose
// file is not on disk yet is skipped, so the result can grow while downloads run.
std::vector<AdsElement> HouseAdsController::GetAdsElementWithType(const std::string& type) const {
  std::vector<AdsElement> out;
  for (const AdsCampaign& c : campaigns.result)
    for (const AdsElement& e : c.arrImages) {
      if (e.type != type || !IsCached(e)) continue;
      AdsElement picked = e;
      picked.targetUrl = c.targetUrl;
      picked.id = c.id;
      picked.pknId = c.pknId;
      out.push_back(std::move(picked));
    }
  return out;
}

// Cached files alone are not enough: until the server has answered in this run, nothing is ready.
bool HouseAdsController::Ready(const char* a, const char* b) const {
  return reachable_ && (!GetAdsElementWithType(a).empty() || !GetAdsElementWithType(b).empty());
}

// Both types go into one list before drawing, so two files of a and three of b make five
// candidates. With none, the empty element's blank name tells the caller.
AdsElement HouseAdsController::Pick(const char* a, const char* b) const {
  auto all = GetAdsElementWithType(a);
  auto more = GetAdsElementWithType(b);
  all.insert(all.end(), more.begin(), more.end());
  if (all.empty()) return {};
  return all[static_cast<std::size_t>(Random::Range(0, static_cast<int>(all.size())))];
}

bool HouseAdsController::IsVideoRewardAdsReady() const { return Ready("7", "6"); }
bool HouseAdsController::IsInterstitialAdsReady() const { return Ready("5", "4"); }

// When no creative can be shown, onAdClosed still runs so the caller can carry on, but the reward
// callback does not. A display is reported only if Spawn succeeded.
void HouseAdsController::ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) {
  AdsElement e = Pick("7", "6");
  auto path = CreativePath(e.name);
  if (e.name.empty() || !path) {
    if (onAdClosed) onAdClosed();
    return;
  }
  adsData = e;
  if (HouseVideoAds::Spawn(e, path->string(), std::move(onUserEarnedReward), std::move(onAdClosed)))
    UpdateAdsCampaign(e.id, 1, TypeNumber(e.type));
}

void HouseAdsController::ShowInterstitial() {
  AdsElement e = Pick("5", "4");
  auto path = CreativePath(e.name);
  if (e.name.empty() || !path) return;
  adsData = e;
  if (HouseInterstitialAds::Spawn(e, path->string())) UpdateAdsCampaign(e.id, 1, TypeNumber(e.type));
}

void HouseAdsController::UpdateAdsCampaign(const std::string& campId, int act, int type) {
  const std::string base = Domain();
  if (base.empty()) return;
  if (!worker_) worker_ = ServiceWorker::Shared();
  // Filled by position, so the order must follow the fields of AdsCampaignStatus; the literal 2 is
  // os.
  AdsCampaignStatus status{AppKey(), DeviceIdentity::Id(), campId, 2, act, type};
  HttpRequest request;
  request.url = base + UPDATE_CAMP_URL;
  request.headers = {{"Content-Type", "application/json"}};
  request.body = ToJson(status);
  // The callback captures nothing, so it does not depend on the controller still existing. The
  // status is only logged; a failed report is not sent again.
  worker_->Submit(std::move(request),
                  [](const HttpResponse& r) { Log::Info("Status Code: " + std::to_string(r.status)); });
}

}  // namespace hotel
