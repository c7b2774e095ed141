/*
 * Empties the currency bar while the notice is open; OK puts the earlier panels back and leaves
 * after kLeaveSeconds, and further presses are ignored once the popup is disappearing.
 */
#include "screens/lobby/ComingSoonState.h"

#include "platform/Engine.h"
#include "platform/ui/ScreenStateMachine.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"

namespace hotel {

void ComingSoonState::OnEnter() {
  if (auto* bar = CurrencyState::TryInstance()) bar->ChangeState("", true);
}

void ComingSoonState::OnClickOk() {
  if (IsDisappearing()) return;
  PlayDisappear();
  if (auto* bar = CurrencyState::TryInstance()) bar->ReturnToPreviousState();
  screen_tools::ReleaseAndExitAfter(*this, popupHolder, kLeaveSeconds);
}

}  // namespace hotel
