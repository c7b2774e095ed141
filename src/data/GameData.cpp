/*
 * Answers questions about the save held in memory and builds new event records. The lookups scan
 * the save's vectors and hand out pointers into them, so a caller with a non-const save edits it
 * in place. ImpossibleValues and MayBeAbsent both work with field paths: the first produces them
 * with list indices, the second ignores the indices it is given.
 */
#include "data/GameData.h"

#include <algorithm>

namespace hotel {
namespace {
// The return type follows the list: a const vector yields a pointer to const, which lets the const
// and non-const getters share this search.
template <class List, class Pred>
auto* FindFirst(List& list, Pred pred) {
  auto it = std::find_if(list.begin(), list.end(), pred);
  return it == list.end() ? nullptr : &*it;
}
}  // namespace

ItemState* GameData::GetItem(int id) {
  return FindFirst(items, [&](const ItemState& s) { return s.id == id; });
}
const ItemState* GameData::GetItem(int id) const {
  return FindFirst(items, [&](const ItemState& s) { return s.id == id; });
}
LevelState* GameData::GetLevel(int chapter, int id) {
  return FindFirst(levels, [&](const LevelState& s) { return s.chapterId == chapter && s.id == id; });
}
const LevelState* GameData::GetLevel(int chapter, int id) const {
  return FindFirst(levels, [&](const LevelState& s) { return s.chapterId == chapter && s.id == id; });
}
BoostState* GameData::GetBoost(int id) {
  return FindFirst(boosts, [&](const BoostState& s) { return s.id == id; });
}
const BoostState* GameData::GetBoost(int id) const {
  return FindFirst(boosts, [&](const BoostState& s) { return s.id == id; });
}
int GameData::GetTotalLevel() const {
  return static_cast<int>(std::count_if(levels.begin(), levels.end(), [](const LevelState& s) { return s.level > 0; }));
}

// The lifetime is stored in seconds: 24 hours become 86400, negative hours become 0, and anything
// above 596523 hours is held there, giving 2147482800, just under the int limit. Fields not set
// here keep their defaults.
EventProgress EventProgress::Open(std::int32_t eventId, std::int32_t startProgress, std::int32_t lifeTimeHours,
                                  double spawn) {
  EventProgress e;
  e.id = eventId;
  e.progress = startProgress;
  // Hours from a table are clamped so the seconds fit.
  e.lifeTime = std::clamp(lifeTimeHours, 0, INT32_MAX / 3600) * 3600;
  e.firstSpawn = spawn;
  return e;
}

std::vector<std::string> GameData::ImpossibleValues() const {
  std::vector<std::string> out;
  // Records the path only when the test fails, so an empty result means every test passed. A NaN
  // time stamp is reported too, since NaN >= 0 is false.
  auto check = [&](bool ok, const std::string& path) {
    if (!ok) out.push_back(path);
  };
  check(heart >= 0, "heart");
  check(unlimitedHeartDuration >= 0, "unlimitedHeartDuration");
  check(coin >= 0, "coin");
  check(gem >= 0, "gem");
  check(lostCount >= 0, "lostCount");
  check(heartTimeStamp >= 0, "heartTimeStamp");
  check(unlimitedHeartTimeStamp >= 0, "unlimitedHeartTimeStamp");
  for (std::size_t i = 0; i < boosts.size(); ++i)
    check(boosts[i].quantity >= 0, "boosts[" + std::to_string(i) + "].quantity");
  // Generic because the four lists hold different element types that share ItemState's fields.
  auto items_ = [&](const auto& list, const char* name) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string at = std::string(name) + "[" + std::to_string(i) + "]";
      check(list[i].level >= 1 && list[i].level <= 5, at + ".level");
      check(list[i].timeStamp >= 0, at + ".timeStamp");
    }
  };
  items_(items, "items");
  items_(machines, "machines");
  items_(ingredients, "ingredients");
  items_(rooms, "rooms");
  for (std::size_t i = 0; i < levels.size(); ++i)
    check(levels[i].level == 0 || levels[i].level == 1, "levels[" + std::to_string(i) + "].level");
  return out;
}

}  // namespace hotel

namespace hotel {

bool GameData::MayBeAbsent(const std::string& path) {
  // Paths without their indices ("items[].level").
  static const std::vector<std::string> addedLater = {
      // Timed events.
      "eventProgresses[].progress", "eventProgresses[].milestone",  "eventProgresses[].rewardProgress",
      "eventProgresses[].lifeTime", "eventProgresses[].firstSpawn", "eventProgresses[].isDone",
  };
  std::string plain;
  plain.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    // The inner loop stops on the closing bracket and the outer ++i steps past it, so
    // "eventProgresses[12].isDone" becomes "eventProgresses[].isDone". Without a closing bracket
    // the rest of the path is dropped.
    if (path[i] == '[') {
      plain += "[]";
      while (i < path.size() && path[i] != ']') ++i;
      continue;
    }
    plain += path[i];
  }
  return std::find(addedLater.begin(), addedLater.end(), plain) != addedLater.end();
}

}  // namespace hotel
