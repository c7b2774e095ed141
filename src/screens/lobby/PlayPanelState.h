#pragma once
#include <string>
#include <vector>

#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

// The lobby's panel before a level: the level's difficulty, number, objective and
// failure conditions, the boost pickers, and the play button that takes one heart
// (none while unlimited energy runs) and loads the level. Without a heart it opens
// the refill panel instead.
class PlayPanelState : public ScreenState {
 public:
  static constexpr double kLeaveSeconds = 0.25;  // game time before the level loads
  static constexpr double kCloseSeconds = 0.25;  // real time

  Ref<Text> objectiveText;
  Ref<Text> levelText;
  Ref<Text> difficultyText;
  std::vector<Ref<GameObject>> conditions;  // one marker per condition id
  Ref<GameObject> conditionsCaption;        // hidden for a level without conditions
  Ref<Image> objectiveIcon;
  Ref<Image> titleBanner;
  std::vector<std::string> objectiveSprites;  // by objective id
  std::vector<std::string> titleBanners;      // by difficulty
  std::vector<Color> titleColors;             // by difficulty
  AudioClip openClip;
  Ref<Template> messagePopup;

  HOTEL_FIELDS_WITH_BASE(ScreenState, objectiveText, levelText, difficultyText, conditions, conditionsCaption,
                         objectiveIcon, titleBanner, objectiveSprites, titleBanners, titleColors, openClip,
                         messagePopup)

  void OnClickPlay();
  void OnClickUpgrade();
  void OnClickClose();
  void OnClickObjective();
  void OnClickCondition(int conditionId);

  void OnEnter() override;
  void OnExit() override;

 private:
  bool leaving_ = false;
};

}  // namespace hotel
