#pragma once
#include <string>
#include <vector>

#include "events/EventsController.h"
#include "events/ReputationEvent.h"
#include "platform/Analytics.h"
#include "platform/KeyValueStorage.h"
#include "screens/lobby/LobbyWorld.h"

namespace hotel::test {

// The lobby world with the timed events: records made at the fixed clock, and the
// analytics events the game logs.
class EventWorld : public LobbyWorld {
 protected:
  static constexpr int kHotel1 = 300001;

  EventWorld() {
    Analytics::SetListener([this](const std::string& e, const Analytics::Params&) { logged.push_back(e); });
  }
  ~EventWorld() override { Analytics::SetListener({}); }

  // A record of hotel 1's event opened `hoursAgo` hours before now, running 72 hours.
  static EventProgress Record(int progress, int milestone, std::vector<int> collected, double hoursAgo,
                              int id = kHotel1) {
    EventProgress e = EventProgress::Open(id, progress, 72, EventsController::Now() - hoursAgo * 3600);
    e.milestone = milestone;
    e.rewardProgress = std::move(collected);
    return e;
  }
  EventProgress* Saved(int id = kHotel1) {
    auto* events = EventsController::TryInstance();
    return events ? events->GetEventProgressById(id) : nullptr;
  }
  // Found and active in the hierarchy.
  bool Shown(const std::string& path) {
    GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  static constexpr const char* kRewardClaim = "PopupCanvas/Popups/RewardPanel/Views/Opened/Panel/ClaimButton";
  // Waits for the reward panel and claims what it shows.
  bool ClaimReward(double maxSeconds = 8) {
    if (!RunUntil([&] { return Shown(kRewardClaim); }, maxSeconds)) return false;
    return Press(kRewardClaim);
  }
  EventsController* events() { return EventsController::TryInstance(); }
  ReputationEvent* reputation() { return ReputationEvent::Find(); }
  bool Logged(const std::string& e) const { return std::find(logged.begin(), logged.end(), e) != logged.end(); }
  // The panel opens by itself once a day; this makes today's opening already done.
  void SeenToday() {
    const DateTime t = WallClock::LocalNow();
    engine->Storage().SetInt(
        ReputationEvent::LATEST_LOGIN,
        static_cast<int>(DateTime::DaysFromCivil(t.year, t.month, t.day) - DateTime::DaysFromCivil(t.year, 1, 1)) + 1);
  }
  void SendResult(PellMessageType type, int hotel, int id) {
    MessageManager::Instance()->SendMessage(Message(type, {std::any(*levels()->GetLevelData(hotel, id))}));
  }

  std::vector<std::string> logged;
};

}  // namespace hotel::test
