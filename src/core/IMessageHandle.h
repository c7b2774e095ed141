#pragma once
#include <memory>

#include "core/Message.h"

namespace hotel {

// A subscriber of the message bus. The bus keeps a token with each subscription that
// the subscriber clears when it dies, so a forgotten unsubscription can never be
// called into freed memory.
class IMessageHandle {
 public:
  virtual void Handle(const Message& message) = 0;

  const std::shared_ptr<bool>& AliveToken() const { return alive_; }

 protected:
  IMessageHandle() = default;
  IMessageHandle(const IMessageHandle&) : IMessageHandle() {}
  IMessageHandle& operator=(const IMessageHandle&) { return *this; }
  virtual ~IMessageHandle() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hotel
