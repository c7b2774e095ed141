#pragma once
#include <functional>
#include <string>

#include "platform/Singleton.h"

namespace hotel {

// The game's ad policy: which placements may show an ad now, and showing rewarded
// videos and interstitials. Screens ask `CanOfferVideo` before showing a video button;
// with no controller in the scene every offer stays hidden.
class AdsController : public Singleton<AdsController> {
 public:
  bool CanShowAds(const std::string& adsName) const;
  void OnWatchAdsCompleted(const std::string& adsName);
  bool IsRewardVideoAdsReady() const;
  // Runs onUserEarnedReward when the video has paid and onAdClosed (if given) when it
  // has closed; nothing runs when no video is ready.
  void ShowVideoReward(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed = {});
  void ShowInterstitial(int type);

  // The video-button rule every screen shares: a controller, the placement allowed,
  // a video ready.
  static bool CanOfferVideo(const std::string& adsName);
};

}  // namespace hotel
