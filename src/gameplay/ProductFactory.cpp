/*
 * Supplies item pictures by id from a pool, falling back to copying a template, and prices an item
 * from its template. HotelProduct::DisposeFood plays the disappearing first and then calls
 * DisposeFood here, which hides the picture and stores it.
 */
#include "gameplay/ProductFactory.h"

#include <algorithm>

#include "gameplay/HotelProduct.h"
#include "platform/GameObject.h"

namespace hotel {

namespace {

HotelProduct* TemplateProduct(const Ref<Template>& tpl) {
  if (!tpl) return nullptr;
  GameObject* proto = tpl->prototype();
  return proto ? proto->GetComponent<HotelProduct>() : nullptr;
}

}  // namespace

void ProductFactory::OnRegistration() {
  // Room for the products a level has out at once, so returning one costs no memory.
  foodsPool.reserve(kTypicalProducts);
  // Pooled pictures become children of this object, so its child list needs the same room as the
  // pool.
  gameObject().ReserveChildren(kTypicalProducts);
  foodIds.clear();
  for (const auto& tpl : productTemplates)
    if (HotelProduct* p = TemplateProduct(tpl))
      if (std::find(foodIds.begin(), foodIds.end(), p->FoodId()) == foodIds.end()) foodIds.push_back(p->FoodId());
}

HotelProduct* ProductFactory::SpawnFoodById(int id, GameObject* parent) {
  // Drops pictures destroyed while pooled; the loop below dereferences each entry without a test.
  std::erase_if(foodsPool, [](const Ref<HotelProduct>& p) { return !p; });
  for (auto it = foodsPool.begin(); it != foodsPool.end(); ++it) {
    HotelProduct* product = it->Get();
    if (product->FoodId() != id) continue;
    foodsPool.erase(it);
    GameObject& obj = product->gameObject();
    obj.SetParent(parent);
    obj.transform.localPosition = {};
    // Turned against the parent, so the picture's heading about y does not follow its holder's.
    obj.transform.localRotationY = parent ? -parent->transform.rotationY() : 0.f;
    // Activated after placing, because this triggers OnEnable, which starts the "Appear" animation
    // and clears the disposing flag.
    obj.SetActive(true);
    return product;
  }
  for (auto it = productTemplates.rbegin(); it != productTemplates.rend(); ++it) {
    HotelProduct* proto = TemplateProduct(*it);
    if (!proto || proto->FoodId() != id) continue;
    GameObject* copy = (*it)->Instantiate(parent, Vec3{});
    return copy ? copy->GetComponent<HotelProduct>() : nullptr;
  }
  return nullptr;
}

void ProductFactory::DisposeFood(HotelProduct* product) {
  if (!product) return;
  GameObject& obj = product->gameObject();
  obj.SetParent(&gameObject());
  obj.SetActive(false);
  // A second return of the same picture must not add a second entry, or two holders could be given
  // one object.
  const bool pooled =
      std::any_of(foodsPool.begin(), foodsPool.end(), [product](const Ref<HotelProduct>& p) { return p == product; });
  if (!pooled) foodsPool.emplace_back(product);
}

// Read from the first template with the id, so no copy is spawned; the value follows the current
// upgrade levels and coin multiplier, and an unknown id is worth 0.
int ProductFactory::GetFoodReward(int id) {
  for (const auto& tpl : productTemplates)
    if (HotelProduct* p = TemplateProduct(tpl); p && p->FoodId() == id) return p->GetFoodValue();
  return 0;
}

}  // namespace hotel
