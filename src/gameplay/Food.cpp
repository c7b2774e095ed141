#include "gameplay/Food.h"

#include "data/LevelRules.h"

#include <algorithm>

#include "data/BoostData.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "gameplay/FoodFactory.h"

namespace hotel {

int IngredientsValue(const std::vector<int>& ingredientIds, int multiplier) {
  auto* hotels = HotelDataController::TryInstance();
  auto* save = DataController::TryInstance();
  if (!hotels) return 0;
  int total = 0;
  for (int ingredientId : ingredientIds) {
    const IngredientData* ingredient = hotels->GetIngredientById(ingredientId);
    if (!ingredient || ingredient->golds.empty()) continue;
    const int level = save ? save->GetItemLevel(ingredientId) : 1;
    // A level outside the table's range reads its nearest entry rather than past the end.
    const int index = std::clamp(level - 1, 0, static_cast<int>(ingredient->golds.size()) - 1);
    total += ingredient->golds[static_cast<std::size_t>(index)] * multiplier;
  }
  return total;
}

int Food::GetFoodValue() const { return IngredientsValue(IngredientIds(), level_rules::CoinMultiplier()); }

void Food::DisposeFood() {
  if (auto* factory = FoodFactory::TryInstance()) {
    factory->DisposeFood(this);
    return;
  }
  // Without a pool the copy is only put away, so it stops being drawn or counted as held.
  gameObject().SetParent(nullptr);
  gameObject().SetActive(false);
}

}  // namespace hotel
