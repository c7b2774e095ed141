/*
 * Walks parsed configuration tables field by field and collects an issue where a value lies
 * outside its allowed range; the tables are taken as const, so nothing is corrected. Each Check
 * overload fills a local Checker and hands back its list, empty when nothing was found. The list
 * helpers extend the field path as they go down, so an entry ends up named like
 * rooms[0].upgradePrices[2]. Report is a separate step that turns such a list into log lines.
 */
#include "data/TableRanges.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/Log.h"

namespace hotel {
namespace {

constexpr std::size_t kMaxReported = 30;

// Default stream formatting keeps six significant digits: 86400 stays 86400 and 0.5 stays 0.5,
// while 2147483647 becomes 2.14748e+09 in a range text.
std::string Text(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

class Checker {
 public:
  std::vector<TableIssue> issues;

  void Int(const std::string& field, long long v, long long lo, long long hi, bool fatal = false) {
    if (v < lo || v > hi) issues.push_back({field, std::to_string(v), Range(Text(lo), Text(hi)), fatal});
  }
  void Seconds(const std::string& field, double v, double lo, bool fatal = false) {
    // NaN compares false with both bounds and would slip through, so finiteness is tested first.
    // Unlike in PositiveSeconds, a value equal to the lower bound passes, which is how a delay of
    // 0 is accepted.
    if (!std::isfinite(v) || v < lo || v > TableRanges::kMaxSeconds)
      issues.push_back({field, Text(v), Range(Text(lo), Text(TableRanges::kMaxSeconds)), fatal});
  }
  // Above zero: a work time of 0 never finishes a piece of work in the game's clocks.
  void PositiveSeconds(const std::string& field, double v) {
    if (!std::isfinite(v) || v <= 0 || v > TableRanges::kMaxSeconds)
      issues.push_back({field, Text(v), "above 0, at most " + Text(TableRanges::kMaxSeconds), false});
  }
  template <class T>
  bool Count(const std::string& field, const std::vector<T>& list) {
    // The length is judged before Each looks at the entries: 10000 entries pass, 10001 give a
    // single fatal issue.
    if (list.size() <= TableRanges::kMaxEntries) return true;
    issues.push_back(
        {field, std::to_string(list.size()) + " entries", "at most " + std::to_string(TableRanges::kMaxEntries), true});
    return false;
  }
  template <class T, class F>
  void Each(const std::string& field, const std::vector<T>& list, F f) {
    // An overlong list is not walked, which bounds both the time spent and the number of issues.
    // Otherwise f gets the indexed path and the entry, so nested calls can build on that path.
    if (!Count(field, list)) return;
    for (std::size_t i = 0; i < list.size(); ++i) f(field + "[" + std::to_string(i) + "]", list[i]);
  }

 private:
  static std::string Range(const std::string& lo, const std::string& hi) { return lo + " to " + hi; }
};

// The largest 32-bit int. An int checked against it cannot exceed the upper bound, so in effect
// those checks catch values below the lower one.
constexpr long long kMaxInt = 2147483647;

void CheckItem(Checker& c, const std::string& at, const ItemData& item) {
  c.Int(at + ".id", item.id, 1, kMaxInt, true);
  c.Int(at + ".level", item.level, 1, 5);
  c.Int(at + ".unlock", item.unlock, 1, 10000);
  c.Each(at + ".upgradePrices", item.upgradePrices, [&](const std::string& f, int v) { c.Int(f, v, 0, kMaxInt); });
  c.Each(at + ".upgradeGem", item.upgradeGem, [&](const std::string& f, int v) { c.Int(f, v, 0, kMaxInt); });
  // An empty list passes Each without an issue, so the length needs its own check. A length of 0
  // or 6 is reported without being fatal, and the entries are still checked below.
  c.Int(at + ".upgradeDuration (length)", static_cast<long long>(item.upgradeDuration.size()), 1, 5);
  c.Each(at + ".upgradeDuration", item.upgradeDuration, [&](const std::string& f, int v) { c.Int(f, v, 0, 525600); });
}

}  // namespace

std::vector<TableIssue> TableRanges::Check(const HotelData& hotel) {
  Checker c;
  c.Int("id", hotel.id, 1, 1000, true);
  c.Int("requirement", hotel.requirement, 0, 10000);
  c.Each("rooms", hotel.rooms, [&](const std::string& at, const RoomData& r) {
    CheckItem(c, at, r);
    c.Each(at + ".checkInRewards", r.checkInRewards, [&](const std::string& f, int v) { c.Int(f, v, 0, kMaxInt); });
    c.Each(at + ".checkoutReward", r.checkoutReward, [&](const std::string& f, int v) { c.Int(f, v, 0, kMaxInt); });
    c.Each(at + ".ordersWaitTime", r.ordersWaitTime, [&](const std::string& f, int v) { c.Int(f, v, 1, 86400); });
  });
  c.Each("ingredients", hotel.ingredients, [&](const std::string& at, const IngredientData& i) {
    CheckItem(c, at, i);
    c.Each(at + ".golds", i.golds, [&](const std::string& f, int v) { c.Int(f, v, 0, kMaxInt); });
  });
  c.Each("machines", hotel.machines, [&](const std::string& at, const MachineData& m) {
    CheckItem(c, at, m);
    c.Each(at + ".workTimes", m.workTimes, [&](const std::string& f, float v) { c.PositiveSeconds(f, v); });
    c.Each(at + ".count", m.count, [&](const std::string& f, int v) {
      // A first entry of -2 marks a machine whose upgrade adds patience.
      if (!(v == -2 && f == at + ".count[0]")) c.Int(f, v, 0, 1000);
    });
    c.Each(at + ".activeTimes", m.activeTimes, [&](const std::string& f, float v) { c.Seconds(f, v, 0); });
  });
  // The list is a member of a local object, which a plain return would copy; the move hands its
  // storage over.
  return std::move(c.issues);
}

std::vector<TableIssue> TableRanges::Check(const LevelData& level, const std::unordered_set<int>* roomIds) {
  Checker c;
  c.Int("chapter", level.chapter, 1, 1000, true);
  c.Int("id", level.id, 1, 10000, true);
  c.Int("difficulty", level.difficulty, 0, 100);
  c.Int("limitTime", level.limitTime, 1, static_cast<long long>(kMaxSeconds));
  c.Int("objectiveId", level.objectiveId, 0, 3, true);
  c.Int("objective", level.objective, 0, kMaxInt);
  c.Int("maxQueueCount", level.maxQueueCount, 1, 100);
  c.Each("conditions", level.conditions, [&](const std::string& f, int v) { c.Int(f, v, 0, 2); });
  c.Each("customers", level.customers, [&](const std::string& at, const CustomerData& g) {
    c.Seconds(at + ".appearDelay", g.appearDelay, 0);
    if (roomIds && !roomIds->count(g.roomId))
      c.issues.push_back({at + ".roomId", std::to_string(g.roomId), "a room of the hotel tables", false});
    c.Int(at + ".preOrder", g.preOrder, 0, 100);
    c.Int(at + ".totalOrder", g.totalOrder, 0, 100);
    c.Int(at + ".preCheckOut", g.preCheckOut, 0, 100);
    c.Int(at + ".postOrder", g.postOrder, 0, 100);
  });
  c.Seconds("orderInterval", level.orderInterval, 0);
  c.Each("orders", level.orders, [&](const std::string& at, const OrderData& o) {
    c.Count(at + ".orderIds", o.orderIds);
    for (std::size_t i = 0; i < o.orderIds.size() && i <= kMaxEntries; ++i)
      c.Int(at + ".orderIds[" + std::to_string(i) + "]", o.orderIds[i], 1, kMaxInt);
  });
  return std::move(c.issues);
}

std::vector<TableIssue> TableRanges::Check(const BoostWrap& boosts) {
  Checker c;
  c.Each("boosts", boosts.boosts, [&](const std::string& at, const BoostData& b) {
    const auto id = static_cast<std::int32_t>(b.id);
    // The remainder rejects values between kinds, such as 2500000; the bounds reject 0, negative
    // multiples and 6000000, which the remainder alone lets through.
    if (id % 1000000 != 0 || id < 1000000 || id > 5000000)
      c.issues.push_back({at + ".id", std::to_string(id), "a boost kind: 1000000, 2000000 ... 5000000", false});
    const auto cut = b.unlock.find('_');
    int chapter = 0, levelId = 0;
    const char* s = b.unlock.data();
    // For "3_12" cut is 1: the first parse must stop exactly at the underscore and the second at
    // the end of the text, giving 3 and 12. A missing underscore ends the test before s + cut is
    // formed. An empty, non-numeric or overflowing part leaves its number at 0, which the final
    // comparisons reject.
    const bool ok = cut != std::string::npos && std::from_chars(s, s + cut, chapter).ptr == s + cut &&
                    std::from_chars(s + cut + 1, s + b.unlock.size(), levelId).ptr == s + b.unlock.size() &&
                    chapter >= 1 && levelId >= 1;
    if (!ok) c.issues.push_back({at + ".unlock", "\"" + b.unlock + "\"", "C_L, two positive numbers", false});
  });
  return std::move(c.issues);
}

std::vector<TableIssue> TableRanges::Check(const PassHelper& helpers) {
  Checker c;
  c.Each("passHelpers", helpers.passHelpers, [&](const std::string& at, const HelperData& h) {
    c.Int(at + ".id", h.id, 0, 4);
    c.Int(at + ".speedMult", h.speedMult, 0, 1000);
    c.Int(at + ".maxQueue", h.maxQueue, 0, 100);
    c.Int(at + ".orderIntervalPlus", h.orderIntervalPlus, 0, static_cast<long long>(kMaxSeconds));
    // 100 or more would make work take no time or less than none.
    c.Int(at + ".workTimeMult", h.workTimeMult, 0, 99);
    c.Int(at + ".greenTimePlus", h.greenTimePlus, 0, static_cast<long long>(kMaxSeconds));
  });
  // Works from the required ids towards the list, since a gap has no entry of its own to report.
  // Duplicates count as found, and an empty list yields five fatal issues.
  for (int lost = 0; lost <= 4; ++lost) {
    bool found = false;
    for (const auto& h : helpers.passHelpers) found |= h.id == lost;
    // Every user reads the entry of the current loss count without a fallback.
    if (!found)
      c.issues.push_back(
          {"passHelpers", "no entry with id " + std::to_string(lost), "one entry for each of 0 to 4", true});
  }
  return std::move(c.issues);
}

bool TableRanges::Report(const std::string& file, const std::vector<TableIssue>& issues) {
  bool fatal = false;
  for (std::size_t i = 0; i < issues.size(); ++i) {
    const auto& issue = issues[i];
    fatal |= issue.fatal;
    // With 35 issues, indexes 0 to 29 get a line each and index 30 is replaced by a closing count
    // of 5.
    if (i == kMaxReported) {
      Log::Warning("table '" + file + "': " + std::to_string(issues.size() - kMaxReported) +
                   " more values out of range");
      break;
    }
    const std::string line =
        "table '" + file + "': " + issue.field + " = " + issue.value + " is out of range (" + issue.expected + ")";
    if (issue.fatal) Log::Error(line + "; the game cannot run with it");
    else
      Log::Warning(line);
  }
  return !fatal;
}

}  // namespace hotel
