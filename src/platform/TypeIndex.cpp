/*
 * Numbers types densely and uses those numbers as table indexes, for remembered casts and for
 * lists of enabled components. ListFor fills a list by one scan; from then on Added and Removed
 * update just the lists already built. Type numbers and cast rows are static, shared by all
 * engines in the process.
 */
#include "platform/TypeIndex.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace hotel {

std::size_t NextTypeSlot() {
  static std::size_t next = 0;
  return next++;
}

std::uint32_t Component::AssignTypeKey() const {
  static std::unordered_map<std::type_index, std::uint32_t> keys;
  // The size is read before insertion, so keys run 1, 2, 3; for a type already present the offered
  // number is ignored.
  const auto [it, added] =
      keys.try_emplace(std::type_index(typeid(*this)), static_cast<std::uint32_t>(keys.size() + 1));
  typeKey_ = it->second;
  return typeKey_;
}

std::int64_t& ComponentCasts::Grow(std::uint32_t typeKey, std::size_t slot) {
  // Growing may move the rows, so a returned reference holds only until the next Grow.
  if (typeKey >= rows_.size()) rows_.resize(typeKey + 1);
  auto& row = rows_[typeKey];
  if (slot >= row.size()) row.resize(slot + 1, kUnknown);
  return row[slot];
}

ComponentIndex::List& ComponentIndex::ListFor(std::size_t slot, Cast cast, const std::vector<Component*>& enabled) {
  if (slot >= lists_.size()) lists_.resize(slot + 1);
  List& list = lists_[slot];
  // A non-null cast marks the list as built even when it is empty, which prevents a rescan.
  if (list.cast) return list;
  list.cast = cast;
  for (Component* c : enabled)
    if (c)
      if (void* t = cast(c)) list.entries.push_back({c, t});
  built_.push_back(slot);
  return list;
}

void ComponentIndex::Added(Component* c) {
  for (std::size_t slot : built_) {
    List& list = lists_[slot];
    if (void* t = list.cast(c)) {
      list.entries.push_back({c, t});
      ++list.version;
    }
  }
}

void ComponentIndex::Removed(Component* c) {
  for (std::size_t slot : built_) {
    List& list = lists_[slot];
    // Usually among the latest: search from the back.
    auto it =
        std::find_if(list.entries.rbegin(), list.entries.rend(), [c](const Entry& e) { return e.component == c; });
    if (it == list.entries.rend()) continue;
    // base() points one past the reverse iterator's element: for a match at index 3, it.base() is
    // index 4 and next(it).base() is 3.
    list.entries.erase(std::next(it).base());
    ++list.version;
  }
}

}  // namespace hotel
