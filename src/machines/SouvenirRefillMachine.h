#pragma once
#include "machines/MachineBase.h"
#include "machines/MachineContracts.h"

namespace hotel {

// The refill station: the assistant drops supplies here for the machine that sells
// them. Its tap queues the task without the usual checks.
class SouvenirRefillMachine : public MachineBase {
 public:
  Ref<IRefillMachine> refillMachine;
  int itemId = 0;

  HOTEL_FIELDS_WITH_BASE(MachineBase, refillMachine, itemId)

  void OnSelect() override { OnSelectRefiller(); }
  void OnSelectRefiller();
  bool HasSupply(int) const { return AssistantHas(itemId); }
  void Work() override;
  // Refills the linked machine and takes one supply item if the assistant has one.
  void CompleteWork() override;

  void Awake() override { isWorkDone = true; }
  void OnEnable() override { isMachineUnlocked = UnlockedInCurrentLevel(); }

 private:
  Routine Drop();
};

}  // namespace hotel
