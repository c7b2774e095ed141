/*
 * Starts the shared station work, with smoke, once the assistant arrives; the header's hooks
 * supply the rest.
 */
#include "machines/KebabMachine.h"

namespace hotel {

void KebabMachine::OnEnable() {
  SubscribeLevelMessages();
  state = MachineStates::Standby;
  SetUpUnlock();
}

void KebabMachine::OnSelectKebab() {
  if (!CanAcceptTap()) return;
  QueueTask(Precheck(&KebabMachine::CanHold), 0);
}

void KebabMachine::Work() {
  ShowSmoke(true);
  StartRoutine(StationWork());
}

}  // namespace hotel
