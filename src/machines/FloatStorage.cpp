/*
 * Hands a guest leaving the line its float and sends it away; a failed spawn is only logged, so
 * the guest leaves either way.
 */
#include "machines/FloatStorage.h"

#include "gameplay/CustomerController.h"
#include "gameplay/Food.h"
#include "gameplay/FoodFactory.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace hotel {
namespace {

constexpr Vec3 kCarried{0, 0.5f, -0.01f};  // the float, over the guest and just in front of it

}  // namespace

void FloatStorage::SendOff(CustomerController* guest) {
  auto* foods = FoodFactory::Instance();
  if (Food* buoy = foods ? foods->SpawnFoodById(itemId, &guest->gameObject()) : nullptr)
    buoy->transform().localPosition = kCarried;
  else
    Log::Warning("float storage " + std::to_string(id) + " has no item " + std::to_string(itemId) + " to hand out");
  // The walk must be given before the disposal, or the guest would be removed before reaching
  // disposePos.
  Give(guest, MoveTo(PositionOf(disposePos)));
  Give(guest, MakeCommand<DisposeCommand>());
}

}  // namespace hotel
