#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/IMessageHandle.h"
#include "core/Message.h"
#include "platform/Component.h"

namespace hotel {

// The process-wide message bus. Delivery is synchronous, newest subscriber first.
class MessageManager : public Component {
 public:
  static MessageManager* instance;
  static MessageManager* Instance() { return instance; }

  struct Subscription {
    IMessageHandle* handle;
    std::shared_ptr<bool> alive;
  };
  // A type's list is created on its first subscription and never removed.
  std::map<PellMessageType, std::vector<Subscription>> subcribers;

  void AddSubcriber(PellMessageType type, IMessageHandle* handle);
  void RemoveSubcriber(PellMessageType type, IMessageHandle* handle);
  void SendMessage(const Message& message);
  // Delivered after `delay` seconds of game time, so it waits while the time scale is 0.
  void SendMessageWithDelay(Message message, float delay);

  // Sees every message before its subscribers do (the simulator's trace).
  static inline std::function<void(const Message&)> observer;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace hotel
