#pragma once
#include "machines/MachineContracts.h"
#include "machines/StockMachine.h"

namespace hotel {

// Starts cooking when the assistant brings its input, then cooks by itself into a stock
// that a take-away station hands out. Takes a new input only once the stock is empty.
class AutoCooker : public StockMachine, public ITakeAway {
 public:
  int conditionItemId = 0;

  HOTEL_FIELDS_WITH_BASE(StockMachine, conditionItemId)

  void OnSelect() override { OnSelectAutoCooker(); }
  void OnSelectAutoCooker();
  // The assistant carries the input, the stock is empty and nothing cooks.
  bool CanStartCooking(int) const;
  void Work() override;
  // Cooking done (also the magic boost, even on an idle cooker): a full stock.
  void CompleteWork() override;

  // ITakeAway: the oldest item goes first.
  bool HasFood() const override { return StockCount() > 0; }
  int GetItemId() const override { return itemId; }
  void OnTakingItem(AssistantCharacter* assistant) override { HandStockItem(assistant, true); }

  void Start() override;

 private:
  Routine Cook();
};

}  // namespace hotel
