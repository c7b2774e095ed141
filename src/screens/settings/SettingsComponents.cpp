/*
 * Makes the settings screen and its panels reachable by name. Component types go into the registry
 * passed in, while button methods go into the process-wide UiActions table, so the second half
 * takes effect outside the given registry. Each action key is the class name, a dot and the method
 * name.
 */
#include "screens/settings/SettingsComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/ui/UiActions.h"
#include "screens/settings/GiftCodePanel.h"
#include "screens/settings/LanguagePanel.h"
#include "screens/settings/RatePanel.h"
#include "screens/settings/SettingState.h"

namespace hotel {

// The keys are plain strings that the compiler can't check against the code: renaming a method
// leaves its key as it was, and a key changed here must also change wherever it is used.
void RegisterSettingsComponents(ComponentRegistry& registry) {
  registry.Register<SettingState>("SettingState");
  registry.Register<LanguagePanel>("LanguagePanel");
  registry.Register<GiftCodePanel>("GiftCodePanel");
  registry.Register<RatePanel>("RatePanel");
  auto& a = UiActions::Global();
  a.RegisterMethod("SettingState.ChangeMusic", &SettingState::ChangeMusic);
  a.RegisterMethod("SettingState.ChangeSfx", &SettingState::ChangeSfx);
  a.RegisterMethod("SettingState.ChangeVibration", &SettingState::ChangeVibration);
  a.RegisterMethod("SettingState.OnClickLogBtn", &SettingState::OnClickLogBtn);
  a.RegisterMethod("SettingState.OnClickLanguageBtn", &SettingState::OnClickLanguageBtn);
  a.RegisterMethod("SettingState.OnClickRateBtn", &SettingState::OnClickRateBtn);
  a.RegisterMethod("SettingState.OnClickContactBtn", &SettingState::OnClickContactBtn);
  a.RegisterMethod("SettingState.OnClickVersionBtn", &SettingState::OnClickVersionBtn);
  a.RegisterMethod("SettingState.OnClickGiftCode", &SettingState::OnClickGiftCode);
  a.RegisterMethod("SettingState.OnClickCloseBtn", &SettingState::OnClickCloseBtn);
  a.RegisterMethod("SettingState.OnClickPrivacy", &SettingState::OnClickPrivacy);
  // This method takes the language as an argument, unlike the plain member pointers around it. The
  // lambda passes that string on, and the class is named explicitly because it can't be deduced
  // from a lambda.
  a.RegisterMethod<LanguagePanel>(
      "LanguagePanel.OnClickChangeLanguage",
      [](LanguagePanel& p, const std::string& language) { p.OnClickChangeLanguage(language); });
  a.RegisterMethod("LanguagePanel.OnClickClose", &LanguagePanel::OnClickClose);
  a.RegisterMethod("GiftCodePanel.OnClickRedeem", &GiftCodePanel::OnClickRedeem);
  a.RegisterMethod("GiftCodePanel.OnClickRetry", &GiftCodePanel::OnClickRetry);
  a.RegisterMethod("GiftCodePanel.OnClickClose", &GiftCodePanel::OnClickClose);
  a.RegisterMethod("RatePanel.OnClickRate", &RatePanel::OnClickRate);
  a.RegisterMethod("RatePanel.OnClickContact", &RatePanel::OnClickContact);
  a.RegisterMethod("RatePanel.OnClickClose", &RatePanel::OnClickClose);
}

}  // namespace hotel
