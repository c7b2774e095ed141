#pragma once
#include <string>
#include <vector>

#include "gameplay/FoodFactory.h"
#include "gameplay/ProductFactory.h"
#include "platform/GameObject.h"
#include "platform/RecordJson.h"
#include "platform/Scene.h"
#include "platform/Template.h"

namespace hotel::test {

// The items of a test world: for each item id a carried-item template and a picture
// template, and the two factories that make them. Shared by every world that carries
// items, so that an item is described once.
struct ItemTemplates {
  TemplateLibrary* library = nullptr;
  std::vector<Template*> foods;
  std::vector<Template*> products;

  // Templates "Food<name>" and "Product<name>" of item `id`.
  void Add(const std::string& name, int id, bool throwable, const std::vector<int>& ingredients) {
    Json ing = Json::array();
    for (int i : ingredients) ing.push_back(i);
    const Json base = {{"foodId", id}, {"ingredientIds", ing}};
    foods.push_back(library->Add(
        "Food" + name,
        Json{{"name", "Food" + name},
             {"components", Json::array({Json{{"type", "Food"}, {"foodBase", base}, {"isThrowable", throwable}}})}}));
    products.push_back(library->Add(
        "Product" + name, Json{{"name", "Product" + name},
                               {"components", Json::array({Json{{"type", "HotelProduct"}, {"foodBase", base}}})}}));
  }

  // The factories, each set up with the templates added so far before it wakes.
  FoodFactory* MakeFoodFactory(Scene& scene) const {
    GameObject* f = scene.CreateObject("FoodFactory");
    f->SetActive(false);
    auto* factory = f->AddComponent<FoodFactory>();
    for (auto* t : foods) factory->foodTemplates.emplace_back(t);
    f->SetActive(true);
    return factory;
  }
  ProductFactory* MakeProductFactory(Scene& scene) const {
    GameObject* p = scene.CreateObject("ProductFactory");
    p->SetActive(false);
    auto* factory = p->AddComponent<ProductFactory>();
    for (auto* t : products) factory->productTemplates.emplace_back(t);
    p->SetActive(true);
    return factory;
  }
};

}  // namespace hotel::test
