#pragma once
#include "ads/AdsRecords.h"
#include "platform/Singleton.h"

namespace hotel {

// Classes players by the levels they have passed; each class has its own placement
// limits and interstitial rules, from the remote "player_classify_data" (else the
// game's own copy of it).
class PlayerClassifyController : public Singleton<PlayerClassifyController> {
 public:
  HOTEL_FIELDS(keepAcrossScenes)

  PlayerClassifyData playerClassifyData;

  void LoadData();
  // Reads `json`; false (and the built-in rules kept) when it cannot be used.
  bool LoadFrom(const std::string& json);
  int GetPlayerClassifyLevel() const;
  static int ClassFor(const PlayerClassifyData& data, int passedLevels);
  AdsSettings GetAdsSettings() const;
  AdsFullCondition GetAdsFullCondition() const;
};

}  // namespace hotel
