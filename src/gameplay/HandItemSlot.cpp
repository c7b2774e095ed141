#include "gameplay/HandItemSlot.h"

#include "gameplay/AssistantCharacter.h"
#include "gameplay/Food.h"
#include "gameplay/FoodFactory.h"
#include "platform/GameObject.h"

namespace hotel {

namespace {

// The copy's drawn height and the height of its pivot as a fraction of it. Until
// sprites carry their bounds a copy counts as centred on its pivot, which places it
// the same whatever its height.
struct SpriteExtent {
  float height = 0;
  float pivotFraction = 0.5f;
};

SpriteExtent ExtentOf(const GameObject&) { return {}; }

}  // namespace

void HandItemSlot::Start() {
  if (!assistant) return;
  listenedTo_ = assistant;
  assistant->OnTakeFood.AddListener(this, [this] { OnTakeItem(); });
  assistant->OnRemoveFood.AddListener(this, [this] { OnRemoveItem(); });
  if (shownSprite.empty()) shownSprite = handSprites[0];
}

void HandItemSlot::OnDestroy() {
  if (AssistantCharacter* a = listenedTo_.Get()) {
    a->OnTakeFood.RemoveListeners(this);
    a->OnRemoveFood.RemoveListeners(this);
  }
}

void HandItemSlot::OnTakeItem() {
  if (!assistant || itemIndex < 0 || itemIndex > 1 || activeFood) return;
  Food* held = assistant->handItems[static_cast<std::size_t>(itemIndex)].Get();
  if (!held) return;
  auto* factory = FoodFactory::TryInstance();
  if (!factory) return;
  Food* copy = factory->SpawnFoodById(held->FoodId(), &gameObject());
  if (!copy) return;
  shownSprite = handSprites[1];
  activeFood = copy;
  const SpriteExtent e = ExtentOf(copy->gameObject());
  const float h = e.height;
  copy->gameObject().transform.localPosition = {0, -((h - 0.1f) * 0.5f - e.pivotFraction * h), -0.1f};
}

void HandItemSlot::OnRemoveItem() {
  if (!assistant || itemIndex < 0 || itemIndex > 1) return;
  if (assistant->handItems[static_cast<std::size_t>(itemIndex)] || !activeFood) return;
  shownSprite = handSprites[0];
  activeFood->DisposeFood();
  activeFood = nullptr;
}

void HandItemSlot::OnClickThrowItem() {
  if (!assistant || itemIndex < 0 || itemIndex > 1) return;
  if (assistant->handItems[static_cast<std::size_t>(itemIndex)]) assistant->ThrowItem(itemIndex);
}

}  // namespace hotel
