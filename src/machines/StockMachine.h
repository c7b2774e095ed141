#pragma once
#include <vector>

#include "machines/ProducerMachine.h"

namespace hotel {

class Food;

// A producer that keeps a small stock of finished items on display. Each upgrade level
// has its own display place; only the current level's is shown, and its children are
// the item slots.
class StockMachine : public ProducerMachine {
 public:
  int itemId = 0;
  std::vector<Ref<GameObject>> spawnsPos;  // one display place per upgrade level
  Ref<GameObject> currentSpawnPos;
  int maxFood = 1;
  std::vector<Ref<Food>> activeFoods;  // in the order they were made

  HOTEL_FIELDS_WITH_BASE(ProducerMachine, itemId, spawnsPos)

  int StockCount() const;
  bool IsStockFull() const { return StockCount() >= maxFood; }

 protected:
  // maxFood from the record's count, the current level's display place shown alone.
  void SetUpDisplay();
  // Every stocked item back to the pool.
  void ClearStock();
  // A new item of itemId on the next free slot; false when none could be made.
  bool AddStockItem();
  // The stock replaced by maxFood new items.
  void FillStock();
  // Moves the first (or last) stocked item into a free hand of the assistant.
  bool HandStockItem(AssistantCharacter* assistant, bool first);
  void PruneStock();
};

}  // namespace hotel
