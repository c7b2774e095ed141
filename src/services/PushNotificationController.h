#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Singleton.h"

namespace hotel {

// Notifications the game schedules on this machine, with no server. Callers reach it
// through TryInstance(): with no controller in the scene nothing is scheduled.
class PushNotificationController : public Singleton<PushNotificationController> {
 public:
  struct Pending {
    std::int32_t id = 0;
    std::string title;
    std::string body;
    DateTime deliveryTime;  // local
    std::string data;
    std::string channelId;
  };

  void SendNotification(const std::string& title, const std::string& body, DateTime deliveryTime,
                        const std::string& data, std::optional<int> badgeNumber, bool reschedule,
                        std::int32_t id, const std::string& channelId = "game_channel0",
                        const std::string& smallIcon = "icon_small", const std::string& largeIcon = "icon_big");
  void CancelNotification(std::int32_t notificationId);

  const std::vector<Pending>& PendingNotifications() const { return pending_; }

 private:
  std::vector<Pending> pending_;
};

}  // namespace hotel
