#pragma once
#include "machines/StockMachine.h"

namespace hotel {

// Fills its own stock: a batch of maxFood items every work time, restarted by every
// item taken. The assistant takes items straight from it.
class WaterMachine : public StockMachine {
 public:
  Ref<GameObject> tick;  // shown for a moment when a batch is ready

  HOTEL_FIELDS_WITH_BASE(StockMachine, tick)

  void OnSelect() override { OnMachineSelect(); }
  void OnMachineSelect();
  bool CanHold(int) const { return AssistantCanHold(); }
  void Work() override;
  // A batch is ready (also the magic boost): the stock is replaced by a full one.
  void CompleteWork() override;

  void OnEnable() override;
  void Update() override;

 protected:
  // The batch starts with the level.
  void OnLevelStart() override;

 private:
  Routine Refusal(BubbleType type);
};

}  // namespace hotel
