/*
 * Shows the rating invitation and leads to the store page or a feedback mail. Opening pushes a
 * state onto the currency bar and closing takes it back, so both button paths finish through
 * OnClickClose. closing_ makes further presses do nothing once the panel is going.
 */
#include "screens/settings/RatePanel.h"

#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStorage.h"
#include "platform/Settings.h"
#include "platform/anim/Animator.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"
#include "screens/settings/LinkOpener.h"
#include "screens/settings/SettingState.h"

namespace hotel {

bool RatePanel::HasRated() { return Engine::HasCurrent() && Engine::Current().Storage().GetInt(RATE_US_KEY, 0) == 1; }

void RatePanel::OnEnable() {
  closing_ = false;
  AudioOut::Play(openClip);
  screen_tools::PlayIfPresent(gameObject(), "Appear");
  if (auto* bar = CurrencyState::TryInstance()) bar->ChangeState("", true);
}

void RatePanel::OnClickRate() {
  if (closing_) return;
  // Stored before the link is opened and whatever Open returns, so the press itself is what counts
  // as rated.
  if (Engine::HasCurrent()) Engine::Current().Storage().SetInt(RATE_US_KEY, 1);
  Analytics::LogEvent("rate_us_rate");
  LinkOpener::Open(Settings::Current().storeUrl);
  // closing_ is left for OnClickClose to set; set earlier, it would make that call return at once.
  OnClickClose();
}

void RatePanel::OnClickContact() {
  if (closing_) return;
  LinkOpener::Open(SettingState::FeedbackLink(false));
  OnClickClose();
}

void RatePanel::OnClickClose() {
  if (closing_) return;
  closing_ = true;
  if (auto* bar = CurrencyState::TryInstance()) bar->ReturnToPreviousState();
  screen_tools::DisappearThenDestroy(*this, kCloseSeconds);
}

}  // namespace hotel
