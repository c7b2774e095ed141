#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Record.h"

namespace hotel {

// A bundle of rewards: what every gift in the game grants and the reward panel shows.
// `id` names the analytics source of its coins and gems.
struct Pack {
  std::string id;
  std::int32_t gem = 0;
  std::int32_t coin = 0;
  std::int32_t unlimitedHeartTime = 0;  // seconds
  std::vector<std::int32_t> items;      // boost kinds, parallel to amounts
  std::vector<std::int32_t> amounts;
  HOTEL_FIELDS(id, gem, coin, unlimitedHeartTime, items, amounts)

  // The most one bundle may give of each part; a table or an answer asking for more is
  // clamped, so a typo cannot flood a save.
  static constexpr std::int32_t kMaxGem = 100000;
  static constexpr std::int32_t kMaxCoin = 10000000;
  static constexpr std::int32_t kMaxUnlimitedHeartTime = 30 * 24 * 3600;
  static constexpr std::int32_t kMaxBoostAmount = 1000;

  // Nothing to grant.
  bool IsEmpty() const;
};

// The JSON form of the reward lists "daily_rewards" and "ad_rewards".
struct Packs {
  std::vector<Pack> packs;
  HOTEL_FIELDS(packs)
};

// `pack` made safe to grant: negative parts become 0, parts above the limits are clamped,
// boosts of an unknown kind or without an amount above 0 are dropped, and `items` and
// `amounts` end up the same length. `problem` (when given) says what was changed, empty
// when nothing was.
Pack CleanPack(Pack pack, std::string* problem = nullptr);

// The reward lists the game ships, by text resource name.
namespace reward_tables {

inline constexpr const char* kDailyRewards = "daily_rewards";
inline constexpr const char* kAdRewards = "ad_rewards";
inline constexpr int kDailyCount = 7;
inline constexpr int kAdCount = 20;

// The bundles of `text`, each cleaned; the bundles of `fallback` when the text does not
// read as a list of `count` bundles (extra bundles are ignored). `problem` says why.
std::vector<Pack> Parse(std::string_view text, int count, const std::vector<Pack>& fallback, std::string* problem);
// The built-in lists, used when the shipped or remote table is unusable.
const std::vector<Pack>& BuiltInDaily();
const std::vector<Pack>& BuiltInAd();
// The list of `resourceName` (its remote value first, then the text resource), read
// again on each call; a missing or bad table is logged as a warning and the built-in
// list used.
std::vector<Pack> Load(const std::string& resourceName);

}  // namespace reward_tables

}  // namespace hotel
