/*
 * Switches its object off on waking when the current level's id is below the item's unlock level
 * (unlock 5 hides it at 4, not at 5); missing data leaves it alone.
 */
#include "content/ItemUnlockGate.h"

#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "platform/GameObject.h"

namespace hotel {

void ItemUnlockGate::Awake() {
  auto* hotels = HotelDataController::TryInstance();
  auto* levels = LevelDataController::TryInstance();
  if (!hotels || !levels || !levels->currentLevel) return;
  const ItemData* item = hotels->GetItemDataById(itemId);
  if (item && levels->currentLevel->id < item->unlock) gameObject().SetActive(false);
}

}  // namespace hotel
