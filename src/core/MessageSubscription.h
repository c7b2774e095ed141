#pragma once
#include <initializer_list>
#include <vector>

#include "core/PellMessageType.h"

namespace hotel {

class IMessageHandle;

// A subscriber's place on the bus, kept as a member: Subscribe adds types, Unsubscribe
// leaves all of them. A holder that dies subscribed is never called again (the bus
// checks its alive token), so leaving is needed only to stop hearing while alive.
class MessageSubscription {
 public:
  explicit MessageSubscription(IMessageHandle* handle) : handle_(handle) {}
  MessageSubscription(const MessageSubscription&) = delete;
  MessageSubscription& operator=(const MessageSubscription&) = delete;

  // Joins the lists of `types` (a type already joined keeps its place).
  void Subscribe(std::initializer_list<PellMessageType> types);
  void Unsubscribe();
  bool Subscribed() const { return !types_.empty(); }

 private:
  IMessageHandle* handle_;
  std::vector<PellMessageType> types_;
};

}  // namespace hotel
