#pragma once
#include <limits>
#include <string>
#include <vector>

#include "data/LevelData.h"
#include "data/LevelRules.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

// The level is won: computes the coin reward, counts it up on screen, may double it
// for a rewarded video, and hands it to the lobby.
class WinState : public ScreenState {
 public:
  static constexpr double kLeaveSeconds = 0.15;  // real time
  static constexpr double kPressInterval = 1;    // game time between accepted presses
  static constexpr double kRewardDelay = 0.1;    // game time

  std::string adsName = "doubleReward";
  Ref<Text> coinGain;
  Ref<Text> likeGain;
  Ref<Text> happyGain;
  Ref<Text> serveGain;
  Ref<Text> levelText;
  // Marker i for condition id i; its child 2 is the bonus label, its image the sprite.
  std::vector<Ref<GameObject>> conditions;
  std::vector<std::string> conditionSprites;
  std::vector<std::string> conditionOffSprites;
  Ref<Text> goalText;   // optional: whether the objective was reached, and by how much
  Ref<Text> placeText;  // optional: the hotel and level
  Ref<Button> x2RewardBtn;
  Ref<Button> continueBtn;
  AudioClip openClip;

  HOTEL_FIELDS_WITH_BASE(ScreenState, adsName, coinGain, likeGain, happyGain, serveGain, levelText, conditions,
                         conditionSprites, conditionOffSprites, goalText, placeText, x2RewardBtn, continueBtn, openClip)

  LevelData currentLevel;
  int conditionBonusMultiplier = level_rules::kConditionBonus;
  double timeStamp = -std::numeric_limits<double>::infinity();  // game time of the last accepted press
  // What the labels show now (they count toward their targets).
  int totalCoin = 0;
  int likeToCoin = 0;
  int happyToCoin = 0;
  int servedToCoin = 0;

  // The coins of a won level with the session's counters, times `multiplier`.
  static int Reward(int coins, int likes, int happy, int served, int conditionCount, int multiplier = 1);

  // Computes the reward with `multiplier`, hands it to the lobby and counts the labels
  // on from what they show.
  void InitiatePanel(int multiplier);

  void ClickContinue();
  void ClickAd();
  void OnClickTutorialContinue(const std::string& sceneName);
  void OnClickMenuTutorialContinue(const std::string& sceneName);

  void OnEnter() override;

 private:
  // One second of game time since the last accepted press.
  bool AcceptPress();
  void CentreContinue();
  void LeaveFor(const std::string& sceneName, bool saveFirst);
  std::vector<Tween> counting_;
};

}  // namespace hotel
