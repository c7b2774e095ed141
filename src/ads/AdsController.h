#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdsRecords.h"
#include "platform/Object.h"
#include "platform/Singleton.h"

namespace hotel {

// The game's ad policy: which placements may show an ad now, and showing rewarded
// videos and interstitials through the first ready ad source (the components that
// implement IAdsInterface on this object's children, in child order). Screens ask
// `CanOfferVideo` before showing a video button; with no controller every offer stays
// hidden.
class AdsController : public Singleton<AdsController> {
 public:
  static constexpr const char* kFileName = "ads_data.dat";
  // Present while a video plays: the switches to put back ("<music> <sfx>"), so a game
  // killed mid-video gets its sound back at the next start.
  static constexpr const char* kSoundKey = "ads_sound_before_video";

  // The limits used before the save has loaded; afterwards the player's class's.
  std::vector<AdsSetting> adsSettings;
  HOTEL_FIELDS(keepAcrossScenes, adsSettings)

  AdsDataCollection adsDataCollection;
  std::filesystem::path dataPath;
  AdsFullCondition adsFullCondition;
  int adsFullConditionWinCount = 0;
  int adsFullConditionFailCount = 0;
  int adsFullConditionPauseCount = 0;
  int adsFullConditionGiveUpCount = 0;
  double adsFullTimestamp = -1000;  // game time of the last ad started
  bool sfx = true, music = true;    // the switches saved while a video plays
  // The network adapter has finished starting (or given up): the splash waits for it.
  static inline bool hasNetworkInit = false;

  // How the policy reads and sets the player's sound switches; the audio controller
  // installs itself here, the default reads key-value storage.
  struct SoundSwitches {
    std::function<bool()> music, sfx;
    std::function<void(bool)> setMusic, setSfx;
  };
  static SoundSwitches& Sound();
  // Wall clock in seconds since 2000 (WallClock, so tests can fix it).
  static double Now();

  void LoadAdsData();
  void SaveAdsData();
  void ResetData();
  bool CanShowAds(const std::string& adsName) const;
  void OnWatchAdsCompleted(const std::string& adsName);
  void ResetAdsCount(const std::string& adsName);
  int GetAdsCooldown(const std::string& adsName) const;        // minutes
  int GetAdsCooldownSecond(const std::string& adsName) const;  // seconds
  AdsSetting GetAdsSettingByName(const std::string& name) const;
  bool IsRewardVideoAdsReady() const;
  // Runs onUserEarnedReward at most once when the video has paid and onAdClosed (if
  // given) when it has closed; nothing runs when no video is ready.
  void ShowVideoReward(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed = {});
  // The same for one placement: a network may fill some placements and not others.
  bool IsRewardVideoAdsReadyFor(const std::string& adsName) const;
  void ShowVideoRewardFor(const std::string& adsName, std::function<void()> onUserEarnedReward,
                          std::function<void()> onAdClosed = {});
  // 0 pause, 1 win, 2 lose, 3 giving up; other numbers skip the per-occasion counters.
  void ShowInterstitial(int type);
  bool VideoPlaying() const { return videoPlaying_; }

  // The sources in the order they are asked; children found at registration, plus
  // any added (tests).
  void AddSource(IAdsInterface* source);
  std::vector<IAdsInterface*> Sources() const;

  // The video-button rule every screen shares: a controller, the placement allowed,
  // a video ready.
  static bool CanOfferVideo(const std::string& adsName);

  void Start() override;
  void OnDestroy() override;

 protected:
  void OnRegistration() override;

 private:
  void MuteForVideo();
  void RestoreSound();
  std::vector<Ref<IAdsInterface>> sources_;
  bool videoPlaying_ = false;
  bool loaded_ = false;
  bool installedSource_ = false;
};

}  // namespace hotel
