/*
 * Presents the level's goal while the game stands still, then passes control to the next screen.
 * OnEnter stops time, copies the current level, fills the card and starts a timer; the timer and a
 * tap both lead to Close. After the closing animation, Close announces play, restarts time and
 * switches the machine, in that order.
 */
#include "screens/level/TargetState.h"

#include <algorithm>

#include "platform/Localization.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/Text.h"
#include "screens/level/ScreenTools.h"

namespace hotel {

std::string TargetState::ObjectiveSentence(int objectiveId) {
  switch (objectiveId) {
    case 0:
      return Localization::Get("target_coin", "Get enough coin:");
    case 1:
      return Localization::Get("target_serve", "Serve guests properly:");
    case 2:
      return Localization::Get("target_happy", "Make guests happy:");
    case 3:
      return Localization::Get("target_checkin", "Check guests in properly:");
    default:
      return {};
  }
}

std::string TargetState::TimeLimitText(int limitSeconds) {
  // Negative limits count as zero, and seconds are padded to two digits: 125 gives "2:05", -5
  // gives "0:00".
  const int s = std::max(0, limitSeconds);
  std::string clock = std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
  return Localization::Format(Localization::Get("target_time", "Time limit: {0}"), {clock});
}

void TargetState::Start() {
  AudioOut::PlayMusic(musicClip, true);
  AudioOut::Play(openClip);
}

void TargetState::OnEnter() {
  Time::SetTimeScale(0);
  closing_ = false;
  // The screen works on its own copy. Without a current level the copy keeps what it held before.
  if (const LevelData* level = screen_tools::CurrentLevel()) currentLevel = *level;

  screen_tools::SetSprite(objectiveImg.Get(), objectiveSprites, currentLevel.objectiveId);
  // For an unknown objective id the label keeps its present text instead of being blanked.
  if (const std::string sentence = ObjectiveSentence(currentLevel.objectiveId); !sentence.empty())
    screen_tools::SetText(objectiveText.Get(), sentence + " ");
  screen_tools::SetText(objectiveNumber.Get(), std::to_string(currentLevel.objective));
  screen_tools::SetText(timeLimitText.Get(), TimeLimitText(currentLevel.limitTime));
  for (std::size_t i = 0; i < conditions.size(); ++i)
    screen_tools::SetActive(conditions[i].Get(), screen_tools::ListsCondition(currentLevel, static_cast<int>(i)));
  for (std::size_t i = 0; i < conditionTexts.size(); ++i)
    screen_tools::SetText(conditionTexts[i].Get(),
                          Localization::Get("tut_condition_" + std::to_string(i), "description"));

  StartRoutine(CloseLater(this));
}

Routine TargetState::CloseLater(Ref<TargetState> self) {
  // The wait has to use real time: OnEnter set the time scale to 0, so game time does not advance.
  co_await WaitRealtime(RealSeconds(kShowSeconds));
  if (self) self->Close();
}

void TargetState::OnClickClose() {
  if (!IsCurrent()) return;
  Close();
}

void TargetState::Close() {
  // A tap and the timer can both get here; the first one closes the card and the other is ignored.
  if (closing_) return;
  closing_ = true;
  PlayDisappear();
  AudioOut::Play(closeClip);
  Ref<TargetState> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kCloseSeconds), [self] {
    if (!self) return;
    screen_tools::Send(PellMessageType::OnGamePlay);
    // Time runs again before the switch, so the next screen is not entered with the clock frozen.
    Time::SetTimeScale(1);
    if (ScreenStateMachine* machine = self->Machine()) machine->ChangeStateByIndex(1);
  }));
}

}  // namespace hotel
