#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Record.h"

namespace hotel {

// One ad source as the ad policy sees it: the network adapter or the house ads.
class IAdsInterface {
 public:
  virtual ~IAdsInterface() = default;
  virtual bool IsVideoRewardAdsReady() const = 0;
  virtual void LoadRewardedVideo() {}
  virtual void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) = 0;
  // Sources whose stock differs per placement answer these; others ignore the name.
  virtual bool IsVideoRewardAdsReadyFor(const std::string&) const { return IsVideoRewardAdsReady(); }
  virtual void ShowVideoAdsFor(const std::string&, std::function<void()> reward, std::function<void()> closed) {
    ShowVideoAds(std::move(reward), std::move(closed));
  }
  virtual bool IsInterstitialAdsReady() const = 0;
  virtual void LoadInterstitial() {}
  virtual void ShowInterstitial() = 0;
};

struct AdsSetting {
  std::string adsName = "default";
  std::int32_t adsQuota = 1;
  std::int32_t adsCooldown = 1800;  // seconds
  HOTEL_FIELDS(adsName, adsQuota, adsCooldown)
};

struct AdsSettings {
  std::vector<AdsSetting> adsSettings;
  HOTEL_FIELDS(adsSettings)
};

struct AdsFullCondition {
  std::int32_t chapter = 1;
  std::int32_t level = 13;
  std::int32_t pauseThreshold = 5;
  std::int32_t failThreshold = 5;
  std::int32_t winThreshold = 3;
  std::int32_t giveUpThreshold = 1;
  std::int32_t adsCooldown = 0;  // game seconds
  HOTEL_FIELDS(chapter, level, pauseThreshold, failThreshold, winThreshold, giveUpThreshold, adsCooldown)
};

struct PlayerClassifyData {
  std::vector<std::int32_t> levelThresholds{15, 40};
  std::vector<AdsSettings> adsSettingsCollection;
  std::vector<AdsFullCondition> adsFullConditions;
  HOTEL_FIELDS(levelThresholds, adsSettingsCollection, adsFullConditions)
};

// Views of one placement since its count last reset.
struct AdsData {
  static constexpr double kResetSeconds = 64800;  // 18 hours

  std::string adsName;
  std::int32_t adsCount = 0;
  double adsTimeStamp = 0;  // seconds since 2000; 0 = never
  HOTEL_FIELDS(adsName, adsCount, adsTimeStamp)

  // `now` in the same seconds; a count older than the reset period starts again.
  bool CanShowAds(const AdsSetting& setting, double now);
  void OnShowAds(double now);
  int GetAdsCooldownSecond(const AdsSetting& setting, double now) const;
  int GetAdsCooldown(const AdsSetting& setting, double now) const;
};

struct AdsDataCollection {
  std::vector<AdsData> adsCollection;
  HOTEL_FIELDS(adsCollection)

  AdsData* GetAdsDataByName(const std::string& name);
  const AdsData* GetAdsDataByName(const std::string& name) const;
  // A placement without an entry gets one, so its views are remembered.
  AdsData& Entry(const std::string& name);
  // Keeps the stored entries of the settings' names and adds fresh ones for the rest.
  void UpdateAdsCollection(const std::vector<AdsSetting>& settings);
};

// The last setting of that name; quota 1 and 30 minutes when there is none.
AdsSetting FindAdsSetting(const std::vector<AdsSetting>& settings, const std::string& name);

}  // namespace hotel
