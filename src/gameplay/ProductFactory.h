#pragma once
#include <vector>

#include "platform/Singleton.h"
#include "platform/Template.h"

namespace hotel {

class HotelProduct;

// The level's item-picture templates and the pool of spare copies.
class ProductFactory : public Singleton<ProductFactory> {
 public:
  std::vector<Ref<Template>> productTemplates;  // scene setting
  std::vector<int> foodIds;
  std::vector<Ref<HotelProduct>> foodsPool;
  static constexpr std::size_t kTypicalProducts = 64;

  HotelProduct* SpawnFoodById(int id, GameObject* parent);
  void DisposeFood(HotelProduct* product);
  // Coin value of item `id`; 0 when no picture has that id.
  int GetFoodReward(int id);

  HOTEL_FIELDS(productTemplates)

 protected:
  void OnRegistration() override;
};

}  // namespace hotel
