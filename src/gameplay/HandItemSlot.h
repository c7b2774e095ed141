#pragma once
#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Record.h"
#include "platform/selection/ISelectHandler.h"

namespace hotel {

class AssistantCharacter;
class Food;

// Shows on screen what one of the assistant's hands holds; a tap on it throws the
// item away.
class HandItemSlot : public Component, public ISelectHandler {
 public:
  int itemIndex = 0;                       // 0 left, 1 right
  std::array<std::string, 2> handSprites;  // [0] empty slot, [1] filled slot
  Ref<AssistantCharacter> assistant;
  Ref<Food> activeFood;     // the copy shown in the slot
  std::string shownSprite;  // the one of handSprites shown now

  void OnTakeItem();
  void OnRemoveItem();
  void OnClickThrowItem();
  void OnSelect() override { OnClickThrowItem(); }

  void Start() override;
  void OnDestroy() override;

  HOTEL_FIELDS(itemIndex, handSprites, assistant)

 private:
  Ref<AssistantCharacter> listenedTo_;
};

}  // namespace hotel
