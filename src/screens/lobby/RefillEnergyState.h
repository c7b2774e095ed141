#pragma once
#include <string>

#include "core/IMessageHandle.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

// The energy refill panel: one heart for gems, or one for a rewarded video (offered
// only while a video can be shown). Each button has its label as first child and its
// icon as second.
class RefillEnergyState : public ScreenState, public IMessageHandle {
 public:
  static constexpr int kGemPrice = 30;
  static constexpr double kLeaveSeconds = 0.25;  // real time
  static constexpr const char* kPlayPanel = "PlayPanelState";

  std::string adsName = "heart";
  Ref<Text> countDownText;
  Ref<Button> gemButton;
  Ref<Button> adButton;
  AudioClip openClip;
  int countDownTimer = 1800;

  HOTEL_FIELDS_WITH_BASE(ScreenState, adsName, countDownText, gemButton, adButton, openClip, countDownTimer)

  void InitiatePanel();
  void ClickBuyGem();
  void ClickWatchAd();
  void OnEarnReward();
  void ClickClose();
  // Shows the gain and adds exactly one heart to the save (the refill period runs on).
  void IncreaseHeart(GameObject* from, int amount);
  static void EnableButton(Button* button);
  static void DisableButton(Button* button);

  void Handle(const Message& message) override;
  void Awake() override;
  void OnEnter() override;
  void OnExit() override;
  void Update() override;

 private:
  // The screen the panel was opened over, to go back to when it closes.
  std::string openedFrom_;
};

}  // namespace hotel
