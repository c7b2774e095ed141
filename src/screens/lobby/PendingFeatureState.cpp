/*
 * Shows the feature's name while the currency bar is in its "" state, then restores the bar and
 * exits after a real-time delay.
 */
#include "screens/lobby/PendingFeatureState.h"

#include "platform/ui/ScreenStateMachine.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"

namespace hotel {

void PendingFeatureState::OnEnter() {
  screen_tools::SetText(title.Get(), featureName);
  if (auto* bar = CurrencyState::TryInstance()) bar->ChangeState("", true);
}

void PendingFeatureState::OnClickClose() {
  if (IsDisappearing()) return;
  PlayDisappear();
  // OnEnter changed the bar once, so the guard above keeps this to one return per visit.
  if (auto* bar = CurrencyState::TryInstance()) bar->ReturnToPreviousState();
  Ref<PendingFeatureState> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kLeaveSeconds), [self] {
    if (self)
      if (ScreenStateMachine* m = self->Machine()) m->ExitState();
  }));
}

}  // namespace hotel
