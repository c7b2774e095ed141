/*
 * Decides what a progress box holds and adds it to the save record. DrawProgressBox picks a tier
 * from the passed-level count, an entry from one random roll and then an amount, and returns them
 * as a plain BoxReward. AddTo applies that value to GameData later, with its sums going through
 * AddClamped, while AmountText and Icon turn the same value into what the player sees.
 */
#include "screens/lobby/LevelReward.h"

#include <algorithm>
#include <limits>

#include "data/Pack.h"
#include "platform/Random.h"
#include "screens/lobby/HeartClock.h"

namespace hotel {
namespace {

// The sum is taken in 64 bits, so 2147483600 + 100 stops at 2147483647 instead of wrapping, and a
// negative total becomes 0.
int AddClamped(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

// Whole numbers from `low` to `high`, both included.
int Between(RandomGenerator& random, int low, int high) { return random.Range(low, high + 1); }

}  // namespace

std::string BoxReward::AmountText() const {
  // Unlimited energy is held in seconds; the division drops the rest, so 1800 reads "+30 min" and
  // 90 reads "+1 min".
  if (kind == Kind::UnlimitedEnergy) return "+" + std::to_string(amount / 60) + " min";
  return "+" + std::to_string(amount);
}

std::string BoxReward::Icon() const {
  switch (kind) {
    case Kind::UnlimitedEnergy:
      return "💖";
    case Kind::Coins:
      return "🪙";
    case Kind::Gems:
      return "💎";
    case Kind::Boost:
      // A boostId that matches no case leaves both switches and gets the gift icon at the end.
      switch (static_cast<BoostType>(boostId)) {
        case BoostType::MoveSpeed:
          return "👟";
        case BoostType::WorkSpeed:
          return "⚡";
        case BoostType::DoubleCoin:
          return "💰";
        case BoostType::Magic:
          return "🎩";
        case BoostType::Candy:
          return "🍬";
      }
  }
  return "🎁";
}

std::optional<BoxReward> LevelReward::DrawProgressBox(int passedLevels, RandomGenerator& random,
                                                      const std::vector<BoostType>& unlockedBoosts) {
  if (passedLevels <= 0) return std::nullopt;
  // The table's amounts; the tiers come largest first.
  const ProgressBoxTable table = reward_tables::LoadProgressBox();
  const BoxTier* tier = nullptr;
  // The first match wins: with tiers of 10 and then 5, level 20 takes the tier of 10 and level 15
  // the tier of 5.
  for (const BoxTier& t : table.tiers)
    if (passedLevels % t.every == 0) {
      tier = &t;
      break;
    }
  if (!tier) return std::nullopt;
  const int r = random.Range(0, 100);
  // The last entry stands when the roll exceeds every upTo. The roll is 0 to 99, so a first entry
  // with upTo 49 takes 50 of the 100 values.
  const BoxChance* chance = &tier->chances.back();
  for (const BoxChance& c : tier->chances)
    if (r <= c.upTo) {
      chance = &c;
      break;
    }
  // A boost with none unlocked gives the tier's coins instead.
  if (chance->kind == "boost" && unlockedBoosts.empty()) {
    const BoxChance* coins = nullptr;
    // A coin entry replaces another kind wherever it stands; without one, the first entry that is
    // not a boost is used.
    for (const BoxChance& c : tier->chances)
      if (c.kind != "boost" && (!coins || c.kind == "coin")) coins = &c;
    if (!coins) return std::nullopt;
    chance = coins;
  }
  BoxReward box;
  box.skin = tier->skin;
  box.kind = chance->kind == "energy"  ? BoxReward::Kind::UnlimitedEnergy
             : chance->kind == "gem"   ? BoxReward::Kind::Gems
             : chance->kind == "boost" ? BoxReward::Kind::Boost
                                       : BoxReward::Kind::Coins;
  box.amount = chance->min == chance->max ? chance->min : Between(random, chance->min, chance->max);
  if (box.kind == BoxReward::Kind::Boost) {
    // The list cannot be empty here, because the fallback above has already swapped a boost for
    // another kind.
    const int pick = random.Range(0, static_cast<int>(unlockedBoosts.size()));
    box.boostId = static_cast<int>(unlockedBoosts[static_cast<std::size_t>(pick)]);
  }
  return box;
}

void LevelReward::AddTo(GameData& data, const BoxReward& reward, double now) {
  switch (reward.kind) {
    case BoxReward::Kind::UnlimitedEnergy: {
      // What is left must be read before the stamp is overwritten: 600 s left plus 1800 s won
      // gives 2400 s counted from now.
      const int left = HeartClock::UnlimitedLeft(data.unlimitedHeartDuration, data.unlimitedHeartTimeStamp, now);
      data.unlimitedHeartDuration = AddClamped(left, reward.amount);
      data.unlimitedHeartTimeStamp = now;
      break;
    }
    case BoxReward::Kind::Coins:
      data.coin = AddClamped(data.coin, reward.amount);
      break;
    case BoxReward::Kind::Gems:
      data.gem = AddClamped(data.gem, reward.amount);
      break;
    case BoxReward::Kind::Boost: {
      BoostState* boost = data.GetBoost(reward.boostId);
      if (!boost) {
        data.boosts.push_back({reward.boostId, 0, true});
        // Taken after the push, since growing the vector may move its elements.
        boost = &data.boosts.back();
      }
      boost->quantity = AddClamped(boost->quantity, reward.amount);
      break;
    }
  }
}

// 13 passed levels give 3, 20 give 0, and a negative count is treated as 0.
int LevelReward::BarPosition(int passedLevels) { return std::max(0, passedLevels) % kBarLength; }

}  // namespace hotel
