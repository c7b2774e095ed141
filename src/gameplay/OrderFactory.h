#pragma once
#include <vector>

#include "core/IMessageHandle.h"
#include "data/LevelData.h"
#include "platform/Singleton.h"

namespace hotel {

// Hands out the rooms' orders from the level's groups, one shared sequence, with a
// pause after each group.
class OrderFactory : public Singleton<OrderFactory>, public IMessageHandle {
 public:
  std::vector<OrderData> orders;
  float orderInterval = 0;
  float timeStamp = 0;
  int orderIndex = -1;
  int orderCount = 0;

  bool CanGetOrder() const;
  // The next order id; -1 when the level has none.
  int GetOrderData();

  void Handle(const Message& message) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hotel
