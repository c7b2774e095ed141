#pragma once
#include "machines/MachineBase.h"
#include "machines/MachineContracts.h"

namespace hotel {

// Where the assistant collects what a stock machine made. Locked with its machine.
class TakeAwayMachine : public MachineBase {
 public:
  Ref<GameObject> productionObject;  // the stock machine's object
  Ref<ITakeAway> productionMachine;  // taken from that object when this wakes, unless set

  HOTEL_FIELDS_WITH_BASE(MachineBase, productionObject, productionMachine)

  void OnSelect() override { OnMachineSelect(); }
  void OnMachineSelect();
  bool CanHold(int) const { return AssistantCanHold(); }
  void Work() override;
  void CompleteWork() override {}

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Only play and pause: the counter has no clock of its own.
  void OnLevelPlay() override { isPlaying = true; }

 private:
  bool ProductionUnlocked() const;
  Routine TakeAway();
};

}  // namespace hotel
