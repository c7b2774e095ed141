#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace hotel {

class Object;

namespace detail {
// Memory on a cache line of its own, from pools by size (sizes are rounded up to whole
// lines); what objects and other per-frame records are made in. Main thread only.
void* AllocateOnLine(std::size_t size);
void FreeOnLine(void* memory, std::size_t size);

// Every live object holds a slot in one table of numbers; destroying the object moves its
// slot's number on, so that every reference taken before reads as null. One dense table
// keeps the checks of a frame's references to a few cache lines, where a shared block per
// object cost a cache miss per reference. Main thread only, like the objects themselves.
class ObjectSlots {
 public:
  static std::uint32_t Take();
  static void Release(std::uint32_t slot);
  static std::uint32_t Number(std::uint32_t slot) { return numbers_[slot]; }

 private:
  static inline std::uint32_t* numbers_ = nullptr;  // the table's storage, moved as it grows
};
}  // namespace detail

// Base of everything a scene owns (objects and components) and of data assets.
// Not copyable: identity matters, references point at it.
class Object {
 public:
  Object() : slot_(detail::ObjectSlots::Take()) {}
  virtual ~Object() { detail::ObjectSlots::Release(slot_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects come from pools by size, each starting on a cache line, so that the fields
  // a frame reads (kept first) take one line where a loose allocation often takes two,
  // and the objects of one kind lie together.
  static void* operator new(std::size_t size) { return detail::AllocateOnLine(size); }
  static void operator delete(void* memory, std::size_t size) { detail::FreeOnLine(memory, size); }

 private:
  template <class T>
  friend class Ref;
  friend class Engine;  // keeps per-component bookkeeping by slot
  std::uint32_t slot_;
};

// A weak reference to an engine object: reads as null once the target is destroyed.
// This is what anything outside the owning scene keeps across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // T may be an interface that a component implements.
  Ref(T* target) : ptr_(target) {
    if (!target) return;
    const Object* o = nullptr;
    if constexpr (std::is_base_of_v<Object, T>) o = target;
    else
      o = dynamic_cast<const Object*>(target);
    if (o) {
      slot_ = o->slot_;
      number_ = detail::ObjectSlots::Number(slot_);
    } else {
      ptr_ = nullptr;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return ptr_ && detail::ObjectSlots::Number(slot_) == number_ ? ptr_ : nullptr; }
  // Starts loading the target's first cache line, for a walk over many references to
  // overlap their misses. Only a hint: a reference to a freed object is fine.
  void Prefetch() const { __builtin_prefetch(ptr_); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { ptr_ = nullptr; }

 private:
  T* ptr_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t number_ = 0;
};

}  // namespace hotel
