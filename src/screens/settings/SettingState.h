#pragma once
#include <string>

#include "core/IMessageHandle.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

// The settings screen of the lobby: music, sound and vibration switches, signing in or
// out of the cloud-save account, the language, gift-code and rate panels, the feedback
// mail, the store page and the privacy policy, and whether a newer version is out.
class SettingState : public ScreenState, public IMessageHandle {
 public:
  static constexpr double kLeaveSeconds = 0.25;  // real time
  static constexpr int kGiftCodeFromLevel = 6;   // passed levels before gift codes show
  static constexpr float kUpdateBtnY = -279;
  static constexpr float kUpdateBtnXBesideGift = 205;

  Ref<Button> logBtn;  // first child: its text
  Ref<GameObject> updateBtn;
  Ref<GameObject> giftCodeBtn;
  Ref<GameObject> newVerNoti;
  Ref<Template> languagePanel;
  Ref<Template> giftCodePanelPrefab;
  Ref<Template> goodRatePrefab;
  Ref<Template> ratePrefab;
  // The account screens' templates, by name: they may not be part of this build.
  std::string loginPrefab = "LoginPanel";
  std::string logoutPrefab = "LogoutPanel";
  std::string musicIconOn, musicIconOff, sfxIconOn, sfxIconOff, vibrationIconOn, vibrationIconOff;
  std::string logInSprite, logOutSprite;
  Ref<Image> musicIcon, sfxIcon, vibrationIcon;
  // "On"/"Off" under each switch, and the installed version.
  Ref<Text> musicState, sfxState, vibrationState, versionText;
  AudioClip openClip;

  HOTEL_FIELDS_WITH_BASE(ScreenState, logBtn, updateBtn, giftCodeBtn, newVerNoti, languagePanel, giftCodePanelPrefab,
                         goodRatePrefab, ratePrefab, loginPrefab, logoutPrefab, musicIconOn, musicIconOff, sfxIconOn,
                         sfxIconOff, vibrationIconOn, vibrationIconOff, logInSprite, logOutSprite, musicIcon, sfxIcon,
                         vibrationIcon, musicState, sfxState, vibrationState, versionText, openClip)

  void Handle(const Message& message) override;
  void ChangeMusic();
  void ChangeSfx();
  void ChangeVibration();
  void OnClickLogBtn();
  void OnClickLanguageBtn();
  void OnClickRateBtn();
  void OnClickContactBtn();
  void OnClickVersionBtn();
  void OnClickGiftCode();
  void OnClickCloseBtn();
  void OnClickPrivacy();

  // The remote published version is above the installed one.
  static bool HasNewerVersion();
  // "1.4.2b17" as 1004002; -1 when it is no version.
  static long long VersionNumber(const std::string& version);
  // The feedback mail's link for the settings screen (with the player's ids) or the
  // rate panel (without).
  static std::string FeedbackLink(bool withIds);
  static std::string DeviceModel();

  void OnEnter() override;
  void OnExit() override;

 private:
  void RefreshLogBtn();
  void RefreshSwitches();
  GameObject* Spawn(Template* panel);
};

}  // namespace hotel
