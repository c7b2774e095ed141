#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ads/AdsRecords.h"
#include "platform/Component.h"
#include "platform/Routine.h"
#include "services/ApiRecords.h"

namespace hotel {

class ServiceWorker;

// The ad network adapter: starts the network with the application key, keeps a
// rewarded fill per placement and an interstitial in stock, shows them, and relays the
// network's events (reward, closed, impression) to the ad policy, analytics and the
// game server. On the desktop the game server plays the network.
class AdNetworkController : public Component, public IAdsInterface {
 public:
  static constexpr double kStartWait = 0.5;    // real seconds before starting the network
  static constexpr double kReadyWait = 0.15;   // real seconds before the start-up flag
  static constexpr double kStockSeconds = 30;  // game seconds between stock checks
  static constexpr const char* kCreativePrefix = "net_";

  std::string appKey;
  double timeStamp = -1000;  // game time of the last stock check
  std::function<void()> onUserEarnedReward;
  std::function<void()> onAdClosed;

  bool IsVideoRewardAdsReady() const override;
  bool IsVideoRewardAdsReadyFor(const std::string& placement) const override;
  void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override;
  void ShowVideoAdsFor(const std::string& placement, std::function<void()> reward,
                       std::function<void()> closed) override;
  bool IsInterstitialAdsReady() const override;
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  // Asks the network for a rewarded fill for `placement` (one request at a time each).
  void LoadRewarded(const std::string& placement);

  // The analytics copy of an impression ("ad_impression", value 0 without revenue).
  static void ImpressionSuccessEvent(const ImpressionData* impressionData);
  bool Started() const { return started_; }
  int InterstitialLoads() const { return interstitialLoads_; }  // requests made

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Fill {
    std::string adId, creative;
    ImpressionData impression;
    bool loading = false, loaded = false;
  };
  static Routine StartUp(Ref<AdNetworkController> self);
  void LoadFill(Fill& fill, const std::string& format, const std::string& placement);
  bool FillReady(const Fill& fill) const;
  void Post(const std::string& adId, const std::string& event, std::function<void(bool answered)> after = {});
  void RunEvents(const std::string& body);
  std::string CreativeFile(const std::string& name) const;
  std::string Base() const;

  std::shared_ptr<ServiceWorker> worker_;
  std::map<std::string, Fill> rewarded_;
  Fill interstitial_;
  bool started_ = false;
  bool showing_ = false;
  int interstitialLoads_ = 0;
};

}  // namespace hotel
