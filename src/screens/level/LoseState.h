#pragma once
#include <limits>
#include <string>
#include <vector>

#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

// The level is lost: shows how far the objective got and which condition broke.
class LoseState : public ScreenState {
 public:
  static constexpr double kLeaveSeconds = 0.25;  // real time
  static constexpr double kPressInterval = 1;    // game time between accepted presses
  static constexpr int kNoReward = -9;           // the lobby's "nothing to pay"

  std::vector<std::string> objectiveSprites;  // by objective id
  std::vector<std::string> conditionSprites;  // by condition id
  Ref<Image> objectiveIcon;
  Ref<Text> objectiveCurrent;
  Ref<Text> objectiveTarget;
  Ref<Image> conditionIcon;
  Ref<Text> goalText;   // optional: the objective not reached, and how far it got
  Ref<Text> placeText;  // optional: the hotel and level
  AudioClip openClip;

  HOTEL_FIELDS_WITH_BASE(ScreenState, objectiveSprites, conditionSprites, objectiveIcon, objectiveCurrent,
                         objectiveTarget, conditionIcon, goalText, placeText, openClip)

  double timeStamp = -std::numeric_limits<double>::infinity();  // game time of the last accepted press

  void ClickQuit();
  void ClickRetry();

  void OnEnter() override;

 private:
  bool AcceptPress();
  void Leave(bool resumeTime);
};

}  // namespace hotel
