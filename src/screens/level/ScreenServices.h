#pragma once
#include <functional>
#include <string>

namespace hotel {

// What the level's screens ask of subsystems that the game does not have yet: rewarded
// and interstitial ads, the currency bar, the sound-effect volume and the scene flow.
// Each hook defaults to "not available" (no video is ever ready, nothing is shown) or
// to the plainest working form (a scene load); later subsystems and tests replace them.
struct ScreenServices {
  // A rewarded video may be offered for `placement` now (the ad policy allows it and
  // one is loaded).
  std::function<bool(const std::string& placement)> canShowVideo;
  // Shows one; `onReward` runs when the player has earned the reward.
  std::function<void(const std::string& placement, std::function<void()> onReward)> showVideo;
  // The ad policy's and game server's bookkeeping after a reward.
  std::function<void(const std::string& placement)> videoCompleted;
  // An interstitial ad may follow (0 pause, 1 win, 2 failure, 3 giving up).
  std::function<void(int trigger)> offerInterstitial;
  // The currency bar: switch to a view ("" default, "Gem", "GemState"), and back.
  std::function<void(const std::string& view)> showCurrencyView;
  std::function<void()> restoreCurrencyView;
  // Volume of the looping sound effects (the pause screen mutes them).
  std::function<void(float volume)> setSfxVolume;
  // Leaves the level for `scene` ("Menu", the next level), writing the save first when
  // asked; by default through the scene flow.
  std::function<void(const std::string& scene, bool saveFirst)> loadScene;

  static ScreenServices& Current();
  // Back to the defaults.
  static void Reset();

  static bool VideoReady(const std::string& placement);
  static void ShowVideo(const std::string& placement, std::function<void()> onReward);
  static void VideoCompleted(const std::string& placement);
  static void OfferInterstitial(int trigger);
  static void ShowCurrencyView(const std::string& view);
  static void RestoreCurrencyView();
  static void SetSfxVolume(float volume);
  static void LoadScene(const std::string& scene, bool saveFirst);
};

}  // namespace hotel
