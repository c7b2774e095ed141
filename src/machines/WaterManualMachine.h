#pragma once
#include "machines/MachineContracts.h"
#include "machines/StockMachine.h"

namespace hotel {

// Adds to its stock while the assistant works at it: one item per work, or a full stock
// per work without oneItemAtATime. A take-away station hands the stock out.
class WaterManualMachine : public StockMachine, public ITakeAway {
 public:
  bool oneItemAtATime = true;

  HOTEL_FIELDS_WITH_BASE(StockMachine, oneItemAtATime)

  void OnSelect() override { OnSelectMachine(); }
  void OnSelectMachine();
  bool IsNotMaxFood(int) const { return !IsStockFull(); }
  void Work() override;
  void CompleteWork() override;

  // ITakeAway: the newest item goes first.
  bool HasFood() const override { return StockCount() > 0; }
  int GetItemId() const override { return itemId; }
  void OnTakingItem(AssistantCharacter* assistant) override { HandStockItem(assistant, false); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The level is heard whether locked or not; play and pause leave the animation, the
  // end stops the work.
  bool ListensWhileLocked() const override { return true; }
  void OnLevelPlay() override { MachineBase::OnLevelPlay(); }
  void OnLevelPause() override { MachineBase::OnLevelPause(); }
  void OnLevelEnd() override { MachineBase::OnLevelEnd(); }

 private:
  Routine RefuseWhileFull();
};

}  // namespace hotel
