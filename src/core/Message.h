#pragma once
#include <any>
#include <optional>
#include <utility>
#include <vector>

#include "core/PellMessageType.h"

namespace hotel {

// One piece of news on the bus: its type and, for some types, a payload whose items
// the receivers cast to the types their type promises.
struct Message {
  PellMessageType type;
  std::optional<std::vector<std::any>> data;  // absent when the message has no payload

  explicit Message(PellMessageType t) : type(t) {}
  Message(PellMessageType t, std::vector<std::any> payload) : type(t), data(std::move(payload)) {}

  // The payload item at `index` as T, or null when absent or of another type.
  template <class T>
  const T* Item(std::size_t index) const {
    if (!data || index >= data->size()) return nullptr;
    return std::any_cast<T>(&(*data)[index]);
  }
};

}  // namespace hotel
