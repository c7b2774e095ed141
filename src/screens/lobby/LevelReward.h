#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/BoostData.h"
#include "data/GameData.h"

namespace hotel {

class RandomGenerator;

// What the lobby pays for a level just won: the level's coins and one heart, and at
// every fifth passed level a progress box (the tenth levels give the larger box).
struct BoxReward {
  enum class Kind { UnlimitedEnergy = 0, Coins = 1, Gems = 2, Boost = 3 };
  Kind kind = Kind::Coins;
  int amount = 0;
  int boostId = 0;  // a BoostType value, for Kind::Boost
  int skin = 1;     // 2 for the larger box

  // The reward as a player reads it: "+350", and the icon of its kind.
  std::string AmountText() const;
  std::string Icon() const;
};

class LevelReward {
 public:
  static constexpr int kBoxEvery = 5;
  static constexpr int kBarLength = 10;  // levels per full progress bar

  // The box due at `passedLevels`, drawn with `random`; none between boxes. A boost is
  // drawn only among `unlockedBoosts` (a coin box instead when there is none).
  static std::optional<BoxReward> DrawProgressBox(int passedLevels, RandomGenerator& random,
                                                  const std::vector<BoostType>& unlockedBoosts);
  // Adds the box's content to the save record (the caller saves). Unlimited energy
  // adds to what is left of it at `now`.
  static void AddTo(GameData& data, const BoxReward& reward, double now);
  // The progress bar's place: passed levels within the current bar of ten.
  static int BarPosition(int passedLevels);
};

}  // namespace hotel
