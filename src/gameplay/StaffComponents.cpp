/*
 * Connects type names in scene data to the component classes for the assistant, the carried items
 * and their factories.
 */
#include "gameplay/StaffComponents.h"
#include "gameplay/AssistantCharacter.h"
#include "gameplay/Food.h"
#include "gameplay/FoodFactory.h"
#include "gameplay/HandItemSlot.h"
#include "gameplay/HotelProduct.h"
#include "gameplay/OrderFactory.h"
#include "gameplay/ProductFactory.h"
#include "gameplay/RightHandSlotTrack.h"
#include "platform/ComponentRegistry.h"
#include "platform/anim/SkeletonAnimation.h"

namespace hotel {

// Each string is the key that scene files use, so renaming a class must leave its string alone, or
// scenes naming it no longer find the type.
void RegisterStaffComponents(ComponentRegistry& registry) {
  registry.Register<AssistantCharacter>("AssistantCharacter");
  registry.Register<HandItemSlot>("HandItemSlot");
  registry.Register<RightHandSlotTrack>("RightHandSlotTrack");
  registry.Register<Food>("Food");
  registry.Register<HotelProduct>("HotelProduct");
  registry.Register<FoodFactory>("FoodFactory");
  registry.Register<ProductFactory>("ProductFactory");
  registry.Register<OrderFactory>("OrderFactory");
}

}  // namespace hotel
