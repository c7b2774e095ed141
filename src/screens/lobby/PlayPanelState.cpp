/*
 * Presents the current level before play and turns the play tap into a level load. Entering fills
 * the panel and changes the currency bar, and leaving restores the bar. Play charges a heart where
 * one is due, then loads after the disappear animation's delay, with leaving_ blocking further
 * play or close taps in between.
 */
#include "screens/lobby/PlayPanelState.h"

#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "platform/Analytics.h"
#include "platform/Localization.h"
#include "platform/ui/ScreenStateMachine.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"
#include "screens/lobby/LobbyScenes.h"

namespace hotel {

void PlayPanelState::OnEnter() {
  // Cleared on each entry, so a panel opened again accepts taps.
  leaving_ = false;
  const LevelData* level = screen_tools::CurrentLevel();
  if (level) {
    const std::string difficulty = std::to_string(level->difficulty);
    screen_tools::SetSprite(titleBanner.Get(), titleBanners, level->difficulty);
    // Colours are indexed by difficulty; a value outside the list keeps the banner's present
    // colour.
    if (Image* banner = titleBanner.Get();
        banner && level->difficulty >= 0 && level->difficulty < static_cast<int>(titleColors.size()))
      banner->color = titleColors[static_cast<std::size_t>(level->difficulty)];
    screen_tools::SetText(difficultyText.Get(), Localization::Get("difficulty_" + difficulty, "Normal"));
    screen_tools::SetText(levelText.Get(), Localization::Get("level", "Level") + " " + std::to_string(level->id));
    screen_tools::SetSprite(objectiveIcon.Get(), objectiveSprites, level->objectiveId);
    screen_tools::SetText(objectiveText.Get(), std::to_string(level->objective));
    // The marker's position in the list is its condition id, so marker 2 shows only if the level
    // lists condition 2.
    for (std::size_t i = 0; i < conditions.size(); ++i)
      screen_tools::SetActive(conditions[i].Get(), screen_tools::ListsCondition(*level, static_cast<int>(i)));
    screen_tools::SetActive(conditionsCaption.Get(), !level->conditions.empty());
  }
  AudioOut::Play(openClip);
  if (auto* bar = CurrencyState::TryInstance()) bar->ChangeState("", true);
}

void PlayPanelState::OnExit() {
  // Done here rather than in OnClickClose, so the bar is not tied to one way of leaving.
  if (auto* bar = CurrencyState::TryInstance()) bar->ReturnToPreviousState();
}

void PlayPanelState::OnClickPlay() {
  if (leaving_) return;
  auto* data = DataController::TryInstance();
  auto* levels = LevelDataController::TryInstance();
  if (!data || !data->gameData || !levels || !levels->currentLevel) return;
  // A heart is needed only when no unlimited time is left. At 0 hearts the refill panel opens and
  // nothing is charged; at 5 the count becomes 4 before the level loads.
  if (data->UnlimitedHeartDuration() <= 0) {
    if (data->Heart() <= 0) {
      if (ScreenStateMachine* m = Machine()) m->ChangeState("RefillEnergyState");
      return;
    }
    data->SetHeart(data->Heart() - 1);
  }
  leaving_ = true;
  // Copied by value, so the delayed load gets the level that was paid for even if currentLevel
  // changes meanwhile.
  const LevelData level = *levels->currentLevel;
  Analytics::LogEvent("level_play", {{"level", std::to_string(level.chapter) + "_" + std::to_string(level.id)}});
  PlayDisappear();
  Ref<PlayPanelState> self = this;
  StartRoutine(AfterGameTime(GameSeconds(kLeaveSeconds), [self, level] {
    if (self) lobby_scenes::LoadLevel(level);
  }));
}

void PlayPanelState::OnClickUpgrade() {
  if (ScreenStateMachine* m = Machine()) m->ChangeState("UpgradePanelState");
}

void PlayPanelState::OnClickClose() {
  if (leaving_ || IsDisappearing()) return;
  PlayDisappear();
  Ref<PlayPanelState> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kCloseSeconds), [self] {
    if (self)
      if (ScreenStateMachine* m = self->Machine()) m->ExitState();
  }));
}

void PlayPanelState::OnClickObjective() {
  const LevelData* level = screen_tools::CurrentLevel();
  if (!level || !objectiveIcon) return;
  // For objective id 2 with a target of 30, the key is "objective_2" and {0} becomes 30.
  const std::string text =
      Localization::Format(Localization::Get("objective_" + std::to_string(level->objectiveId), "{0} description"),
                           {std::to_string(level->objective)});
  screen_tools::ShowMessagePopup(messagePopup.Get(), objectiveIcon->gameObject(), text);
}

void PlayPanelState::OnClickCondition(int conditionId) {
  // The id comes from the caller, so it is checked before it indexes the markers.
  if (conditionId < 0 || conditionId >= static_cast<int>(conditions.size())) return;
  GameObject* marker = conditions[static_cast<std::size_t>(conditionId)].Get();
  if (!marker) return;
  screen_tools::ShowMessagePopup(messagePopup.Get(), *marker,
                                 Localization::Get("tut_condition_" + std::to_string(conditionId), "description"));
}

}  // namespace hotel
