#include "gameplay/HandItemSlot.h"

#include "gameplay/AssistantCharacter.h"
#include "gameplay/Food.h"
#include "gameplay/FoodFactory.h"
#include "platform/GameObject.h"

namespace hotel {

namespace {

// The copy sits 0.1 nearer the camera, lifted by -((h - 0.1) / 2 - p h) for a sprite of
// height h with its pivot at fraction p of it. Sprites are drawn centred on their object
// (p = 1/2), so the lift is 0.05 whatever the height.
constexpr Vec3 kCopyPlace{0, 0.05f, -0.1f};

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
  copy->gameObject().transform.localPosition = kCopyPlace;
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
