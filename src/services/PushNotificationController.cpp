#include "services/PushNotificationController.h"

#include <algorithm>

namespace hotel {

void PushNotificationController::SendNotification(const std::string& title, const std::string& body,
                                                  DateTime deliveryTime, const std::string& data,
                                                  std::optional<int>, bool, std::int32_t id,
                                                  const std::string& channelId, const std::string&,
                                                  const std::string&) {
  pending_.push_back({id, title, body, deliveryTime, data, channelId.empty() ? "game_channel0" : channelId});
}

void PushNotificationController::CancelNotification(std::int32_t notificationId) {
  std::erase_if(pending_, [&](const Pending& p) { return p.id == notificationId; });
}

}  // namespace hotel
