#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/IMessageHandle.h"
#include "platform/DateTime.h"
#include "platform/Routine.h"
#include "platform/Singleton.h"

namespace hotel {

// Notifications the game schedules on this machine, with no server. Callers reach it
// through TryInstance(): with no controller in the scene nothing is scheduled.
//
// Desktop form: the schedule is kept in the data folder; one that comes due while the
// game runs is shown at once, one that came due while it was closed at the next start,
// each once. The window build shows them on the desktop (notify-send); the simulator
// and tests only record them.
class PushNotificationController : public Singleton<PushNotificationController>, public IMessageHandle {
 public:
  struct Pending {
    std::int32_t id = 0;
    std::string title;
    std::string body;
    DateTime deliveryTime;  // local
    std::string data;
    std::string channelId;
    int badgeNumber = 0;
  };
  struct Channel {
    std::string id, name, description;
  };

  static constexpr const char* kScheduleFile = "notifications.json";
  static constexpr double kOpenedReportDelay = 1;  // real time
  static constexpr int ENERGY_ID = 1;
  static constexpr int UPGRADE_ID = 2;

  void SendNotification(const std::string& title, const std::string& body, DateTime deliveryTime,
                        const std::string& data, std::optional<int> badgeNumber, bool reschedule, std::int32_t id,
                        const std::string& channelId = "game_channel0", const std::string& smallIcon = "icon_small",
                        const std::string& largeIcon = "icon_big");
  void CancelNotification(std::int32_t notificationId);

  const std::vector<Pending>& PendingNotifications() const { return pending_; }

  // Ids 3 to 7: the three daily reminders and the two over the next days.
  void InitLocalPush();
  // Id 1 at the moment the hearts are full again; cancelled when they are full or unlimited.
  void ScheduleFullEnergy();
  // Id 2 when the upgrade of `itemName` ends, `seconds` from now.
  void ScheduleUpgradeDone(const std::string& itemName, double seconds);

  // The channels, in registration order.
  static const std::vector<Channel>& Channels();
  // The data text of a notification id ("" for none of the game's).
  static std::string DataOf(std::int32_t id);

  // The window build shows notifications on the desktop.
  static void UseDesktop(bool use);
  // `hotel --from-notification ID`: the notification that opened the game.
  static void SetOpenedFrom(std::int32_t id);
  static std::optional<std::int32_t> OpenedFrom();

  // What was shown this run (newest last).
  const std::vector<Pending>& Shown() const { return shown_; }
  // Shows what is due now; runs every second by itself.
  void ShowDue();
  std::filesystem::path SchedulePath() const;

  void Handle(const Message& message) override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  void OnRegistration() override;

 private:
  void Load();
  void Write() const;
  void Show(const Pending& p);
  static Routine ReportOpened();

  std::vector<Pending> pending_;
  std::vector<Pending> shown_;
  double nextCheck_ = 0;
};

}  // namespace hotel
