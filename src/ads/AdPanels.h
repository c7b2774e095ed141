#pragma once
#include <functional>
#include <string>

#include "ads/HouseAdsRecords.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/video/MoviePicture.h"

namespace hotel {

// Opens a web address with the desktop's opener (xdg-open, or $HOTEL_URL_OPENER), as
// one argument and without a shell; only http and https addresses. False when refused
// or the opener could not start; otherwise `done` runs from PollOpenedLinks once the
// opener has exited, told whether it succeeded.
bool OpenWebLink(const std::string& url, std::function<void(bool opened)> done = {});
// Main thread, every frame: reaps the openers that have finished.
void PollOpenedLinks();

// A full-screen video ad: the video plays, a countdown runs, and once it has ended the
// close (and install) buttons show; closing after the countdown pays the reward. The
// network's videos use it too, with the video's length as the countdown.
class HouseVideoAds : public Component {
 public:
  static constexpr const char* kTemplate = "HouseVideoAd";
  Ref<MoviePicture> videoPlayer;
  Ref<Button> videoBtn, closeBtn, installBtn;
  Ref<Text> countDownText;
  Ref<Image> countDownCircle;
  HOTEL_FIELDS(videoPlayer, videoBtn, closeBtn, installBtn, countDownText, countDownCircle)

  AdsElement adsData;
  std::string file;  // the creative on disk
  bool shouldUpdateAdsStatus = false;
  bool offersInstall = true;
  std::function<void()> onClose, onCloseAndReward;
  float eslapseTime = 0;
  float waitTime = 10;

  static HouseVideoAds* Spawn(const AdsElement& element, const std::string& file,
                              std::function<void()> onCloseAndReward, std::function<void()> onClose,
                              float waitSeconds = 10, bool offersInstall = true);
  void OnClickAds();
  void OnClickClose();
  bool CloseShown() const;

  void Start() override;
  void OnDestroy() override;

 private:
  static Routine CountDown(Ref<HouseVideoAds> self);
  bool closed_ = false;
};

// A full-screen picture ad with a 3-second countdown before it may be closed.
class HouseInterstitialAds : public Component {
 public:
  static constexpr const char* kTemplate = "HouseInterstitialAd";
  Ref<MoviePicture> adsImage;
  Ref<Button> imageBtn, closeBtn;
  Ref<Text> countDownText;
  Ref<Image> countDownCircle;
  HOTEL_FIELDS(adsImage, imageBtn, closeBtn, countDownText, countDownCircle)

  AdsElement adsData;
  std::string file;
  bool shouldUpdateAdsStatus = false;
  float eslapseTime = 0;
  float waitTime = 3;
  std::function<void()> onClose;

  static HouseInterstitialAds* Spawn(const AdsElement& element, const std::string& file,
                                     std::function<void()> onClose = {});
  void OnClickAds();
  void OnClickClose();
  bool CloseShown() const;

  void Start() override;
  void OnDestroy() override;

 private:
  static Routine CountDown(Ref<HouseInterstitialAds> self);
  bool closed_ = false;
};

// The lobby's small house-ad icon; hides itself unless a campaign icon is cached, the
// server answered, and the player has reached the remote "inhouse_unlock" level.
class HouseAdsIcon : public Component {
 public:
  static constexpr const char* kTemplate = "HouseAdsIcon";
  Ref<MoviePicture> adsImage;
  Ref<Button> iconBtn;
  HOTEL_FIELDS(adsImage, iconBtn)

  AdsElement adsData;
  bool shouldUpdateAdsStatus = false;

  void OnEnable() override;
  void OnClickAds();
  // "h_l": shown from level l of hotel h on; unreadable values use 1_10.
  static bool Unlocked(const std::string& inhouseUnlock, int chapter, int level);
};

}  // namespace hotel
