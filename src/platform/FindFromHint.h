#pragma once
#include <cstddef>
#include <vector>

namespace hotel {

// The element of `list` that `match` accepts, for lists where at most one does, looked
// for beside `hint` (where the last search ended) before the whole list: a list asked
// in the same order every frame finds each entry there, so the entries before it are
// not scanned again for everyone. `hint` becomes the place found; null when none.
template <class T, class Match>
T* FindFromHint(std::vector<T>& list, std::size_t& hint, Match match) {
  const std::size_t n = list.size();
  for (const std::size_t i : {hint + 1, hint - 1, hint})
    if (i < n && match(list[i])) {
      hint = i;
      return &list[i];
    }
  for (std::size_t i = 0; i < n; ++i)
    if (match(list[i])) {
      hint = i;
      return &list[i];
    }
  return nullptr;
}

}  // namespace hotel
