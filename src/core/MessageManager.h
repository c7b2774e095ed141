#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/IMessageHandle.h"
#include "core/Message.h"
#include "platform/Component.h"

namespace hotel {

// The process-wide message bus. Delivery is synchronous, newest subscriber first, over
// the list as it stood when the message was sent: a subscriber added meanwhile hears the
// next message, one removed meanwhile (or dead) hears nothing more, and nobody hears one
// message twice. What each type carries is written beside PellMessageType.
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

 private:
  bool IsSubscribed(PellMessageType type, const IMessageHandle* handle) const;
  // One reusable copy per nesting depth (a handler may send), so that a steady frame
  // allocates nothing.
  std::vector<std::vector<Subscription>> snapshots_;
  std::size_t depth_ = 0;
};

}  // namespace hotel
