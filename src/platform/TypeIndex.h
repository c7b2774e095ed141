#pragma once
#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/Component.h"

namespace hotel {

// A small dense number per C++ type, handed out on first use; tables indexed by it
// replace searches that cast every entry.
std::size_t NextTypeSlot();
template <class T>
std::size_t TypeSlot() {
  static const std::size_t slot = NextTypeSlot();
  return slot;
}

// Casts of components by their own type, each pair of types worked out once with
// dynamic_cast (which walks the class tree comparing type names every time): for a given
// most derived type, the queried type sits at a fixed offset or not at all.
class ComponentCasts {
 public:
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
      return c;
    } else {
      std::int64_t& known = Entry(c->TypeKey(), TypeSlot<T>());
      if (known == kNone) return nullptr;
      if (known != kUnknown) return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(c) + known);
      T* t = dynamic_cast<T*>(c);
      known = t ? static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(t) - reinterpret_cast<std::uintptr_t>(c))
                : kNone;
      return t;
    }
  }

 private:
  static constexpr std::int64_t kUnknown = INT64_MIN, kNone = INT64_MIN + 1;
  static std::int64_t& Entry(std::uint32_t typeKey, std::size_t slot) {
    if (typeKey < rows_.size() && slot < rows_[typeKey].size()) return rows_[typeKey][slot];
    return Grow(typeKey, slot);
  }
  static std::int64_t& Grow(std::uint32_t typeKey, std::size_t slot);
  static inline std::vector<std::vector<std::int64_t>> rows_;  // by type key, then by slot
};

// The components of each queried type (and of types derived from it) whose OnEnable has
// run, in the order they were enabled. A type's list is built by one scan the first
// time it is asked for and kept current from then on as components are enabled,
// disabled and destroyed; types nobody asks for cost nothing.
class ComponentIndex {
 public:
  struct Entry {
    Component* component;
    void* typed;  // the same object as the queried type (interfaces sit at an offset)
  };

  // A list's entries as T*, valid until the next enable, disable or destruction.
  template <class T>
  class Range {
   public:
    struct iterator {
      const Entry* at;
      T* operator*() const { return static_cast<T*>(at->typed); }
      iterator& operator++() {
        ++at;
        return *this;
      }
      bool operator!=(const iterator& o) const { return at != o.at; }
      bool operator==(const iterator& o) const { return at == o.at; }
    };
    explicit Range(const std::vector<Entry>& entries) : entries_(&entries) {}
    iterator begin() const { return {entries_->data()}; }
    iterator end() const { return {entries_->data() + entries_->size()}; }
    std::size_t size() const { return entries_->size(); }
    bool empty() const { return entries_->empty(); }
    T* operator[](std::size_t i) const { return static_cast<T*>((*entries_)[i].typed); }

   private:
    const std::vector<Entry>* entries_;
  };

  template <class T>
  Range<T> All(const std::vector<Component*>& enabled) {
    return Range<T>(ListFor(TypeSlot<T>(), &CastTo<T>, enabled).entries);
  }
  // Changes whenever a component of T joins or leaves the list.
  template <class T>
  std::uint64_t Version(const std::vector<Component*>& enabled) {
    return ListFor(TypeSlot<T>(), &CastTo<T>, enabled).version;
  }

  void Added(Component* c);
  void Removed(Component* c);
  std::size_t TypeCount() const { return built_.size(); }

 private:
  using Cast = void* (*)(Component*);
  struct List {
    Cast cast = nullptr;
    std::vector<Entry> entries;
    std::uint64_t version = 0;
  };
  template <class T>
  static void* CastTo(Component* c) {
    return ComponentCasts::As<T>(c);
  }
  List& ListFor(std::size_t slot, Cast cast, const std::vector<Component*>& enabled);

  std::vector<List> lists_;         // by type slot; cast null while nobody asked for that type
  std::vector<std::size_t> built_;  // slots of the lists kept current
};

}  // namespace hotel
