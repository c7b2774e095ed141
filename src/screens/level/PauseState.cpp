/*
 * Freezes the level while the sound switches and boost pickers are on screen, then hands over to
 * the next state. Each exit first settles the picked boosts, by charging or dropping them, and
 * then goes through Leave, which restores sound, restarts time if asked and changes state after
 * the exit animation. Other code can ask IsShown, which relies on a shared reference set on
 * entering and cleared on disabling.
 */
#include "screens/level/PauseState.h"

#include <algorithm>

#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/KeyValueStorage.h"
#include "platform/Localization.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/Text.h"
#include "presentation/AudioController.h"
#include "screens/level/BoostScript.h"
#include "screens/level/ScreenServices.h"
#include "screens/level/ScreenTools.h"

namespace hotel {
namespace {

// A function-local static is built on first use, so it does not depend on the initialization order
// of other globals.
Ref<PauseState>& Shown() {
  static Ref<PauseState> shown;
  return shown;
}

void SetIcon(Image* icon, bool on, const std::string& onSprite, const std::string& offSprite) {
  if (icon) icon->sprite = on ? onSprite : offSprite;
}

}  // namespace

bool PauseState::IsShown() {
  PauseState* p = Shown().Get();
  return p && p->isActiveAndEnabled();
}

// Only a stored 1 counts as on; a missing key defaults to 1, and with no engine running each
// switch reads as on.
bool PauseState::ReadSwitch(const char* key) {
  return !Engine::HasCurrent() || Engine::Current().Storage().GetInt(key, 1) == 1;
}

void PauseState::FlipSwitch(const char* key) {
  if (!Engine::HasCurrent()) return;
  Engine::Current().Storage().SetInt(key, ReadSwitch(key) ? 0 : 1);
  RefreshSwitches();
}

// Through the audio controller, so the switch also silences or starts what it should.
void PauseState::ChangeMusic() {
  // The comma joins both calls into one statement, so the icons are refreshed only after the
  // controller has taken the new setting.
  if (auto* audio = AudioController::TryInstance()) audio->SetMusic(!audio->Music()), RefreshSwitches();
  else
    FlipSwitch(kMusicKey);
}
void PauseState::ChangeSfx() {
  if (auto* audio = AudioController::TryInstance()) audio->SetSFX(!audio->SFX()), RefreshSwitches();
  else
    FlipSwitch(kSfxKey);
}
void PauseState::ChangeVibration() {
  if (auto* audio = AudioController::TryInstance()) audio->SetVibration(!audio->Vibration()), RefreshSwitches();
  else
    FlipSwitch(kVibrationKey);
}

// Icons are drawn from the stored values, not from the audio controller, so a change has to reach
// storage before this is called.
void PauseState::RefreshSwitches() {
  SetIcon(musicIcon.Get(), ReadSwitch(kMusicKey), musicOnSprite, musicOffSprite);
  SetIcon(sfxIcon.Get(), ReadSwitch(kSfxKey), sfxOnSprite, sfxOffSprite);
  SetIcon(vibrationIcon.Get(), ReadSwitch(kVibrationKey), vibrationOnSprite, vibrationOffSprite);
}

void PauseState::OnEnter() {
  Shown() = this;
  ScreenServices::ShowCurrencyView("Gem");
  RefreshSwitches();
  if (const LevelData* level = screen_tools::CurrentLevel()) {
    screen_tools::SetSprite(titleBanner.Get(), titleBanners, level->difficulty);
    screen_tools::SetText(difficultyText.Get(),
                          Localization::Get("difficulty_" + std::to_string(level->difficulty), "Normal"));
    screen_tools::SetText(levelText.Get(), Localization::Get("level", "Level") + " " + std::to_string(level->id));
  }
  AudioOut::Play(openClip);
  ScreenServices::SetSfxVolume(0);
  // From here on game time stands still, which is why Leave has to wait in real time.
  Time::SetTimeScale(0);
  ScreenServices::OfferInterstitial(0);
}

void PauseState::OnExit() { ScreenServices::RestoreCurrencyView(); }

void PauseState::OnDisable() {
  // If another pause screen has registered itself meanwhile, its entry must survive this one being
  // disabled.
  if (Shown().Get() == this) Shown().Reset();
}

// Keeps the picks and announces changed data. OnClickClose also resumes play but drops the picks,
// and ClickQuit drops them and leaves time frozen for the quit screen. The IsDisappearing check
// stops a second press from leaving twice.
void PauseState::ClickContinue() {
  if (IsDisappearing()) return;
  PlayDisappear();
  CommitPicks();
  Leave("PlayState", true, true);
}

void PauseState::OnClickClose() {
  if (IsDisappearing()) return;
  PlayDisappear();
  DropPicks();
  Leave("PlayState", false, true);
}

void PauseState::ClickQuit() {
  if (IsDisappearing()) return;
  PlayDisappear();
  DropPicks();
  Leave("QuitState", true, false);
}

void PauseState::Leave(const std::string& next, bool dataChanged, bool resume) {
  Ref<PauseState> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kLeaveSeconds), [self, next, dataChanged, resume] {
    if (!self) return;
    screen_tools::Send(PellMessageType::OnGamePlay);
    if (dataChanged) screen_tools::Send(PellMessageType::OnDataChange);
    if (resume) Time::SetTimeScale(1);
    // Undoes the muting from OnEnter on each way out, including the one to the quit screen where
    // time stays stopped.
    ScreenServices::SetSfxVolume(1);
    if (ScreenStateMachine* machine = self->Machine()) machine->ChangeState(next);
  }));
}

void PauseState::CommitPicks() {
  auto* levels = LevelDataController::TryInstance();
  auto* data = DataController::TryInstance();
  if (!levels) return;
  for (const Ref<BoostScript>& ref : boosts) {
    BoostScript* picker = ref.Get();
    if (!picker) continue;
    // Only boosts the player has selected for this level are charged; the other pickers stay
    // unlocked.
    if (std::find(levels->boosts.begin(), levels->boosts.end(), picker->boostType) == levels->boosts.end()) continue;
    // The lock marks a boost already paid for. With two picks of which one is locked, only the
    // other is used up, so pausing again does not charge twice.
    if (!picker->isLocked) {
      const int value = static_cast<int>(picker->boostType);
      if (data) data->UseBoost(value);
      Analytics::LogEvent("booster_use", {{std::to_string(value), "1"}});
    }
    picker->isLocked = true;
  }
  if (data) data->SaveData();
}

void PauseState::DropPicks() {
  auto* levels = LevelDataController::TryInstance();
  if (!levels) return;
  // Locked pickers are passed over, because their boosts were already charged and must stay in the
  // level's list.
  for (const Ref<BoostScript>& ref : boosts)
    if (BoostScript* picker = ref.Get(); picker && !picker->isLocked) std::erase(levels->boosts, picker->boostType);
}

}  // namespace hotel
