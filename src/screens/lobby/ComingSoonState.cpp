#include "screens/lobby/ComingSoonState.h"

#include "platform/Engine.h"
#include "platform/ui/ScreenStateMachine.h"
#include "screens/lobby/CurrencyState.h"

namespace hotel {

void ComingSoonState::OnEnter() {
  if (auto* bar = CurrencyState::TryInstance()) bar->ChangeState("", true);
}

void ComingSoonState::OnClickOk() {
  if (IsDisappearing()) return;
  PlayDisappear();
  if (auto* bar = CurrencyState::TryInstance()) bar->ReturnToPreviousState();
  Ref<ComingSoonState> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kLeaveSeconds), [self] {
    if (!self) return;
    if (self->popupHolder) Destroy(self->popupHolder.Get());
    self->popupHolder.Reset();
    if (ScreenStateMachine* m = self->Machine()) m->ExitState();
  }));
}

}  // namespace hotel
