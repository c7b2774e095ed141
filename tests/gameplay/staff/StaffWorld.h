#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MessageManager.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/PassHelperController.h"
#include "gameplay/Food.h"
#include "gameplay/FoodFactory.h"
#include "gameplay/HotelProduct.h"
#include "gameplay/ProductFactory.h"
#include "platform/ComponentRegistry.h"
#include "platform/Template.h"
#include "support/ItemTemplates.h"
#include "support/World.h"

namespace hotel::test {

// A level scene's controllers with tiny tables set directly: the bus, the table
// controllers, the save (a new game), and the two item factories with the templates
// added by AddItem.
class StaffWorld : public WorldTest {
 protected:
  StaffWorld() {
    registry.Register<Food>("Food");
    registry.Register<HotelProduct>("HotelProduct");
    items.library = &Templates();
    AddBus();
    AddLevelTables();
    AddSave();
    WaitForSave(3);  // tables load, the save starts a new game
    hotels->ingredientsData.clear();
    levels->currentLevel = LevelData{};
    levels->boosts.clear();
    helpers->passHelpers.passHelpers.clear();
    if (!save->gameData) save->gameData.emplace();
    save->gameData->items.clear();
    save->gameData->lostCount = 0;
  }

  // An ingredient with per-level golds, owned by the player at `level`.
  void AddIngredient(int id, std::vector<int> golds, int level) {
    IngredientData d;
    d.id = id;
    d.upgradeDuration.assign(golds.size(), 1);
    d.golds = std::move(golds);
    hotels->ingredientsData.push_back(d);
    ItemState s;
    s.id = id;
    s.level = level;
    save->gameData->items.push_back(s);
  }

  // A carried-item and a picture template of item `id`.
  void AddItem(int id, bool throwable = true, std::vector<int> ingredients = {}) {
    items.Add(std::to_string(id) + "_" + std::to_string(items.foods.size()), id, throwable, ingredients);
  }

  // The factories, registered with the templates added so far.
  void AddFactories() {
    foods = items.MakeFoodFactory(*scene);
    products = items.MakeProductFactory(*scene);
  }

  FoodFactory* foods = nullptr;
  ProductFactory* products = nullptr;
  ItemTemplates items;
};

}  // namespace hotel::test
