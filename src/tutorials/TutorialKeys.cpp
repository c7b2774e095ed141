#include "tutorials/TutorialKeys.h"

#include "data/HotelDataController.h"
#include "data/TutorialRecords.h"

namespace hotel::tutorial_keys {
namespace {

// Some other upgrade of the tables stores the same old sum.
bool LegacySumShared(int itemId, int level) {
  auto* hotels = HotelDataController::TryInstance();
  if (!hotels) return true;  // nothing to tell them apart by: do not trust the sum
  const int sum = LegacyUpgrade(itemId, level);
  for (const HotelData& hotel : hotels->hotelsData)
    for (const auto& r : HotelDataController::ParseRecommends(hotel.upgradeRecommends))
      if (LegacyUpgrade(r.itemId, r.itemLevel) == sum && (r.itemId != itemId || r.itemLevel != level)) return true;
  return false;
}

}  // namespace

bool HasUpgradeTutorial(const TutorialRecords& records, int itemId, int level) {
  if (records.HasTutorial(Upgrade(itemId, level))) return true;
  return records.HasTutorial(LegacyUpgrade(itemId, level)) && !LegacySumShared(itemId, level);
}

void MarkUpgradeTutorial(TutorialRecords& records, int itemId, int level) {
  const int key = Upgrade(itemId, level);
  if (!records.HasTutorial(key)) records.AddTutorialAndSave(key);
}

}  // namespace hotel::tutorial_keys
