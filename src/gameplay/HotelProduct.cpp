/*
 * Animates an item's picture in and out and returns it to the product pool after a short delay,
 * with one flag guarding that delay.
 */
#include "gameplay/HotelProduct.h"

#include "data/LevelRules.h"
#include "gameplay/ProductFactory.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"

namespace hotel {

namespace {

constexpr double kDisappearSeconds = 0.1;

void PlayState(GameObject& obj, const char* state) {
  if (auto* animator = obj.GetComponentInChildren<Animator>(true)) animator->Play(state);
}

}  // namespace

int HotelProduct::GetFoodValue() const { return IngredientsValue(IngredientIds(), level_rules::CoinMultiplier()); }

void HotelProduct::OnEnable() {
  // Makes a reused picture disposable again, and turns a return still pending from before into a
  // no-op.
  disposing_ = false;
  PlayState(gameObject(), "Appear");
}

void HotelProduct::DisposeFood() {
  if (disposing_) return;
  PlayState(gameObject(), "Disappear");
  auto* factory = ProductFactory::TryInstance();
  if (!factory) {
    gameObject().SetActive(false);
    return;
  }
  // Moved at once, so losing the former holder during the animation does not take the picture
  // along.
  gameObject().SetParent(&factory->gameObject());
  disposing_ = true;
  // The picture stays on screen while it plays its disappearing, then goes to the pool.
  const RoutineHandle handle = StartRoutine(AfterRealtime(RealSeconds(kDisappearSeconds), [this] {
    if (!disposing_) return;
    if (auto* f = ProductFactory::TryInstance()) f->DisposeFood(this);
    else
      gameObject().SetActive(false);
  }));
  // No routine was started, so nothing would return the picture later; it is pooled now.
  if (!handle.Valid()) factory->DisposeFood(this);
}

}  // namespace hotel
