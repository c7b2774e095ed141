/*
 * Runs the on-screen ad panels from template copy to close, and hands clicked links to a separate
 * opener process. A full-screen panel is spawned with its creative and callbacks, wires its
 * buttons in Start and runs a countdown that reveals the close button. The close click or the
 * object's destruction then ends it, and closed_ lets just the first of the two run the callbacks.
 * Openers are started without waiting, so a click is reported only if PollOpenedLinks keeps being
 * called. The lobby icon has no countdown and decides on being enabled whether it stays visible.
 */
#include "ads/AdPanels.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>

#include "ads/HouseAdsController.h"
#include "data/LevelDataController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Template.h"
#include "services/RemoteConfigController.h"

extern char** environ;

namespace hotel {
namespace {

// Gives null without an engine, a template or a T on the copy; in the last case the copy is
// destroyed so that no ownerless panel stays behind.
template <class T>
T* SpawnPanel(const char* name) {
  if (!Engine::HasCurrent()) return nullptr;
  Template* t = TemplateLibrary::Of(Engine::Current())->Find(name);
  GameObject* copy = t ? t->Instantiate(nullptr, {}) : nullptr;
  T* panel = copy ? copy->GetComponent<T>() : nullptr;
  if (!panel && copy) Engine::Current().Destroy(copy);
  return panel;
}

void Show(const Ref<Button>& b, bool on) {
  if (Button* button = b.Get()) button->gameObject().SetActive(on);
}

// Text that does not start with a number becomes 0.
int TypeNumber(const std::string& type) { return std::atoi(type.c_str()); }

void Localize(GameObject& root) {
  static const std::pair<const char*, std::pair<const char*, const char*>> labels[] = {
      {"AdBadge/Label", {"ads_badge", "Ad"}},
      {"InstallButton/Label", {"ads_install", "Install"}},
      {"Icon/Label", {"ads_icon_label", "Free game"}}};
  // Paths a panel does not have are skipped, which lets one table serve the video, the
  // interstitial and the icon.
  for (const auto& [path, text] : labels)
    if (GameObject* o = root.Find(path))
      if (auto* t = o->GetComponent<Text>()) t->SetText(Localization::Get(text.first, text.second));
}

// A click is reported once the opener has handed the link over (the desktop's form of
// coming back from the store page).
void OpenCreative(const AdsElement& e) {
  if (e.targetUrl.empty()) return;
  // The element is captured by value because the panel may be gone by the time the opener exits.
  OpenWebLink(e.targetUrl, [e](bool opened) {
    if (!opened) return;
    if (auto* house = HouseAdsController::TryInstance()) house->UpdateAdsCampaign(e.id, 2, TypeNumber(e.type));
  });
}

}  // namespace

namespace {
// A started opener whose exit has not been collected yet; done may be empty.
struct OpenedLink {
  pid_t pid;
  std::function<void(bool)> done;
};
// There is no lock, so links have to be opened and polled on the same thread.
std::vector<OpenedLink>& OpenedLinks() {
  static std::vector<OpenedLink> links;
  return links;
}
}  // namespace

bool OpenWebLink(const std::string& url, std::function<void(bool opened)> done) {
  if (!ad_paths::IsWebUrl(url)) {
    Log::Warning("ads: not opening a link that is not a web address");
    return false;
  }
  const char* opener = std::getenv("HOTEL_URL_OPENER");
  std::string program = opener && *opener ? opener : "xdg-open";
  // The array borrows its strings from program and url, which both outlive the spawn call, and
  // must end with a null pointer.
  std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns an error number directly instead of setting errno, so 0 is the only
  // success.
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    Log::Warning("ads: cannot start " + program);
    return false;
  }
  OpenedLinks().push_back({pid, std::move(done)});
  return true;
}

void PollOpenedLinks() {
  auto& links = OpenedLinks();
  // The index moves on only past a running opener; after an erase the next entry has already slid
  // into place i.
  for (std::size_t i = 0; i < links.size();) {
    int status = 0;
    // WNOHANG returns 0 while the child still runs, so the frame is not held up. An error (-1)
    // counts as finished and is reported as a failure.
    const pid_t r = waitpid(links[i].pid, &status, WNOHANG);
    if (r == 0) {
      ++i;
      continue;
    }
    // Taken out and erased before the call, because done may open another link and so grow this
    // same vector.
    auto done = std::move(links[i].done);
    links.erase(links.begin() + static_cast<std::ptrdiff_t>(i));
    if (done) done(r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

// ---- video ----

HouseVideoAds* HouseVideoAds::Spawn(const AdsElement& element, const std::string& file,
                                    std::function<void()> onCloseAndReward, std::function<void()> onClose,
                                    float waitSeconds, bool offersInstall) {
  auto* ad = SpawnPanel<HouseVideoAds>(kTemplate);
  if (!ad) {
    Log::Error("ads: the video ad template is missing");
    // The caller still hears that the ad is over, without a reward.
    if (onClose) onClose();
    return nullptr;
  }
  ad->adsData = element;
  ad->file = file;
  ad->onCloseAndReward = std::move(onCloseAndReward);
  ad->onClose = std::move(onClose);
  // At least one second, so the countdown takes a step and the division by waitTime has no zero
  // divisor.
  ad->waitTime = std::max(1.f, waitSeconds);
  ad->offersInstall = offersInstall;
  return ad;
}

void HouseVideoAds::Start() {
  Localize(gameObject());
  if (MoviePicture* video = videoPlayer.Get()) video->Play(file);
  // The handlers hold a Ref instead of a bare this, so a click arriving after the panel is
  // destroyed does nothing.
  Ref<HouseVideoAds> self = this;
  if (Button* b = videoBtn.Get())
    b->onClick.Add(this, [self] {
      if (self) self->OnClickAds();
    });
  if (Button* b = installBtn.Get())
    b->onClick.Add(this, [self] {
      if (self) self->OnClickAds();
    });
  if (Button* b = closeBtn.Get())
    b->onClick.Add(this, [self] {
      if (self) self->OnClickClose();
    });
  StartRoutine(CountDown(this));
}

// Counts in steps of one real second. A wait of 10 shows 10 down to 1 and reveals the buttons
// after ten steps; a wait of 12.5 starts at 13, rounded up, and takes thirteen.
Routine HouseVideoAds::CountDown(Ref<HouseVideoAds> self) {
  self->eslapseTime = 0;
  Show(self->closeBtn, false);
  Show(self->installBtn, false);
  while (self && self->eslapseTime < self->waitTime) {
    if (Text* t = self->countDownText.Get())
      t->SetText(std::to_string(static_cast<int>(std::ceil(self->waitTime - self->eslapseTime))));
    if (Image* c = self->countDownCircle.Get()) c->SetFillAmount(1 - self->eslapseTime / self->waitTime);
    co_await WaitRealtime(RealSeconds(1));
    // The panel can be destroyed during the wait, so self is tested before its fields are touched
    // again.
    if (!self) co_return;
    self->eslapseTime += 1;
  }
  if (!self) co_return;
  if (Image* c = self->countDownCircle.Get()) c->gameObject().SetActive(false);
  Show(self->closeBtn, true);
  Show(self->installBtn, self->offersInstall);
}

bool HouseVideoAds::CloseShown() const {
  const Button* b = closeBtn.Get();
  return b && b->gameObject().activeSelf();
}

void HouseVideoAds::OnClickAds() { OpenCreative(adsData); }

void HouseVideoAds::OnClickClose() {
  if (closed_) return;
  // Set before the callbacks and Destroy, so neither a second click nor the OnDestroy that follows
  // reports the close again.
  closed_ = true;
  // With a wait of 10, an elapsed 9 is not above 9 and pays nothing, while 10 does. The reward
  // runs before onClose, so the caller knows the result when the ad closes.
  if (eslapseTime > waitTime - 1 && onCloseAndReward) onCloseAndReward();
  if (onClose) onClose();
  Engine::Current().Destroy(&gameObject());
}

// An ad that goes with its scene still closes, unpaid, so its caller is never left waiting.
void HouseVideoAds::OnDestroy() {
  if (closed_) return;
  closed_ = true;
  if (onClose) onClose();
}

// ---- interstitial ----

HouseInterstitialAds* HouseInterstitialAds::Spawn(const AdsElement& element, const std::string& file,
                                                  std::function<void()> onClose) {
  auto* ad = SpawnPanel<HouseInterstitialAds>(kTemplate);
  if (!ad) {
    Log::Error("ads: the interstitial template is missing");
    if (onClose) onClose();
    return nullptr;
  }
  ad->adsData = element;
  ad->file = file;
  ad->onClose = std::move(onClose);
  return ad;
}

void HouseInterstitialAds::Start() {
  Localize(gameObject());
  MoviePicture* picture = adsImage.Get();
  // A picture that cannot play is hidden, but the panel stays and its countdown still leads to the
  // close button.
  if (picture && !picture->Play(file)) picture->gameObject().SetActive(false);
  Ref<HouseInterstitialAds> self = this;
  if (Button* b = imageBtn.Get())
    b->onClick.Add(this, [self] {
      if (self) self->OnClickAds();
    });
  if (Button* b = closeBtn.Get())
    b->onClick.Add(this, [self] {
      if (self) self->OnClickClose();
    });
  StartRoutine(CountDown(this));
}

Routine HouseInterstitialAds::CountDown(Ref<HouseInterstitialAds> self) {
  self->eslapseTime = 0;
  Show(self->closeBtn, false);
  while (self && self->eslapseTime < self->waitTime) {
    if (Text* t = self->countDownText.Get())
      t->SetText(std::to_string(static_cast<int>(self->waitTime - self->eslapseTime)));
    if (Image* c = self->countDownCircle.Get()) c->SetFillAmount(1 - self->eslapseTime / self->waitTime);
    co_await WaitRealtime(RealSeconds(1));
    if (!self) co_return;
    self->eslapseTime += 1;
  }
  if (!self) co_return;
  if (Image* c = self->countDownCircle.Get()) c->gameObject().SetActive(false);
  Show(self->closeBtn, true);
}

bool HouseInterstitialAds::CloseShown() const {
  const Button* b = closeBtn.Get();
  return b && b->gameObject().activeSelf();
}

void HouseInterstitialAds::OnClickAds() { OpenCreative(adsData); }

void HouseInterstitialAds::OnClickClose() {
  if (closed_) return;
  closed_ = true;
  if (onClose) onClose();
  Engine::Current().Destroy(&gameObject());
}

// A panel destroyed without its close button being used still runs onClose, once.
void HouseInterstitialAds::OnDestroy() {
  if (closed_) return;
  closed_ = true;
  if (onClose) onClose();
}

// ---- lobby icon ----

bool HouseAdsIcon::Unlocked(const std::string& value, int chapter, int level) {
  int h = 1, l = 10;
  const auto sep = value.find('_');
  if (sep != std::string::npos) {
    char* end = nullptr;
    const long hh = std::strtol(value.c_str(), &end, 10);
    const long ll = std::strtol(value.c_str() + sep + 1, nullptr, 10);
    // Parsing must stop exactly at the underscore and both numbers must be positive: "2_5" gives
    // hotel 2, level 5, while "2x_5" and "0_5" keep 1 and 10.
    if (end == value.c_str() + sep && hh > 0 && ll > 0) h = static_cast<int>(hh), l = static_cast<int>(ll);
  }
  // For 2 and 5, hotel 2 level 4 stays locked; hotel 2 level 5 and hotel 3 level 1 are unlocked.
  return !(chapter < h || (chapter == h && level < l));
}

void HouseAdsIcon::OnEnable() {
  if (GameObject* root = &gameObject()) Localize(*root);
  auto* house = HouseAdsController::TryInstance();
  auto icons = house ? house->GetAdsElementWithType("1") : std::vector<AdsElement>{};
  // A failed condition deactivates the object, so the icon is judged afresh only when something
  // activates it again.
  if (icons.empty() || !house->Reachable()) return gameObject().SetActive(false);
  adsData = icons[static_cast<std::size_t>(Random::Range(0, static_cast<int>(icons.size())))];
  const auto* remote = RemoteConfigController::TryInstance();
  const std::string unlock = remote ? remote->GetAdsInhouseUnlockData() : "1_10";
  const auto* levels = LevelDataController::TryInstance();
  const LevelData* latest = levels ? levels->GetLatestLevel() : nullptr;
  // Without level data the player counts as hotel 1, level 1, which the default "1_10" keeps
  // locked.
  if (!Unlocked(unlock, latest ? latest->chapter : 1, latest ? latest->id : 1)) return gameObject().SetActive(false);
  auto path = house->CreativePath(adsData.name);
  MoviePicture* picture = adsImage.Get();
  if (!path || !picture || !picture->Play(path->string())) return gameObject().SetActive(false);
  if (Button* b = iconBtn.Get()) {
    Ref<HouseAdsIcon> self = this;
    // OnEnable can run many times on one icon; dropping the earlier handler keeps one click from
    // opening several links.
    b->onClick.RemoveOwner(this);
    b->onClick.Add(this, [self] {
      if (self) self->OnClickAds();
    });
  }
  // Reached only once the picture plays, so an icon that hid itself is not reported as shown.
  house->UpdateAdsCampaign(adsData.id, 1, 1);
}

void HouseAdsIcon::OnClickAds() { OpenCreative(adsData); }

}  // namespace hotel
