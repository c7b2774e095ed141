/*
 * Turns reward tables written as JSON into bundles the game can grant, with lists compiled in here
 * as the last resort. Text comes from the remote value, then the bundled resource, and each step
 * down is taken only when the one before cannot be used. The two kinds of table are held to
 * different standards: reward bundles are corrected where possible and the corrections reported,
 * while a progress box table with one bad entry is refused whole. Reasons travel in an optional
 * `problem` string, which the loaders write to the log. The built-in tables are made on first use
 * and handed out by reference.
 */
#include "data/Pack.h"

#include <algorithm>

#include "data/BoostData.h"
#include "data/TableSource.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"

namespace hotel {
namespace {

// An id outside the enum passes through the switch to false, so a new BoostType is dropped from
// every table until it is listed here.
bool IsBoostKind(std::int32_t id) {
  switch (static_cast<BoostType>(id)) {
    case BoostType::MoveSpeed:
    case BoostType::WorkSpeed:
    case BoostType::DoubleCoin:
    case BoostType::Magic:
    case BoostType::Candy:
      return true;
  }
  return false;
}

// Appends, so one string can gather several corrections, as in "gem below 0; coin above 10000000".
// The caller clears it beforehand.
void Note(std::string* problem, const std::string& what) {
  if (!problem) return;
  if (!problem->empty()) *problem += "; ";
  *problem += what;
}

// Both bounds are allowed values: a gem count of 100000 passes unremarked, 100001 becomes 100000
// with a note, and -5 becomes 0 with a note.
std::int32_t Clamp(std::int32_t value, std::int32_t max, const char* name, std::string* problem) {
  if (value < 0) {
    Note(problem, std::string(name) + " below 0");
    return 0;
  }
  if (value > max) {
    Note(problem, std::string(name) + " above " + std::to_string(max));
    return max;
  }
  return value;
}

// `unlimited` is in seconds. The built-in lists do not go through CleanPack, so items and amounts
// must be given here in matching pairs and within the limits.
Pack Make(const char* id, int gem, int coin, int unlimited, std::vector<std::int32_t> items = {},
          std::vector<std::int32_t> amounts = {}) {
  Pack p;
  p.id = id;
  p.gem = gem;
  p.coin = coin;
  p.unlimitedHeartTime = unlimited;
  p.items = std::move(items);
  p.amounts = std::move(amounts);
  return p;
}

constexpr std::int32_t kMove = static_cast<std::int32_t>(BoostType::MoveSpeed);
constexpr std::int32_t kWork = static_cast<std::int32_t>(BoostType::WorkSpeed);
constexpr std::int32_t kDouble = static_cast<std::int32_t>(BoostType::DoubleCoin);

}  // namespace

// Only `amounts` is looked at, not `items`: a boost listed without an amount grants nothing.
bool Pack::IsEmpty() const {
  if (gem > 0 || coin > 0 || unlimitedHeartTime > 0) return false;
  return std::none_of(amounts.begin(), amounts.end(), [](std::int32_t a) { return a > 0; });
}

Pack CleanPack(Pack pack, std::string* problem) {
  // Cleared first, since an empty string on return is how the caller knows that nothing was
  // changed.
  if (problem) problem->clear();
  pack.gem = Clamp(pack.gem, Pack::kMaxGem, "gem", problem);
  pack.coin = Clamp(pack.coin, Pack::kMaxCoin, "coin", problem);
  pack.unlimitedHeartTime = Clamp(pack.unlimitedHeartTime, Pack::kMaxUnlimitedHeartTime, "unlimitedHeartTime", problem);
  if (pack.items.size() != pack.amounts.size()) Note(problem, "items and amounts differ in length");
  std::vector<std::int32_t> items, amounts;
  // Entries past the shorter list have no partner and are dropped: three items with two amounts
  // leave two pairs.
  const std::size_t n = std::min(pack.items.size(), pack.amounts.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsBoostKind(pack.items[i])) {
      Note(problem, "unknown boost " + std::to_string(pack.items[i]));
      continue;
    }
    const std::int32_t amount = Clamp(pack.amounts[i], Pack::kMaxBoostAmount, "boost amount", problem);
    // An amount of 0 is dropped without a note of its own; a negative one was already noted by
    // Clamp.
    if (amount == 0) continue;
    items.push_back(pack.items[i]);
    amounts.push_back(amount);
  }
  pack.items = std::move(items);
  pack.amounts = std::move(amounts);
  return pack;
}

namespace reward_tables {

// A refusal returns `fallback` whole, never a mix of table and fallback bundles. With a positive
// `count` an accepted list is never empty, so Load passes an empty fallback and takes an empty
// result to mean refusal.
std::vector<Pack> Parse(std::string_view text, int count, const std::vector<Pack>& fallback, std::string* problem) {
  std::string error;
  Packs parsed;
  if (!FromJson(text, parsed, &error)) {
    if (problem) *problem = "unreadable: " + error;
    return fallback;
  }
  // Checked before the loop, which indexes up to count - 1.
  if (static_cast<int>(parsed.packs.size()) < count) {
    if (problem) *problem = std::to_string(parsed.packs.size()) + " bundles, " + std::to_string(count) + " needed";
    return fallback;
  }
  std::vector<Pack> out;
  std::string notes;
  for (int i = 0; i < count; ++i) {
    std::string why;
    out.push_back(CleanPack(parsed.packs[static_cast<std::size_t>(i)], &why));
    // Corrections do not refuse the table; they are gathered per bundle, as in "bundle 2: gem
    // below 0, bundle 5: coin below 0".
    if (!why.empty()) notes += (notes.empty() ? "" : ", ") + ("bundle " + std::to_string(i) + ": " + why);
    // A bundle the player would get nothing from is a broken table, not a gift.
    if (out.back().IsEmpty()) {
      if (problem) *problem = "bundle " + std::to_string(i) + " grants nothing";
      return fallback;
    }
    // Ids name the ladder's claim stamps: two rungs of one id would be one rung.
    const std::string& id = out.back().id;
    // The search stops before the last element, because that is the bundle just added and it would
    // match itself.
    if (id.empty() || std::count_if(out.begin(), out.end() - 1, [&](const Pack& p) { return p.id == id; }) > 0) {
      if (problem) *problem = "bundle " + std::to_string(i) + (id.empty() ? " has no id" : " repeats the id " + id);
      return fallback;
    }
  }
  if (problem) *problem = notes;
  return out;
}

// Load returns this list without checking its length, so it must keep kDailyCount entries. The
// last plain number is seconds: 1800 is half an hour.
const std::vector<Pack>& BuiltInDaily() {
  static const std::vector<Pack> packs{
      Make("daily_reward_1", 0, 200, 0),
      Make("daily_reward_2", 5, 0, 0),
      Make("daily_reward_3", 0, 300, 0, {kMove}, {1}),
      Make("daily_reward_4", 10, 0, 0),
      Make("daily_reward_5", 0, 0, 1800),
      Make("daily_reward_6", 0, 500, 0, {kWork, kDouble}, {1, 1}),
      Make("daily_reward_7", 20, 1000, 3600, {kMove, kWork}, {1, 1}),
  };
  return packs;
}

const std::vector<Pack>& BuiltInAd() {
  static const std::vector<Pack> packs = [] {
    std::vector<Pack> v;
    // The three arrays are columns read by the same index and need kAdCount entries each. Indexes
    // 7, 11 and 16 are 0 in all three, so the boosts set in the loop are all those bundles give.
    const int gems[] = {2, 2, 3, 0, 3, 0, 4, 0, 5, 0, 5, 0, 6, 0, 8, 0, 0, 10, 0, 15};
    const int coins[] = {0, 0, 0, 200, 0, 0, 0, 0, 0, 400, 0, 0, 0, 600, 0, 0, 0, 0, 1000, 0};
    const int energy[] = {0, 0, 0, 0, 0, 900, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1800, 0, 0, 0, 0};
    for (int i = 0; i < kAdCount; ++i) {
      const std::string id = "free_gem_" + std::to_string(i + 1);
      Pack p = Make("", gems[i], coins[i], energy[i]);
      p.id = id;
      if (i == 7) p.items = {kMove}, p.amounts = {1};
      if (i == 11) p.items = {kWork}, p.amounts = {1};
      if (i == 16) p.items = {kDouble}, p.amounts = {1};
      v.push_back(std::move(p));
    }
    return v;
  }();
  return packs;
}

std::vector<Pack> Load(const std::string& resourceName) {
  // Any name other than kDailyRewards is treated as the ad list.
  const bool daily = resourceName == kDailyRewards;
  const std::vector<Pack>& fallback = daily ? BuiltInDaily() : BuiltInAd();
  const int count = daily ? kDailyCount : kAdCount;
  auto source = TableSource::Read(resourceName, resourceName);
  if (!source) {
    Log::Warning("reward table '" + resourceName + "' is missing; using the built-in one");
    return fallback;
  }
  std::string problem;
  std::vector<Pack> packs = Parse(source->text, count, {}, &problem);
  // Only a remote text has a second source to try. If the bundled text cannot be read either,
  // `problem` still holds the reason the remote one was refused.
  if (packs.empty() && source->remote) {
    Log::Warning("remote reward table '" + resourceName + "' unusable (" + problem + "); using the bundled one");
    if (auto text = TableSource::ReadResource(resourceName)) packs = Parse(*text, count, {}, &problem);
  }
  if (packs.empty()) {
    Log::Warning("reward table '" + resourceName + "' unusable (" + problem + "); using the built-in one");
    return fallback;
  }
  // Reached with an accepted table, so what is left in `problem` is the list of corrections.
  if (!problem.empty()) Log::Warning("reward table '" + resourceName + "' corrected: " + problem);
  return packs;
}

std::optional<ProgressBoxTable> ParseProgressBox(std::string_view text, std::string* problem) {
  auto fail = [&](const std::string& why) -> std::optional<ProgressBoxTable> {
    if (problem) *problem = why;
    return std::nullopt;
  };
  std::string error;
  ProgressBoxTable table;
  if (!FromJson(text, table, &error)) return fail("unreadable: " + error);
  if (table.tiers.empty()) return fail("no tiers");
  for (std::size_t t = 0; t < table.tiers.size(); ++t) {
    const BoxTier& tier = table.tiers[t];
    const std::string at = "tier " + std::to_string(t) + ": ";
    if (tier.every < 1) return fail(at + "every below 1");
    if (tier.skin != 1 && tier.skin != 2) return fail(at + "skin " + std::to_string(tier.skin));
    // The last chance must end at 99 so that every roll from 0 to 99 lands in one.
    if (tier.chances.empty() || tier.chances.back().upTo != 99) return fail(at + "rolls do not reach 99");
    // Starting at -1 lets the first chance end at 0. Rising limits of 29, 59, 89 and 99 split the
    // rolls into 0-29, 30-59, 60-89 and 90-99.
    std::int32_t last = -1;
    for (const BoxChance& c : tier.chances) {
      if (c.upTo <= last || c.upTo > 99) return fail(at + "rolls do not rise");
      last = c.upTo;
      // The limit depends on the kind, and -1 marks a kind that is not known.
      const std::int32_t limit = c.kind == "energy"  ? Pack::kMaxUnlimitedHeartTime
                                 : c.kind == "coin"  ? Pack::kMaxCoin
                                 : c.kind == "gem"   ? Pack::kMaxGem
                                 : c.kind == "boost" ? 1
                                                     : -1;
      if (limit < 0) return fail(at + "unknown kind '" + c.kind + "'");
      if (c.min < 0 || c.max < c.min || c.max > limit) return fail(at + c.kind + " amounts out of range");
      // With the limit of 1 checked above, a minimum of 1 forces the maximum to 1 too.
      if (c.kind == "boost" && c.min != 1) return fail(at + "a boost gives 1");
    }
  }
  // The largest `every` comes first, so the first tier that divides the level count is the one
  // that wins: at 10 levels both 10 and 5 divide it. Sorting after the checks keeps the tier
  // numbers in messages those of the table as written.
  std::stable_sort(table.tiers.begin(), table.tiers.end(),
                   [](const BoxTier& a, const BoxTier& b) { return a.every > b.every; });
  return table;
}

const ProgressBoxTable& BuiltInProgressBox() {
  static const ProgressBoxTable table = [] {
    ProgressBoxTable t;
    // Chances of 30, 30, 30 and 10 in 100. This table is not sorted afterwards, so the larger
    // `every` has to be added first.
    t.tiers.push_back(
        {10, 2, {{29, "energy", 900, 900}, {59, "coin", 1000, 1199}, {89, "gem", 10, 11}, {99, "boost", 1, 1}}});
    // Chances of 33, 34 and 33 in 100.
    t.tiers.push_back({5, 1, {{32, "energy", 600, 600}, {66, "coin", 300, 499}, {99, "gem", 4, 5}}});
    return t;
  }();
  return table;
}

ProgressBoxTable LoadProgressBox() {
  auto source = TableSource::Read(kProgressBox, kProgressBox);
  // The reason logged when there is no source at all; a failed parse overwrites it.
  std::string problem = "missing";
  std::optional<ProgressBoxTable> table;
  if (source) table = ParseProgressBox(source->text, &problem);
  if (!table && source && source->remote) {
    Log::Warning("remote table '" + std::string(kProgressBox) + "' unusable (" + problem + "); using the bundled one");
    if (auto text = TableSource::ReadResource(kProgressBox)) table = ParseProgressBox(*text, &problem);
  }
  if (table) return *table;
  // Without an engine (tools, unit tests) the built-in table is the table.
  if (Engine::HasCurrent())
    Log::Warning("table '" + std::string(kProgressBox) + "' unusable (" + problem + "); using the built-in one");
  return BuiltInProgressBox();
}

}  // namespace reward_tables
}  // namespace hotel
