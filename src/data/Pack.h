#pragma once
#include <cstdint>
#include <optional>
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

// One outcome of the progress box: a roll r (0 to 99) up to `upTo` gives `kind`
// ("energy" seconds, "coin", "gem" or "boost") in an amount from `min` to `max`.
struct BoxChance {
  std::int32_t upTo = 99;
  std::string kind = "coin";
  std::int32_t min = 0;
  std::int32_t max = 0;
  HOTEL_FIELDS(upTo, kind, min, max)
};

// The box given at every multiple of `every` passed levels (the largest such tier wins).
struct BoxTier {
  std::int32_t every = 5;
  std::int32_t skin = 1;
  std::vector<BoxChance> chances;  // by rising upTo, the last 99
  HOTEL_FIELDS(every, skin, chances)
};

// The JSON form of the text resource "progress_box".
struct ProgressBoxTable {
  std::vector<BoxTier> tiers;
  HOTEL_FIELDS(tiers)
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
inline constexpr const char* kProgressBox = "progress_box";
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

// The progress box table of `text`, tiers from the largest `every` down; nullopt, with
// `problem`, when it does not read or a tier or chance is out of shape (an `every`
// below 1, a skin other than 1 or 2, rolls not rising to 99, an unknown kind, amounts
// below 0, above the bundle limits or the wrong way round, a boost of another amount than 1).
std::optional<ProgressBoxTable> ParseProgressBox(std::string_view text, std::string* problem);
const ProgressBoxTable& BuiltInProgressBox();
// As Load: the remote value, then the resource, then the built-in table, with a warning.
ProgressBoxTable LoadProgressBox();

}  // namespace reward_tables

}  // namespace hotel
