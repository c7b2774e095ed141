#pragma once
#include "platform/Component.h"
#include "platform/Record.h"

namespace hotel {

// Keeps an item's object out of the levels before the item's unlock level (the rooms a
// hotel adds as its levels go on). Put it first on the object.
class ItemUnlockGate : public Component {
 public:
  int itemId = 0;
  void Awake() override;
  HOTEL_FIELDS(itemId)
};

}  // namespace hotel
