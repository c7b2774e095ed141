#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsRecords.h"
#include "ads/HouseAdsRecords.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Singleton.h"

namespace hotel {

class ServiceWorker;

// The publisher's own ads: fetches the campaign list from the game server 4 s after
// start, keeps it in "ads_inhouse_data.dat", caches each creative in the ads folder
// (downloaded one at a time, written whole or not at all), answers the ad policy as an
// ad source, and reports every display and click back to the server.
class HouseAdsController : public Singleton<HouseAdsController>, public IAdsInterface {
 public:
  static constexpr const char* GET_ADS_LIST_URL = "/api/camp/get";
  static constexpr const char* UPDATE_CAMP_URL = "/api/camp/update";
  static constexpr const char* kFileName = "ads_inhouse_data.dat";
  static constexpr const char* kFolder = "ads";    // cached creatives, in the data folder
  static constexpr double kStartDelaySeconds = 4;  // real time

  std::string packageName = "com.hotel.desktop";  // scene setting, only checked for presence
  double startDelay = kStartDelaySeconds;
  HOTEL_FIELDS(keepAcrossScenes, packageName, startDelay)

  AdsCampaignCollection campaigns;
  std::filesystem::path dataPath;
  AdsElement adsData;  // the creative last picked

  // The game server's base URL (the test one for testers).
  static std::string Domain();
  std::string AppKey() const;
  // The creatives of that type whose files are cached, each with its campaign's fields.
  std::vector<AdsElement> GetAdsElementWithType(const std::string& type) const;
  // Where a creative lives: inside the ads folder, or nothing for a name that would
  // leave it.
  std::optional<std::filesystem::path> CreativePath(const std::string& name) const;
  bool IsCached(const AdsElement& element) const;
  void SaveData();
  void LoadData();
  void UpdateAdsCampaign(const std::string& campId, int act, int type);
  // The server has answered this run (the desktop's form of network reachability).
  bool Reachable() const { return reachable_; }
  // The list has been fetched and every download has finished (tests, tools).
  bool Settled() const { return settled_; }

  bool IsVideoRewardAdsReady() const override;
  void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override;
  bool IsInterstitialAdsReady() const override;
  void ShowInterstitial() override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  void OnRegistration() override;

 private:
  static Routine StartUp(Ref<HouseAdsController> self);
  void FetchCampaigns();
  void OnCampaigns(const std::string& body);
  void DownloadNext();
  bool Ready(const char* a, const char* b) const;
  AdsElement Pick(const char* a, const char* b) const;
  std::filesystem::path folder_;
  std::shared_ptr<ServiceWorker> worker_;
  std::vector<AdsElement> downloads_;
  bool reachable_ = false;
  bool settled_ = false;
  Ref<GameObject> icon_;
  bool iconSettled_ = false;
};

}  // namespace hotel
