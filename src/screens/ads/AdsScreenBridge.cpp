/*
 * Fills two sets of hooks so that the ad code can read and change the sound switches, and the
 * screens can offer and show ads. The hooks look up their controllers when called, not when
 * installed, so Install may run before those controllers exist.
 */
#include "screens/ads/AdsScreenBridge.h"

#include "ads/AdsController.h"
#include "presentation/AudioController.h"
#include "screens/level/ScreenServices.h"
#include "services/APIController.h"

namespace hotel {

void AdsScreenBridge::Awake() { Install(); }

void AdsScreenBridge::Install() {
  // The sound hooks are overwritten on each call, unlike the screen hooks below, which are set
  // only when empty.
  auto& sound = AdsController::Sound();
  sound.music = [] { return AudioController::ReadSwitch(AudioController::MUSIC_KEY); };
  sound.sfx = [] { return AudioController::ReadSwitch(AudioController::SFX_KEY); };
  sound.setMusic = [](bool on) {
    if (auto* audio = AudioController::TryInstance()) audio->SetMusic(on);
  };
  sound.setSfx = [](bool on) {
    if (auto* audio = AudioController::TryInstance()) audio->SetSFX(on);
  };

  // Hooks someone has already set (a test, a tool) stay theirs.
  auto& s = ScreenServices::Current();
  if (!s.canShowVideo)
    s.canShowVideo = [](const std::string& placement) { return AdsController::CanOfferVideo(placement); };
  if (!s.showVideo)
    s.showVideo = [](const std::string& placement, std::function<void()> onReward) {
      auto* ads = AdsController::TryInstance();
      // Without a controller no video runs, and `onReward` is not called.
      if (!ads) return;
      // Both values are captured by copy or move because the callback may run after this hook has
      // returned. The view is logged before the reward is given.
      ads->ShowVideoRewardFor(placement, [placement, onReward = std::move(onReward)] {
        if (auto* api = APIController::TryInstance()) api->LogAdViewed(placement);
        if (onReward) onReward();
      });
    };
  if (!s.videoCompleted)
    s.videoCompleted = [](const std::string& placement) {
      if (auto* ads = AdsController::TryInstance()) ads->OnWatchAdsCompleted(placement);
    };
  if (!s.offerInterstitial)
    s.offerInterstitial = [](int trigger) {
      if (auto* ads = AdsController::TryInstance()) ads->ShowInterstitial(trigger);
    };
}

}  // namespace hotel
