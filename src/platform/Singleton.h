#pragma once
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Record.h"

namespace hotel {

class Scene;

// A controller with one registered instance, reached through T::Instance().
// Registration runs once, before any other code of the component: when its scene is
// activated (in the order given by the scene's SingletonInitializer, then tree order),
// or just before Awake for one added at run time.
class SingletonBase : public Component {
 public:
  // Scene setting: keep the object alive across scene loads.
  bool keepAcrossScenes = false;

  bool registered() const { return registered_; }
  // Registers the instance; an instance arriving while another is registered turns
  // its object off and destroys it. Returns whether this one is now the instance.
  bool Register();

  // Registers every singleton of a scene that is about to be activated.
  static void RegisterScene(Scene& scene);

 protected:
  // The registration hook: runs once, when the instance registers.
  virtual void OnRegistration() {}
  void BeforeAwake() override { Register(); }
  virtual bool ClaimInstance() = 0;
  virtual void ReleaseInstance() = 0;
  virtual const char* TypeName() const = 0;
  ~SingletonBase() override = default;

 private:
  bool registered_ = false;
  bool rejected_ = false;
};

template <class T>
class Singleton : public SingletonBase {
 public:
  // The registered instance; logs an error and gives null when there is none.
  static T* Instance() {
    T* t = instance_.Get();
    if (!t) Log::Error(std::string("no instance of ") + typeid(T).name() + " is registered");
    return t;
  }
  // Without the error, for callers that handle absence.
  static T* TryInstance() { return instance_.Get(); }

 protected:
  // No destructor body: the instance reference reads null once the object is gone.
  bool ClaimInstance() override {
    T* current = instance_.Get();
    if (current && current != static_cast<T*>(this)) return false;
    instance_ = static_cast<T*>(this);
    return true;
  }
  void ReleaseInstance() override {
    if (instance_.Get() == static_cast<T*>(this)) instance_.Reset();
  }
  const char* TypeName() const override { return typeid(T).name(); }

 private:
  static inline Ref<T> instance_;
};

// The scene's initialisation component: the singletons listed here register first,
// in this order, when the scene is activated.
class SingletonInitializer : public Component {
 public:
  std::vector<Ref<SingletonBase>> singletons;
  HOTEL_FIELDS(singletons)
};

}  // namespace hotel
