#pragma once
#include <vector>

#include "platform/Singleton.h"
#include "platform/Template.h"

namespace hotel {

class Food;

// The level's carried-item templates and the pool of spare copies.
class FoodFactory : public Singleton<FoodFactory> {
 public:
  std::vector<Ref<Template>> foodTemplates;  // scene setting
  std::vector<int> foodIds;                  // distinct ids in template order
  std::vector<Ref<Food>> foodsPool;

  // A copy of item `id` under `parent` at local 0, active; null for an unknown id.
  Food* SpawnFoodById(int id, GameObject* parent);
  void DisposeFood(Food* food);
  // The template's item of that id (to ask isThrowable), or null.
  Food* GetFood(int id);

  HOTEL_FIELDS(foodTemplates)

 protected:
  void OnRegistration() override;
};

}  // namespace hotel
