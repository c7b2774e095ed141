/*
 * Keeps the displayed items and the activeFoods list in step for the machines built on it.
 * SetUpDisplay picks the level's capacity and display place, and must run before items are added,
 * since AddStockItem reads that place and FillStock that capacity. Items can vanish from outside,
 * so the list is pruned before its size or ends are used.
 */
#include "machines/StockMachine.h"

#include <algorithm>

#include "data/HotelData.h"
#include "gameplay/AssistantCharacter.h"
#include "gameplay/Food.h"
#include "gameplay/FoodFactory.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace hotel {

void StockMachine::PruneStock() {
  std::erase_if(activeFoods, [](const Ref<Food>& f) { return !f; });
}

int StockMachine::StockCount() const {
  return static_cast<int>(
      std::count_if(activeFoods.begin(), activeFoods.end(), [](const Ref<Food>& f) { return static_cast<bool>(f); }));
}

void StockMachine::SetUpDisplay() {
  const int level = Level();
  // A negative count becomes 0; IsStockFull is then true even with nothing on display.
  if (const MachineData* md = Record()) maxFood = std::max(0, AtLevel(md->count, level, maxFood));
  currentSpawnPos = AtLevel(spawnsPos, level, Ref<GameObject>());
  for (const Ref<GameObject>& place : spawnsPos)
    if (GameObject* p = place.Get()) p->SetActive(p == currentSpawnPos.Get());
}

void StockMachine::ClearStock() {
  for (const Ref<Food>& f : activeFoods)
    if (Food* food = f.Get()) food->DisposeFood();
  activeFoods.clear();
}

bool StockMachine::AddStockItem() {
  PruneStock();
  auto* foods = FoodFactory::Instance();
  if (!foods) return false;
  GameObject* place = currentSpawnPos.Get();
  // The number of live items is the index of the next slot: with two in stock, the new one goes to
  // child 2.
  GameObject* slot = place ? place->GetChild(activeFoods.size()) : nullptr;
  // Without its slot an item still stands at the display place, or at the machine.
  if (!slot) slot = place ? place : &gameObject();
  Food* food = foods->SpawnFoodById(itemId, slot);
  if (!food) {
    Log::Warning("no item template with id " + std::to_string(itemId));
    return false;
  }
  activeFoods.emplace_back(food);
  return true;
}

void StockMachine::FillStock() {
  ClearStock();
  // Stops at the first failure, so a missing template logs one warning instead of maxFood of them.
  for (int i = 0; i < maxFood; ++i)
    if (!AddStockItem()) break;
}

bool StockMachine::HandStockItem(AssistantCharacter* assistant, bool first) {
  PruneStock();
  if (!assistant || activeFoods.empty() || !assistant->CanHoldItem()) return false;
  auto it = first ? activeFoods.begin() : std::prev(activeFoods.end());
  Food* food = it->Get();
  // The pointer is read before this because erasing invalidates the iterator. Full hands were
  // refused above, so no item leaves the stock without a taker.
  activeFoods.erase(it);
  assistant->TakeItem(food);
  return true;
}

}  // namespace hotel
