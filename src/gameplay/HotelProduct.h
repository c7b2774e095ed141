#pragma once
#include <vector>

#include "gameplay/Food.h"
#include "platform/Component.h"
#include "platform/Record.h"

namespace hotel {

class Animator;

// The picture of an item: a guest's or room's sign, a bubble, a flying icon. Plays
// "Appear" when shown and "Disappear" when returned. Pooled.
class HotelProduct : public Component {
 public:
  FoodBase foodBase;

  int FoodId() const { return foodBase.foodId; }
  const std::vector<int>& IngredientIds() const { return foodBase.ingredientIds; }
  int GetFoodValue() const;
  // Plays "Disappear"; 100 ms of real time later it goes back to the pool.
  void DisposeFood();
  void OnEnable() override;

  HOTEL_FIELDS(foodBase)

 private:
  bool disposing_ = false;  // between DisposeFood and entering the pool
};

}  // namespace hotel
