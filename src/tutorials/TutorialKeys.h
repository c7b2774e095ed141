#pragma once
#include <cstdint>

namespace hotel {

class TutorialRecords;

// The numbers the save's `tutorialsData` holds, one family per kind of tutorial. The
// fixed ones keep the numbers older saves hold; the families that used to overlap
// (an upgrade's item id + level gave 1303+3 == 1304+2) now live in bands of their own.
namespace tutorial_keys {

inline constexpr std::int32_t kSecondChance = 7;  // the free first second chance
inline constexpr std::int32_t kReputationNotice = 300001;
inline constexpr std::int32_t kReputationTutorial = 300002;
// Gameplay tutorial events (assets/tutorials/events.json) take ids in [800000, 900000).
inline constexpr std::int32_t kEventFirst = 800000;
inline constexpr std::int32_t kEventLast = 899999;
// + item id * 10 + level (0..9): the upgrade screen's own key (upgrade_rules::TutorialKey).
inline constexpr std::int32_t kUpgradeBase = 900000;
inline constexpr std::int32_t kMachineIntroBase = 200000000;  // + item id

// A hotel map's tutorial: the hotel id, as stored from the start.
constexpr std::int32_t HotelMap(int worldId) { return worldId; }
// A boost picker's tutorial: the boost's numeric value (1000000 ...), as stored.
constexpr std::int32_t Boost(std::int32_t boostValue) { return boostValue; }
// The upgrade tutorial of item `itemId` to `level`: distinct for every item and level
// below 10; the same number the upgrade screen stores.
constexpr std::int32_t Upgrade(int itemId, int level) {
  return kUpgradeBase + itemId * 10 + (level < 0 ? 0 : (level > 9 ? 9 : level));
}
// What older saves stored for it: item id + level, which two upgrades can share.
constexpr std::int32_t LegacyUpgrade(int itemId, int level) { return itemId + level; }
// The card shown the first time a machine with this item id appears.
constexpr std::int32_t MachineIntro(int itemId) { return kMachineIntroBase + itemId; }
constexpr bool IsEventId(std::int32_t id) { return id >= kEventFirst && id <= kEventLast; }

// Seen when the save holds the distinct key, or the old sum that no other upgrade of
// any hotel's recommendations shares (a shared sum cannot tell which one was shown, so
// it is shown again rather than skipped).
bool HasUpgradeTutorial(const TutorialRecords& records, int itemId, int level);
// Stores the distinct key (once).
void MarkUpgradeTutorial(TutorialRecords& records, int itemId, int level);

}  // namespace tutorial_keys
}  // namespace hotel
