#pragma once
#include <functional>
#include <string>

#include "data/Pack.h"

namespace hotel {

// The one screen that shows and grants every gift: a loot box opens, the rewards
// appear, a claim grants them. Callers only spawn it.
class RewardPanel {
 public:
  // Shows `pack`; `onClose` runs once when the panel has gone. A panel with
  // shouldClaim false never grants.
  static void Spawn(const Pack& pack, bool shouldPlayReward, std::function<void()> onClose, bool shouldClaim,
                    bool canShowAds, const std::string& adsName, int skin);
};

}  // namespace hotel
