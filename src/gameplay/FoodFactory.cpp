/*
 * Lends out carried items by id and takes them back for reuse. A request is served from the pool
 * first, and a template is instantiated just when no spare of that id exists. Returned items
 * become inactive children of the factory's object.
 */
#include "gameplay/FoodFactory.h"

#include <algorithm>

#include "gameplay/Food.h"
#include "platform/GameObject.h"

namespace hotel {

namespace {

Food* TemplateFood(const Ref<Template>& tpl) {
  if (!tpl) return nullptr;
  GameObject* proto = tpl->prototype();
  return proto ? proto->GetComponent<Food>() : nullptr;
}

}  // namespace

void FoodFactory::OnRegistration() {
  // Cleared first, so a repeated registration does not add to the old list; templates with ids 3,
  // 5, 3 give {3, 5}.
  foodIds.clear();
  for (const auto& tpl : foodTemplates)
    if (Food* food = TemplateFood(tpl))
      if (std::find(foodIds.begin(), foodIds.end(), food->FoodId()) == foodIds.end()) foodIds.push_back(food->FoodId());
}

Food* FoodFactory::SpawnFoodById(int id, GameObject* parent) {
  // Copies destroyed with their holder's scene leave empty references behind.
  std::erase_if(foodsPool, [](const Ref<Food>& f) { return !f; });
  for (auto it = foodsPool.begin(); it != foodsPool.end(); ++it) {
    Food* food = it->Get();
    if (food->FoodId() != id) continue;
    // Erasing invalidates the iterator, which is why the item's pointer is taken before and the
    // loop is left by returning.
    foodsPool.erase(it);
    GameObject& obj = food->gameObject();
    obj.SetParent(parent);
    obj.transform.localPosition = {};
    // Cancels the parent's turn about y: under a parent turned by 90 the local angle is -90.
    obj.transform.localRotationY = parent ? -parent->transform.rotationY() : 0.f;
    obj.transform.localScale = {1, 1, 1};
    obj.SetActive(true);
    return food;
  }
  // Searched from the back, so among templates sharing an id the last one is copied.
  for (auto it = foodTemplates.rbegin(); it != foodTemplates.rend(); ++it) {
    Food* proto = TemplateFood(*it);
    if (!proto || proto->FoodId() != id) continue;
    GameObject* copy = (*it)->Instantiate(parent, Vec3{});
    if (!copy) return nullptr;
    copy->transform.localScale = {1, 1, 1};
    return copy->GetComponent<Food>();
  }
  return nullptr;
}

void FoodFactory::DisposeFood(Food* food) {
  if (!food) return;
  GameObject& obj = food->gameObject();
  // Under the factory's object a spare no longer goes down with its former holder.
  obj.SetParent(&gameObject());
  obj.SetActive(false);
  // A copy returned twice must not be handed out twice.
  const bool pooled = std::any_of(foodsPool.begin(), foodsPool.end(), [food](const Ref<Food>& f) { return f == food; });
  if (!pooled) foodsPool.emplace_back(food);
}

// Returns the template's own item, not a copy, so it is for reading and must not be passed to
// DisposeFood, which would put the template in the pool.
Food* FoodFactory::GetFood(int id) {
  for (const auto& tpl : foodTemplates)
    if (Food* food = TemplateFood(tpl); food && food->FoodId() == id) return food;
  return nullptr;
}

}  // namespace hotel
