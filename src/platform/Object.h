#pragma once
#include <memory>
#include <string>
#include <type_traits>

namespace hotel {

class Object;

// Shared between an engine object and every weak reference to it; the object clears it
// when it is destroyed, so references read as null afterwards.
struct WeakLink {
  Object* target = nullptr;
};

// Base of everything a scene owns (objects and components) and of data assets.
// Not copyable: identity matters, references point at it.
class Object {
 public:
  Object() : link_(std::make_shared<WeakLink>(WeakLink{this})) {}
  virtual ~Object() { link_->target = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<WeakLink>& Link() const { return link_; }

 private:
  std::shared_ptr<WeakLink> link_;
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
    if (o) link_ = o->Link();
    else
      ptr_ = nullptr;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return link_ && link_->target ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() {
    link_.reset();
    ptr_ = nullptr;
  }

 private:
  std::shared_ptr<WeakLink> link_;
  T* ptr_ = nullptr;
};

}  // namespace hotel
