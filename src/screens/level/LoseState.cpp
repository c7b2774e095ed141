/*
 * Fills the defeat screen from the session and the current level, then takes the player to the
 * Menu scene. Both buttons pass through AcceptPress, which spaces out presses, and then through
 * Leave, which plays the exit animation and loads the scene after a real-time wait.
 */
#include "screens/level/LoseState.h"

#include "core/GameController.h"
#include "data/LevelDataController.h"
#include "platform/Analytics.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/level/ScreenServices.h"
#include "screens/level/ScreenTools.h"

namespace hotel {

void LoseState::OnEnter() {
  auto* session = GameController::TryInstance();
  const LevelData* level = screen_tools::CurrentLevel();
  // The session's own copy of the level stands in when no current level is found; with neither,
  // the numbers show as 0.
  if (!level && session) level = &session->currentLevel;
  const int objectiveId = level ? level->objectiveId : 0;
  screen_tools::SetSprite(objectiveIcon.Get(), objectiveSprites, objectiveId);
  const bool violated = session && session->IsConditionViolate();
  if (Image* icon = conditionIcon.Get()) {
    screen_tools::SetActive(&icon->gameObject(), violated);
    if (violated) screen_tools::SetSprite(icon, conditionSprites, session->violatedId);
  }
  screen_tools::SetText(objectiveCurrent.Get(), std::to_string(session ? session->GetObjectiveGain() : 0));
  screen_tools::SetText(objectiveTarget.Get(), "/" + std::to_string(level ? level->objective : 0));
  if (level) {
    screen_tools::SetText(goalText.Get(), screen_tools::GoalLine(*level, session ? session->GetObjectiveGain() : 0));
    screen_tools::SetText(placeText.Get(), screen_tools::LevelPlace(*level));
  }
  AudioOut::Play(openClip);
  Analytics::TrackLevel("lose", 0);
  Analytics::LogEvent("level_tracking", {{"action", "lose"}});
  ScreenServices::OfferInterstitial(2);
}

// Both buttons share one stamp, and a refused press does not move it: after a press at 10.0, one
// at 10.4 is refused and one at 11.0 passes. The initial minus infinity lets the first press
// through.
bool LoseState::AcceptPress() {
  const double now = Time::time();
  if (now - timeStamp < kPressInterval) return false;
  timeStamp = now;
  return true;
}

void LoseState::ClickQuit() {
  if (AcceptPress()) Leave(true);
}

void LoseState::ClickRetry() {
  if (AcceptPress()) Leave(false);
}

// Quit and retry differ only in `resumeTime`: quit sets the time scale to 1 before loading, retry
// leaves it as it is.
void LoseState::Leave(bool resumeTime) {
  PlayDisappear();
  Ref<LoseState> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kLeaveSeconds), [self, resumeTime] {
    if (!self) return;
    if (resumeTime) Time::SetTimeScale(1);
    // Written before the load, so the lobby finds no coins to pay out.
    if (auto* levels = LevelDataController::TryInstance()) levels->totalCoinGain = kNoReward;
    ScreenServices::LoadScene("Menu", false);
  }));
}

}  // namespace hotel
