#pragma once
#include <string>
#include <vector>

#include "data/LevelData.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

// The level's first screen: freezes time, shows the objective, the time limit and the
// failure conditions for a moment of real time (a tap ends it sooner), then hands over
// to the HUD (the machine's screen at index 1), whose first showing starts the session.
class TargetState : public ScreenState {
 public:
  static constexpr double kShowSeconds = 2.5;    // real time
  static constexpr double kCloseSeconds = 0.25;  // real time

  std::vector<std::string> objectiveSprites;  // by objective id
  std::vector<Ref<GameObject>> conditions;    // marker i for condition id i
  std::vector<Ref<Text>> conditionTexts;      // text i describes condition id i
  Ref<Text> objectiveText;
  Ref<Text> objectiveNumber;
  Ref<Image> objectiveImg;
  Ref<Text> timeLimitText;  // optional
  AudioClip musicClip;
  AudioClip openClip;
  AudioClip closeClip;

  HOTEL_FIELDS_WITH_BASE(ScreenState, objectiveSprites, conditions, conditionTexts, objectiveText, objectiveNumber,
                         objectiveImg, timeLimitText, musicClip, openClip, closeClip)

  LevelData currentLevel;

  // The objective's sentence for an objective id; empty for an unknown id.
  static std::string ObjectiveSentence(int objectiveId);
  // The time limit as the card shows it: 120 s read "Time limit: 2:00".
  static std::string TimeLimitText(int limitSeconds);

  // A tap on the card: closes it now instead of waiting.
  void OnClickClose();

  void Start() override;
  void OnEnter() override;

 private:
  Routine CloseLater(Ref<TargetState> self);
  void Close();
  bool closing_ = false;
};

}  // namespace hotel
