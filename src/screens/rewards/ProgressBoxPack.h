#pragma once
#include "data/Pack.h"
#include "screens/lobby/LevelReward.h"

namespace hotel {

// The progress box's reward as the reward panel shows it.
inline Pack ProgressBoxPack(const BoxReward& box) {
  Pack p;
  p.id = "progress_box";
  switch (box.kind) {
    case BoxReward::Kind::UnlimitedEnergy:
      p.unlimitedHeartTime = box.amount;
      break;
    case BoxReward::Kind::Coins:
      p.coin = box.amount;
      break;
    case BoxReward::Kind::Gems:
      p.gem = box.amount;
      break;
    case BoxReward::Kind::Boost:
      p.items = {box.boostId};
      p.amounts = {box.amount};
      break;
  }
  return p;
}

}  // namespace hotel
