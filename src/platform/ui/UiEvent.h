#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/Object.h"

namespace hotel {

// A list of listeners that a UI element calls (a button's click, a toggle's change).
// A listener added with an owner is dropped once that owner is destroyed, so a
// listener never runs on behalf of a dead component. Listeners added or removed while
// the event runs take effect from its next run.
template <class... Args>
class UiEvent {
 public:
  using Fn = std::function<void(Args...)>;

  void Add(Fn fn) {
    if (fn) entries_.push_back({std::move(fn), {}, false});
  }
  void Add(Object* owner, Fn fn) {
    if (fn) entries_.push_back({std::move(fn), Ref<Object>(owner), owner != nullptr});
  }
  // Drops every listener added with `owner`.
  void RemoveOwner(const Object* owner) {
    std::erase_if(entries_, [&](const Entry& e) { return e.bound && e.owner.Get() == owner; });
  }
  void Clear() { entries_.clear(); }
  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  void Invoke(Args... args) {
    std::erase_if(entries_, [](const Entry& e) { return e.bound && !e.owner; });
    const auto snapshot = entries_;
    for (const Entry& e : snapshot)
      if (!e.bound || e.owner) e.fn(args...);
  }

 private:
  struct Entry {
    Fn fn;
    Ref<Object> owner;
    bool bound;
  };
  std::vector<Entry> entries_;
};

}  // namespace hotel
