/*
 * Decides whether a placement may show an ad, shows rewarded videos and interstitials through the
 * first ready source, and keeps the view counts on disk. Registration collects the child sources
 * and installs the hooks that load the player class and the ad data. Showing a video saves and
 * mutes the sound switches and wraps both callbacks so that each runs at most once. Closing the
 * video or OnWatchAdsCompleted brings the sound back. Showing a video does not count the view;
 * that takes a call to OnWatchAdsCompleted.
 */
#include "ads/AdsController.h"

#include <memory>
#include <sstream>

#include "ads/AdNetworkController.h"
#include "ads/AdsFile.h"
#include "ads/PlayerClassifyController.h"
#include "core/AdSource.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "data/Utils.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStorage.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/Time.h"
#include "services/AnalyticsController.h"

namespace hotel {
namespace {

// A switch that was never stored, or a run without an engine, reads as on.
bool StoredSwitch(const char* key) { return !Engine::HasCurrent() || Engine::Current().Storage().GetInt(key, 1) != 0; }
void StoreSwitch(const char* key, bool on) {
  if (Engine::HasCurrent()) Engine::Current().Storage().SetInt(key, on ? 1 : 0);
}

AdsController::SoundSwitches DefaultSound() {
  AdsController::SoundSwitches s;
  s.music = [] { return StoredSwitch("music_audio"); };
  s.sfx = [] { return StoredSwitch("sfx_audio"); };
  s.setMusic = [](bool on) { StoreSwitch("music_audio", on); };
  s.setSfx = [](bool on) { StoreSwitch("sfx_audio", on); };
  return s;
}

// The splash waits for the network adapter's start-up.
class NetworkStarted final : public AdSource {
 public:
  bool HasStarted() const override { return AdsController::hasNetworkInit; }
};

// Null without an engine, so callers test the result before use.
KeyValueStorage* Storage() { return Engine::HasCurrent() ? &Engine::Current().Storage() : nullptr; }

}  // namespace

// Handed out by reference so that another owner can replace the functions; each may be empty and
// is tested before it is called.
AdsController::SoundSwitches& AdsController::Sound() {
  static SoundSwitches sound = DefaultSound();
  return sound;
}

double AdsController::Now() { return Utils::ConvertToUnixTime(WallClock::UtcNow()); }

void AdsController::OnRegistration() {
  if (Engine::HasCurrent() && !Engine::Current().Options().dataDir.empty())
    dataPath = Engine::Current().Options().dataDir / kFileName;
  // Puts the last ad far in the past: at game time 5 the gap is already 1005 seconds, so a shorter
  // cooldown does not hold back the first interstitial.
  adsFullTimestamp = -1000;
  bool network = false;
  for (const auto& child : gameObject().children())
    if (auto* source = child->GetComponent<IAdsInterface>()) {
      sources_.emplace_back(source);
      network |= dynamic_cast<AdNetworkController*>(source) != nullptr;
    }
  // Without a network adapter nothing is starting: the splash need not wait.
  hasNetworkInit = !network;
  // A start-up source installed by someone else (a test) stays.
  static const auto started = std::make_shared<NetworkStarted>();
  // Installing returns the source that was there before, and a foreign one is put back. The static
  // pointer keeps its identity between controllers, so a later one recognises it as its own.
  if (auto previous = AdSource::SetCurrent(started); previous && previous != started) AdSource::SetCurrent(previous);
  else
    installedSource_ = true;
  auto& hooks = DataController::Dependants();
  // The hooks look up the instance when they run instead of capturing this, so they cannot reach a
  // destroyed controller.
  hooks.loadPlayerClassify = [] {
    if (auto* classify = PlayerClassifyController::TryInstance()) classify->LoadData();
  };
  hooks.loadAdsData = [] {
    if (auto* ads = AdsController::TryInstance()) ads->LoadAdsData();
  };
}

// After every Awake: the sound switches' owner is in place by now.
void AdsController::Start() {
  // A run that ended during a video left the switches off: put them back.
  if (KeyValueStorage* kv = Storage(); kv && kv->HasKey(kSoundKey)) {
    std::istringstream in(kv->GetString(kSoundKey));
    // The stored "1 0", for example, turns music on and effects off.
    int m = 1, s = 1;
    in >> m >> s;
    auto& sound = Sound();
    if (sound.setMusic) sound.setMusic(m != 0);
    if (sound.setSfx) sound.setSfx(s != 0);
    // Removed once used, or the next start would override whatever the player has chosen since.
    kv->DeleteKey(kSoundKey);
    Log::Info("ads: sound switches restored after a video that never closed");
  }
}

void AdsController::OnDestroy() {
  // A source that was put back at registration is not ours to remove.
  if (installedSource_) AdSource::SetCurrent(nullptr);
  auto& hooks = DataController::Dependants();
  // Only the current instance clears the hooks, so a duplicate that goes away does not cut off the
  // live one.
  if (TryInstance() == this) hooks.loadAdsData = nullptr, hooks.loadPlayerClassify = nullptr;
}

void AdsController::AddSource(IAdsInterface* source) {
  if (source) sources_.emplace_back(source);
}

std::vector<IAdsInterface*> AdsController::Sources() const {
  std::vector<IAdsInterface*> out;
  // Sources destroyed since they were added come back null and are left out.
  for (const auto& s : sources_)
    if (IAdsInterface* p = s.Get()) out.push_back(p);
  return out;
}

void AdsController::LoadAdsData() {
  std::string error;
  auto text = dataPath.empty() ? std::nullopt : AdsFile::Read(dataPath, &error);
  AdsDataCollection read;
  // Parsed into a separate object, so a file that fails halfway leaves no partial counts in the
  // live collection.
  if (text && FromJson(*text, read, &error)) {
    adsDataCollection = std::move(read);
  } else {
    if (!error.empty())
      Log::Error("ads: " + dataPath.filename().string() + " cannot be read (" + error + "); counts start again");
    // This also writes the fresh counts over the file at once, when there is a path.
    ResetData();
  }
  if (auto* classify = PlayerClassifyController::TryInstance()) {
    const AdsSettings settings = classify->GetAdsSettings();
    // An empty list from the player's class keeps the limits already in place.
    if (!settings.adsSettings.empty()) adsSettings = settings.adsSettings;
    adsFullCondition = classify->GetAdsFullCondition();
  }
  // Comes last because the class may just have replaced the settings the collection is matched
  // against.
  adsDataCollection.UpdateAdsCollection(adsSettings);
  loaded_ = true;
}

void AdsController::SaveAdsData() {
  if (dataPath.empty()) return;
  std::string error;
  if (!AdsFile::Write(dataPath, ToJson(adsDataCollection), &error)) Log::Error("ads: cannot write counts: " + error);
}

void AdsController::ResetData() {
  adsDataCollection = {};
  for (const AdsSetting& s : adsSettings) adsDataCollection.adsCollection.push_back({s.adsName, 0, 0});
  SaveAdsData();
}

AdsSetting AdsController::GetAdsSettingByName(const std::string& name) const {
  return FindAdsSetting(adsSettings, name);
}

bool AdsController::CanShowAds(const std::string& adsName) const {
  // Judged on a copy: the 18-hour reset is applied when the next view is counted.
  const AdsData* stored = adsDataCollection.GetAdsDataByName(adsName);
  // A placement without an entry is judged as one with no views.
  AdsData probe = stored ? *stored : AdsData{adsName, 0, 0};
  return probe.CanShowAds(GetAdsSettingByName(adsName), Now());
}

void AdsController::OnWatchAdsCompleted(const std::string& adsName) {
  // Read once, so the reset and the new view are judged at the same moment.
  const double now = Now();
  AdsData& entry = adsDataCollection.Entry(adsName);
  entry.CanShowAds(GetAdsSettingByName(adsName), now);  // applies the 18-hour reset first
  entry.OnShowAds(now);
  RestoreSound();
  SaveAdsData();
  if (auto* analytics = AnalyticsController::TryInstance()) analytics->TrackAdViewed(adsName);
}

void AdsController::ResetAdsCount(const std::string& adsName) {
  // Changes memory only; the zero reaches the disk with the next save.
  if (AdsData* d = adsDataCollection.GetAdsDataByName(adsName)) d->adsCount = 0;
}

int AdsController::GetAdsCooldownSecond(const std::string& adsName) const {
  const AdsData* d = adsDataCollection.GetAdsDataByName(adsName);
  return (d ? *d : AdsData{}).GetAdsCooldownSecond(GetAdsSettingByName(adsName), Now());
}

int AdsController::GetAdsCooldown(const std::string& adsName) const {
  const AdsData* d = adsDataCollection.GetAdsDataByName(adsName);
  return (d ? *d : AdsData{}).GetAdsCooldown(GetAdsSettingByName(adsName), Now());
}

bool AdsController::IsRewardVideoAdsReady() const { return IsRewardVideoAdsReadyFor(""); }

bool AdsController::IsRewardVideoAdsReadyFor(const std::string& adsName) const {
  for (IAdsInterface* s : Sources())
    if (s->IsVideoRewardAdsReadyFor(adsName)) return true;
  return false;
}

void AdsController::MuteForVideo() {
  auto& sound = Sound();
  // Only the first mute reads the switches. A second video started before the sound is back would
  // otherwise read the muted state and save it as the player's choice.
  if (!videoPlaying_) {
    music = sound.music ? sound.music() : true;
    sfx = sound.sfx ? sound.sfx() : true;
    // Stored before anything is switched off, so a run that ends in between can still be repaired
    // by Start.
    if (KeyValueStorage* kv = Storage())
      kv->SetString(kSoundKey, std::to_string(music ? 1 : 0) + " " + std::to_string(sfx ? 1 : 0));
  }
  videoPlaying_ = true;
  if (sound.setSfx) sound.setSfx(false);
  if (sound.setMusic) sound.setMusic(false);
}

void AdsController::RestoreSound() {
  // Both the close callback and OnWatchAdsCompleted lead here; the later call does nothing and so
  // leaves alone a switch changed in the meantime.
  if (!videoPlaying_) return;
  videoPlaying_ = false;
  auto& sound = Sound();
  if (sound.setSfx) sound.setSfx(sfx);
  if (sound.setMusic) sound.setMusic(music);
  if (KeyValueStorage* kv = Storage()) kv->DeleteKey(kSoundKey);
}

void AdsController::ShowVideoReward(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) {
  ShowVideoRewardFor("", std::move(onUserEarnedReward), std::move(onAdClosed));
}

void AdsController::ShowVideoRewardFor(const std::string& adsName, std::function<void()> onUserEarnedReward,
                                       std::function<void()> onAdClosed) {
  IAdsInterface* ready = nullptr;
  for (IAdsInterface* s : Sources())
    if (s->IsVideoRewardAdsReadyFor(adsName)) {
      ready = s;
      break;
    }
  if (!ready) return;
  // A source that reports its reward twice pays once.
  auto paid = std::make_shared<bool>(false);
  // The flag sits behind a shared pointer because copying a std::function copies the lambda, and
  // all copies must see the same payment. It is set before the callback, so a report made from
  // inside it is ignored too.
  auto reward = [paid, onUserEarnedReward = std::move(onUserEarnedReward)] {
    if (*paid) return;
    *paid = true;
    if (onUserEarnedReward) onUserEarnedReward();
  };
  auto closed = std::make_shared<bool>(false);
  // The source may report the close after this controller is gone; the Ref then skips the sound
  // but onAdClosed still runs.
  Ref<AdsController> self = this;
  auto close = [self, closed, onAdClosed = std::move(onAdClosed)] {
    if (*closed) return;
    *closed = true;
    if (onAdClosed) onAdClosed();
    if (self) self->RestoreSound();
  };
  // A rewarded video also starts the interstitial cooldown.
  adsFullTimestamp = Time::time();
  // Must come before the show call: a source that closes at once would otherwise find nothing to
  // restore, and the sound would then be muted with no close to follow.
  MuteForVideo();
  ready->ShowVideoAdsFor(adsName, std::move(reward), std::move(close));
}

void AdsController::ShowInterstitial(int type) {
  const auto* levels = LevelDataController::TryInstance();
  const LevelData* latest = levels ? levels->GetLatestLevel() : nullptr;
  const int chapter = latest ? latest->chapter : 1, level = latest ? latest->id : 1;
  // With a condition of hotel 2, level 5, hotel 2 level 4 stops here while hotel 3 level 1 goes
  // on.
  if (chapter < adsFullCondition.chapter || (chapter == adsFullCondition.chapter && level < adsFullCondition.level))
    return;
  int* counter = nullptr;
  int threshold = 0;
  switch (type) {
    case 0:
      counter = &adsFullConditionPauseCount, threshold = adsFullCondition.pauseThreshold;
      break;
    case 1:
      counter = &adsFullConditionWinCount, threshold = adsFullCondition.winThreshold;
      break;
    case 2:
      counter = &adsFullConditionFailCount, threshold = adsFullCondition.failThreshold;
      break;
    case 3:
      counter = &adsFullConditionGiveUpCount, threshold = adsFullCondition.giveUpThreshold;
      break;
    default:
      break;
  }
  // With a threshold of 2 the first two occasions only count and the third goes on. The counter is
  // not cleared when the cooldown then refuses, so the next occasion tries again.
  if (counter && *counter < threshold) {
    ++*counter;
    return;
  }
  // Strictly greater: with a cooldown of 60 and the last ad at 100, an interstitial at exactly 160
  // is still held back.
  if (!(Time::time() - adsFullTimestamp > adsFullCondition.adsCooldown)) return;
  for (IAdsInterface* s : Sources())
    if (s->IsInterstitialAdsReady()) {
      s->ShowInterstitial();
      // One shown interstitial restarts the count for all four occasions, not just the one that
      // led to it.
      adsFullConditionPauseCount = adsFullConditionWinCount = adsFullConditionFailCount = adsFullConditionGiveUpCount =
          0;
      break;
    }
  adsFullTimestamp = Time::time();
}

bool AdsController::CanOfferVideo(const std::string& adsName) {
  const AdsController* ads = TryInstance();
  return ads && ads->CanShowAds(adsName) && ads->IsRewardVideoAdsReadyFor(adsName);
}

}  // namespace hotel
