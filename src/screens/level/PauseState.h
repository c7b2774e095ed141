#pragma once
#include <string>
#include <vector>

#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

class BoostScript;

// The pause screen: freezes the level, offers the sound switches and the boost
// pickers, and goes back to play, or on to the quit screen.
class PauseState : public ScreenState {
 public:
  static constexpr double kLeaveSeconds = 0.25;  // real time
  // The player's switches in key-value storage; 1 is on, absent reads as on.
  static constexpr const char* kMusicKey = "music_audio";
  static constexpr const char* kSfxKey = "sfx_audio";
  static constexpr const char* kVibrationKey = "vibration_audio";

  Ref<Image> musicIcon;
  Ref<Image> sfxIcon;
  Ref<Image> vibrationIcon;
  std::string musicOnSprite, musicOffSprite;
  std::string sfxOnSprite, sfxOffSprite;
  std::string vibrationOnSprite, vibrationOffSprite;
  Ref<Image> titleBanner;
  std::vector<std::string> titleBanners;  // by difficulty
  Ref<Text> levelText;
  Ref<Text> difficultyText;
  AudioClip openClip;
  std::vector<Ref<BoostScript>> boosts;

  HOTEL_FIELDS_WITH_BASE(ScreenState, musicIcon, sfxIcon, vibrationIcon, musicOnSprite, musicOffSprite, sfxOnSprite,
                         sfxOffSprite, vibrationOnSprite, vibrationOffSprite, titleBanner, titleBanners, levelText,
                         difficultyText, openClip, boosts)

  // A pause screen of a loaded scene is shown now.
  static bool IsShown();
  static bool ReadSwitch(const char* key);

  void ChangeMusic();
  void ChangeSfx();
  void ChangeVibration();
  void ClickContinue();
  void ClickQuit();
  void OnClickClose();

  void OnEnter() override;
  void OnExit() override;
  void OnDisable() override;

 private:
  void FlipSwitch(const char* key);
  void RefreshSwitches();
  // The boosts picked on this screen: charge them once and keep them, or drop them.
  void CommitPicks();
  void DropPicks();
  void Leave(const std::string& next, bool dataChanged, bool resume);
};

}  // namespace hotel
