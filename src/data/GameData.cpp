#include "data/GameData.h"

#include <algorithm>

namespace hotel {
namespace {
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

}  // namespace hotel
