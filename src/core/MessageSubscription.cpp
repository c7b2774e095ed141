/*
 * Remembers which types its handle has joined, so that one Unsubscribe can leave them all; without
 * a bus, Subscribe records nothing.
 */
#include "core/MessageSubscription.h"

#include <algorithm>

#include "core/MessageManager.h"

namespace hotel {

void MessageSubscription::Subscribe(std::initializer_list<PellMessageType> types) {
  auto* bus = MessageManager::Instance();
  if (!bus) return;
  for (PellMessageType type : types) {
    bus->AddSubcriber(type, handle_);
    if (std::find(types_.begin(), types_.end(), type) == types_.end()) types_.push_back(type);
  }
}

void MessageSubscription::Unsubscribe() {
  if (auto* bus = MessageManager::Instance())
    for (PellMessageType type : types_) bus->RemoveSubcriber(type, handle_);
  // Cleared even when the bus is gone, so Subscribed reports false afterwards.
  types_.clear();
}

}  // namespace hotel
