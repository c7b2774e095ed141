#pragma once
#include <string>
#include <vector>

#include "data/LevelData.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

// Confirms giving up the level; giving up counts as a loss.
class QuitState : public ScreenState {
 public:
  static constexpr double kLeaveSeconds = 0.25;  // real time

  std::vector<std::string> objectiveSprites;  // by objective id
  std::vector<std::string> conditionSprites;  // by condition id
  Ref<Image> objectiveIcon;
  Ref<Text> objectiveCurrent;
  Ref<Text> objectiveTarget;
  std::vector<Ref<GameObject>> conditionImages;  // image i for condition id i
  AudioClip openClip;
  Ref<Template> reputationConfirmEvent;

  HOTEL_FIELDS_WITH_BASE(ScreenState, objectiveSprites, conditionSprites, objectiveIcon, objectiveCurrent,
                         objectiveTarget, conditionImages, openClip, reputationConfirmEvent)

  LevelData currentLevel;

  void ClickConfirm();
  void ClickCancel();

  void OnEnter() override;

 private:
  void Quit();
};

}  // namespace hotel
