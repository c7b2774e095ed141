#pragma once
#include <vector>

#include "data/BoostData.h"
#include "platform/Component.h"
#include "platform/Record.h"

namespace hotel {

// What an item is made of: its id and its ingredients (shared by the carried item and
// its picture of the same id).
struct FoodBase {
  int foodId = 0;
  std::vector<int> ingredientIds;
  HOTEL_FIELDS(foodId, ingredientIds)
};

// Coins of a list of ingredients at the player's upgrade levels, each times `multiplier`.
int IngredientsValue(const std::vector<int>& ingredientIds, int multiplier);

// A carried item: in a hand, on a machine, or in a hand slot. Pooled, never destroyed.
class Food : public Component {
 public:
  FoodBase foodBase;
  bool isThrowable = true;

  int FoodId() const { return foodBase.foodId; }
  const std::vector<int>& IngredientIds() const { return foodBase.ingredientIds; }
  // Coins: the ingredients' golds at their upgrade levels, doubled by the coin boost.
  int GetFoodValue() const;
  // Back to the food factory's pool: a child of the factory's object, inactive.
  void DisposeFood();

  HOTEL_FIELDS(foodBase, isThrowable)
};

}  // namespace hotel
