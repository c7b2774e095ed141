#include "ads/AdsController.h"

namespace hotel {

// No ad source is wired in yet: nothing is ever ready, so no placement offers a video.
bool AdsController::CanShowAds(const std::string&) const { return false; }
void AdsController::OnWatchAdsCompleted(const std::string&) {}
bool AdsController::IsRewardVideoAdsReady() const { return false; }
void AdsController::ShowVideoReward(std::function<void()>, std::function<void()>) {}
void AdsController::ShowInterstitial(int) {}

bool AdsController::CanOfferVideo(const std::string& adsName) {
  const AdsController* ads = TryInstance();
  return ads && ads->CanShowAds(adsName) && ads->IsRewardVideoAdsReady();
}

}  // namespace hotel
