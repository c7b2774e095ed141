#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/IMessageHandle.h"
#include "core/MessageSubscription.h"
#include "data/GameData.h"
#include "data/Pack.h"
#include "events/IEventController.h"
#include "platform/Component.h"
#include "platform/Record.h"
#include "tutorials/TutorialKeys.h"

namespace hotel {

// One row of an event's unlock table: winning up to `level` of hotel `hotelId` opens
// the event, which then runs `lifeTime` hours.
struct UnlockLevel {
  std::int32_t hotelId = 0;
  std::int32_t level = 0;
  std::int32_t lifeTime = 0;  // hours
  HOTEL_FIELDS(hotelId, level, lifeTime)
};

struct UnlockCollection {
  std::vector<UnlockLevel> unlockLevels;
  HOTEL_FIELDS(unlockLevels)
};

// What the reputation event shows. The lobby's screens fill these; the event itself
// draws nothing, so it runs the same with no screens at all.
struct ReputationViews {
  std::function<void(int eventId)> showPanel;
  std::function<void(int eventId, int milestone)> showEnd;
  std::function<void(const std::string& text, bool firstTime)> showNotice;
  std::function<void(bool firstTime)> showTutorial;
  std::function<void()> refreshLobby;
};

// The per-hotel reputation event: opened by reaching a level of its unlock table, it
// counts the hotel's wins in a row; every 5 wins earn a star (up to maxMileStone), each
// star pays a bundle collected in the event's panel. It closes once every reward is
// collected, or when its time is over and nothing earned is left to collect.
class ReputationEvent : public Component, public IEventController, public IMessageHandle {
 public:
  static constexpr int CORE_EVENT_ID = 3000;
  static constexpr int kFirstEventId = CORE_EVENT_ID * 100;  // + hotel id
  static constexpr const char* LATEST_LOGIN = "Latest_login";
  static constexpr int kWinsPerStar = 5;
  // The save's tutorial marks of the first notice and the first event tutorial.
  static constexpr int kFirstNoticeMarker = tutorial_keys::kReputationNotice;
  static constexpr int kFirstTutorialMarker = tutorial_keys::kReputationTutorial;
  static constexpr int kNoEvent = 1073741823;  // levels left when a hotel has no event
  static constexpr int kNoticeLevelsAhead = 10;

  std::string unlockLevelFile = "events/reputation_unlock_levels";
  std::string rewardFile = "events/reputation_rewards";
  int maxMileStone = 3;

  HOTEL_FIELDS(unlockLevelFile, rewardFile, maxMileStone)

  std::vector<UnlockLevel> unlockLevels;
  std::vector<Pack> rewards;  // rewards[k] pays star k + 1

  static ReputationEvent* Find();
  static ReputationViews& Views();
  static int EventIdOf(int hotel) { return kFirstEventId + hotel; }
  static bool IsReputationId(int id) { return id >= kFirstEventId && id < kFirstEventId + 100; }
  static int HotelOf(int eventId) { return eventId % 100; }
  static std::string Source(int hotel) { return "hotel" + std::to_string(hotel); }

  int MaxMilestone() const { return std::max(0, maxMileStone); }
  // Stars earned as the save holds them, clamped to 0..MaxMilestone (a damaged save may say more).
  int Stars(const EventProgress& e) const;
  // Whether star `star`'s reward has been collected.
  static bool IsCollected(const EventProgress& e, int star);
  // Distinct collected stars within 1..MaxMilestone.
  int CollectedCount(const EventProgress& e) const;
  bool AllCollected(const EventProgress& e) const;
  // The reward of star `star` (1-based), or null when the table has none.
  const Pack* RewardOf(int star) const;
  // A level's result counted on a record: a win adds to the streak and may earn a star,
  // a loss ends the streak. Stars are never taken back.
  void CountResult(EventProgress& e, bool won) const;

  // Reads the two tables; a table that is missing or does not parse leaves its list empty.
  void LoadTables();

  void InitEvent() override;
  void SilentSpawnNotification() override;
  void SilentSpawn(int eventId) override;
  void GameplaySpawn(int) override {}
  void Handle(const Message& message) override;

  void OnClickOpenMainButton();
  void OnClickOpenNotiButton();
  int LevelUntilUnlockEvent() const;
  void EndEvent(int eventId);
  // After star `star`'s reward was claimed: recorded once, saved; closes the event when
  // every reward is in. False when it was already recorded.
  bool MarkCollected(int eventId, int star);
  // The notice text for the shown hotel's first unlock entry, or empty without one.
  std::string NoticeText(const UnlockLevel& entry) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  const UnlockLevel* FirstEntryOf(int hotel) const;
  static int DayOfYear();
  MessageSubscription messages_{this};
};

}  // namespace hotel
