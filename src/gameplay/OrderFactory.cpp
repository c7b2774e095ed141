/*
 * Deals out order ids from the level's groups as one endless sequence. The game start message
 * loads the groups and resets the position; after that a caller asks CanGetOrder before
 * GetOrderData, which does not check the pause itself.
 */
#include "gameplay/OrderFactory.h"

#include "core/MessageManager.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "data/PassHelperController.h"
#include "platform/Time.h"

namespace hotel {

bool OrderFactory::CanGetOrder() const { return Time::time() - timeStamp > orderInterval; }

int OrderFactory::GetOrderData() {
  // Also keeps the modulo below from dividing by zero.
  if (orderCount <= 0) return -1;
  // With groups of 2 and 3 ids, orderIndex 1 gives position 2, the first id of the second group;
  // orderIndex 4 wraps to position 0. An empty group is passed over, as no position falls inside
  // it.
  const int position = (orderIndex + 1) % orderCount;
  int start = 0;
  for (const OrderData& group : orders) {
    const int size = static_cast<int>(group.orderIds.size());
    if (position < start + size) {
      orderIndex = position;
      // The last id of a group closes the tap for the pause between groups.
      if (position == start + size - 1) timeStamp = static_cast<float>(Time::time());
      return group.orderIds[static_cast<std::size_t>(position - start)];
    }
    start += size;
  }
  return -1;
}

void OrderFactory::Handle(const Message& message) {
  if (message.type != PellMessageType::OnGameStart) return;
  auto* levels = LevelDataController::TryInstance();
  const LevelData* level = levels && levels->currentLevel ? &*levels->currentLevel : nullptr;
  orders = level ? level->orders : std::vector<OrderData>{};
  orderInterval = level ? level->orderInterval : 0.f;
  auto* save = DataController::TryInstance();
  auto* helpers = PassHelperController::TryInstance();
  // The extra pause depends on the player's lost count and has to be added before timeStamp is
  // derived from the interval.
  if (save && helpers && save->gameData)
    if (const HelperData* h = helpers->GetHelperData(save->gameData->lostCount)) orderInterval += h->orderIntervalPlus;
  // Set one full interval back, so the first order does not wait out a pause.
  timeStamp = static_cast<float>(Time::time()) - orderInterval;
  // Counted afresh from the groups, so the sequence always wraps at its own length.
  orderCount = 0;
  for (const OrderData& group : orders) orderCount += static_cast<int>(group.orderIds.size());
  // One before the first position, since GetOrderData advances before it reads.
  orderIndex = -1;
}

void OrderFactory::OnEnable() {
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(PellMessageType::OnGameStart, this);
}

void OrderFactory::OnDisable() {
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(PellMessageType::OnGameStart, this);
}

}  // namespace hotel
