#pragma once
#include <string>
#include <vector>

#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/Text.h"

namespace hotel {

class PlayState;

// Sells a way on after play stopped short: more guests and time after the limit, or
// a clean slate on the failure counters after a broken condition; for gems, or for a
// rewarded video on the "AdsSecondChanceState" variant. The first one a player ever
// gets is free. Answers the session exactly once per showing.
class SecondChanceState : public ScreenState {
 public:
  static constexpr int GEM_LIMIT = 50;
  static constexpr int GEM_VIOLATE = 30;
  static constexpr int kTutorialId = 7;          // the free first second chance was given
  static constexpr double kLeaveSeconds = 0.25;  // real time
  static inline const std::string adsName = "secondChance";

  Ref<ScreenStateMachine> sub2StateMachine;  // unset: the machine of this screen
  Ref<Text> description;
  Ref<Text> adsDescription;
  // Its parent holds the gem price display (children 0 and 1) and the free offer (2).
  Ref<Text> gemCostText;
  Ref<Button> videoRewardBtn;
  Ref<Template> secondChanceTutorial;
  Ref<Template> reputationConfirm;
  AudioClip openClip;
  std::vector<Ref<GameObject>> items;  // 0 more guests and time, 1 continue after a violation
  Ref<PlayState> playState;

  HOTEL_FIELDS_WITH_BASE(ScreenState, sub2StateMachine, description, adsDescription, gemCostText, videoRewardBtn,
                         secondChanceTutorial, reputationConfirm, openClip, items, playState)

  bool shouldFreeSecondChance = false;

  // A video may be offered: the ad policy allows it, one is ready, and the free first
  // second chance has been given.
  static bool ShouldShowSecondChanceWithVideo();
  // 0 when free, else the price of what stopped play.
  int RetryCost() const;

  void OnClickBuy();
  void OnClickWatchAds();
  void OnClickClose();
  void ActiveSecondChance(bool isAdsReward);

  void OnEnter() override;
  void OnExit() override;

 private:
  void Leave(bool declined);
  ScreenStateMachine* OwnMachine() const;
  bool answered_ = false;  // the session has had its answer for this showing
};

}  // namespace hotel
