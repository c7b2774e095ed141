/*
 * Runs the settings screen: sound switches, account button, version notice, and the buttons that
 * open panels or links. OnEnter draws everything and subscribes to data changes; Handle then
 * redraws the parts such a change can affect until OnExit unsubscribes. Switch values are not kept
 * here but read back through AudioController for each redraw. Language, gift code and rate panels
 * spawn under this screen, while the account panel goes to the overlay root because the screen
 * exits as it opens.
 */
#include "screens/settings/SettingState.h"

#include <sys/utsname.h>

#include <charconv>

#include "core/MessageManager.h"
#include "data/LevelDataController.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStorage.h"
#include "platform/Localization.h"
#include "platform/Settings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenStateMachine.h"
#include "presentation/AudioController.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"
#include "screens/settings/LinkOpener.h"
#include "services/APIController.h"
#include "services/AccountTransactionController.h"
#include "services/DeviceIdentity.h"
#include "services/RemoteConfigController.h"

namespace hotel {
namespace {

// With no controller (a screen on its own) the switches still read and write storage.
bool SwitchOn(const char* key) { return AudioController::ReadSwitch(key); }

std::string OnOff(bool on) {
  return on ? Localization::Get("switch_on", "On") : Localization::Get("switch_off", "Off");
}

void ShowSwitch(Image* icon, const std::string& on, const std::string& off, Text* state, bool value) {
  if (icon) icon->sprite = value ? on : off;
  screen_tools::SetText(state, OnOff(value));
}

// The engine test must come before Engine::Current(); callers rely on a true result to use the
// engine themselves.
bool TemplateKnown(const std::string& name) {
  return !name.empty() && Engine::HasCurrent() && TemplateLibrary::Of(Engine::Current())->Knows(name);
}

}  // namespace

// Gives a comparable number, or -1 if the text is not three dot-separated numbers. "1.12.3b4" is
// cut at 'b' to "1.12.3" and gives 1000000 + 12000 + 3 = 1012003. "1.2" fails for want of a second
// dot.
long long SettingState::VersionNumber(const std::string& version) {
  const std::string v = version.substr(0, version.find('b'));
  long long parts[3] = {0, 0, 0};
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t end = i < 2 ? v.find('.', at) : v.size();
    if (end == std::string::npos) return -1;
    const char* first = v.data() + at;
    const char* last = v.data() + end;
    auto [ptr, ec] = std::from_chars(first, last, parts[i]);
    if (ec != std::errc() || ptr != last || first == last || parts[i] < 0 || parts[i] > 999999) return -1;
    at = end + 1;
  }
  return parts[0] * 1000000 + parts[1] * 1000 + parts[2];
}

// Compares numbers, not text: 1.2.9 gives 1002009 and 1.10.0 gives 1010000, so the latter is newer
// although it sorts first as text. With no remote version both sides are equal and the answer is
// false.
bool SettingState::HasNewerVersion() {
  const std::string local = RemoteConfigController::BuildVersionText();
  std::string remote = local;
  if (auto* rc = RemoteConfigController::TryInstance()) remote = rc->GetVersion();
  if (remote.empty()) remote = local;
  const long long l = VersionNumber(local), r = VersionNumber(remote);
  // An unreadable number on either side announces nothing.
  return l >= 0 && r >= 0 && l < r;
}

std::string SettingState::DeviceModel() {
  utsname u{};
  // uname fills the names only on success, so a failure falls back to a fixed word.
  if (uname(&u) != 0) return "desktop";
  return std::string(u.sysname) + " " + u.machine;
}

// Packs the device id, model and version into the mail subject. withIds adds the id a second time
// under its own tag and the player's class level; the settings screen asks for these, the rate
// panel does not.
std::string SettingState::FeedbackLink(bool withIds) {
  const std::string id = DeviceIdentity::Id();
  const std::string version = RemoteConfigController::ApplicationVersion();
  std::string subject = "Velmora Feedback_id__" + id;
  if (withIds) subject += "_fbid_" + id;
  subject += "_" + DeviceModel() + "_" + version;
  if (withIds) {
    auto& classify = APIController::PlayerClassLevel();
    // The classifier may be unset; the level is then written as 0.
    subject += "_Type:" + std::to_string(classify ? classify() : 0);
  }
  return LinkOpener::MailLink(Settings::Current().feedbackEmail, subject, "Your feedback here:");
}

void SettingState::OnEnter() {
  RefreshLogBtn();
  RefreshSwitches();
  AudioOut::Play(openClip);
  screen_tools::SetActive(newVerNoti.Get(), HasNewerVersion());
  if (auto* bar = CurrencyState::TryInstance()) bar->ChangeState("EmptyState", true);
  const auto* levels = LevelDataController::TryInstance();
  // Without level data the gift button stays hidden, as it does below the required level.
  const bool gift = levels && levels->GetCurrentTotalPassedLevel() >= kGiftCodeFromLevel;
  screen_tools::SetActive(giftCodeBtn.Get(), gift);
  if (GameObject* update = updateBtn.Get())
    if (auto* rect = update->GetComponent<RectTransform>())
      rect->anchoredPosition = {gift ? kUpdateBtnXBesideGift : 0.f, kUpdateBtnY};
  screen_tools::SetText(versionText.Get(), Localization::Format(Localization::Get("version_label", "Version {0}"),
                                                                {RemoteConfigController::ApplicationVersion()}));
  // The bus is given a bare this, so an entry needs the matching removal in OnExit.
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(PellMessageType::OnDataChange, this);
}

void SettingState::OnExit() {
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(PellMessageType::OnDataChange, this);
}

// LanguagePanel and a granted gift code both send this message. The gift button and the
// new-version notice are not touched here; they change at the next OnEnter.
void SettingState::Handle(const Message& message) {
  if (message.type != PellMessageType::OnDataChange) return;
  RefreshLogBtn();
  RefreshSwitches();
  screen_tools::SetText(versionText.Get(), Localization::Format(Localization::Get("version_label", "Version {0}"),
                                                                {RemoteConfigController::ApplicationVersion()}));
}

void SettingState::RefreshLogBtn() {
  Button* btn = logBtn.Get();
  if (!btn) return;
  const auto* account = AccountTransactionController::TryInstance();
  // No account controller counts as signed out, so the button then offers the login panel.
  const bool in = account && account->IsLoggedIn();
  // Without the account screens in this build the button has nothing to open.
  const bool available = TemplateKnown(in ? logoutPrefab : loginPrefab);
  screen_tools::SetActive(&btn->gameObject(), available);
  if (!available) return;
  if (auto* image = btn->gameObject().GetComponent<Image>()) image->sprite = in ? logOutSprite : logInSprite;
  if (GameObject* label = btn->gameObject().GetChild(0))
    screen_tools::SetText(label->GetComponent<Text>(), in ? Localization::Get("sign_out", "Sign out")
                                                          : Localization::Get("save_progress", "Save progress"));
}

void SettingState::RefreshSwitches() {
  ShowSwitch(musicIcon.Get(), musicIconOn, musicIconOff, musicState.Get(), SwitchOn(AudioController::MUSIC_KEY));
  ShowSwitch(sfxIcon.Get(), sfxIconOn, sfxIconOff, sfxState.Get(), SwitchOn(AudioController::SFX_KEY));
  ShowSwitch(vibrationIcon.Get(), vibrationIconOn, vibrationIconOff, vibrationState.Get(),
             SwitchOn(AudioController::VIBRATION_KEY));
}

// Flips the stored value. The controller, when there is one, gets the new value; otherwise it goes
// straight to storage as 1 or 0. RefreshSwitches then reads it back, so the icon shows what was
// kept rather than what was asked for.
void SettingState::ChangeMusic() {
  const bool on = !SwitchOn(AudioController::MUSIC_KEY);
  if (auto* audio = AudioController::TryInstance()) audio->SetMusic(on);
  else if (Engine::HasCurrent())
    Engine::Current().Storage().SetInt(AudioController::MUSIC_KEY, on ? 1 : 0);
  RefreshSwitches();
}

// Works as ChangeMusic does, under its own key, so music and effects switch independently.
void SettingState::ChangeSfx() {
  const bool on = !SwitchOn(AudioController::SFX_KEY);
  if (auto* audio = AudioController::TryInstance()) audio->SetSFX(on);
  else if (Engine::HasCurrent())
    Engine::Current().Storage().SetInt(AudioController::SFX_KEY, on ? 1 : 0);
  RefreshSwitches();
}

void SettingState::ChangeVibration() {
  const bool on = !SwitchOn(AudioController::VIBRATION_KEY);
  if (auto* audio = AudioController::TryInstance()) audio->SetVibration(on);
  else if (Engine::HasCurrent())
    Engine::Current().Storage().SetInt(AudioController::VIBRATION_KEY, on ? 1 : 0);
  RefreshSwitches();
}

// Over the settings screen, and gone with it.
GameObject* SettingState::Spawn(Template* panel) { return panel ? panel->Instantiate(&gameObject(), {}) : nullptr; }

void SettingState::OnClickLogBtn() {
  const auto* account = AccountTransactionController::TryInstance();
  const std::string& name = account && account->IsLoggedIn() ? logoutPrefab : loginPrefab;
  // Checked again at the press, since the login state is read afresh and may call for the other
  // template. It also guarantees the engine used below.
  if (!TemplateKnown(name)) return;
  if (Template* panel = TemplateLibrary::Of(Engine::Current())->Find(name))
    panel->Instantiate(screen_tools::OverlayRoot(gameObject()), {});
  // The new panel hangs from the overlay root, not from this object, so leaving the settings does
  // not take it along.
  if (ScreenStateMachine* m = Machine()) m->ExitState();
}

void SettingState::OnClickLanguageBtn() { Spawn(languagePanel.Get()); }

void SettingState::OnClickGiftCode() { Spawn(giftCodePanelPrefab.Get()); }

void SettingState::OnClickRateBtn() {
  const auto* rc = RemoteConfigController::TryInstance();
  // Without remote config the ordinary rate panel is used.
  Spawn(rc && rc->ShouldShowGoodRate() ? goodRatePrefab.Get() : ratePrefab.Get());
}

void SettingState::OnClickContactBtn() {
  Analytics::LogEvent("setting_contact");
  // An empty link, from an address that is not a plain one, is refused and logged by Open.
  LinkOpener::Open(FeedbackLink(true));
}

void SettingState::OnClickVersionBtn() { LinkOpener::Open(Settings::Current().storeUrl); }

void SettingState::OnClickPrivacy() { LinkOpener::Open(Settings::Current().privacyPolicyUrl); }

void SettingState::OnClickCloseBtn() {
  // A second press during the animation is dropped; otherwise the currency bar would be sent back
  // twice and two exits would be timed.
  if (IsDisappearing()) return;
  PlayDisappear();
  if (auto* bar = CurrencyState::TryInstance()) bar->ReturnToPreviousState();
  Ref<SettingState> self = this;
  // The exit waits kLeaveSeconds of real time so the disappearing animation can be seen. The
  // screen may be gone by then, hence the Ref test before its machine is used.
  StartRoutine(AfterRealtime(RealSeconds(kLeaveSeconds), [self] {
    if (self)
      if (ScreenStateMachine* m = self->Machine()) m->ExitState();
  }));
}

}  // namespace hotel
