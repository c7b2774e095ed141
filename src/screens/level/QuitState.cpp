/*
 * Shows the progress that would be given up and carries out the player's choice. Confirming goes
 * through the reputation prompt to Quit, which records the loss, announces it and loads the Menu
 * scene; cancelling returns to the pause screen. Both wait in real time for the exit animation.
 */
#include "screens/level/QuitState.h"

#include "core/GameController.h"
#include "data/DataController.h"
#include "platform/Analytics.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/Text.h"
#include "screens/events/ReputationConfirmEvent.h"
#include "screens/level/ScreenServices.h"
#include "screens/level/ScreenTools.h"

namespace hotel {

void QuitState::OnEnter() {
  // With no current level, the copy already held in the member is shown.
  if (const LevelData* level = screen_tools::CurrentLevel()) currentLevel = *level;
  auto* session = GameController::TryInstance();
  screen_tools::SetSprite(objectiveIcon.Get(), objectiveSprites, currentLevel.objectiveId);
  screen_tools::SetText(objectiveCurrent.Get(), std::to_string(session ? session->GetObjectiveGain() : 0));
  screen_tools::SetText(objectiveTarget.Get(), "/" + std::to_string(currentLevel.objective));
  for (std::size_t i = 0; i < conditionImages.size(); ++i)
    screen_tools::SetActive(conditionImages[i].Get(), screen_tools::ListsCondition(currentLevel, static_cast<int>(i)));
  AudioOut::Play(openClip);
  ScreenServices::OfferInterstitial(3);
}

void QuitState::ClickConfirm() {
  if (IsDisappearing()) return;
  // Quit runs from the prompt's callback, so the Ref is tested in case this screen has gone by
  // then.
  ReputationConfirmEvent::AskThen(gameObject(), reputationConfirmEvent.Get(), [self = Ref<QuitState>(this)] {
    if (self) self->Quit();
  });
}

void QuitState::Quit() {
  Time::SetTimeScale(1);
  if (auto* data = DataController::TryInstance(); data && data->gameData) {
    // The loss is counted and saved before the message and the scene load, so it does not depend
    // on either finishing.
    data->gameData->CountLoss();
    data->SaveData();
  }
  screen_tools::Send(PellMessageType::OnLoseGame, currentLevel);
  PlayDisappear();
  Ref<QuitState> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kLeaveSeconds), [self] {
    if (self) ScreenServices::LoadScene("Menu", false);
  }));
  Analytics::TrackLevel("quit", 0);
  Analytics::LogEvent("level_tracking", {{"action", "quit"}});
}

// Time scale is left alone, since the pause screen it returns to sets it to 0 anyway.
void QuitState::ClickCancel() {
  if (IsDisappearing()) return;
  PlayDisappear();
  Ref<QuitState> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kLeaveSeconds), [self] {
    if (!self) return;
    if (ScreenStateMachine* machine = self->Machine()) machine->ChangeState("PauseState");
  }));
}

}  // namespace hotel
