#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Record.h"
#include "platform/RefJson.h"

namespace hotel {

// A call that a scene file binds to a button: the method registered under `method`
// ("PlayState.OnClickPause"), on the object at `target` (the button's own object when
// unset or gone), with an optional text argument ("2" for OnClickCondition(2)).
struct UiAction {
  Ref<GameObject> target;
  std::string method;
  std::string argument;

  HOTEL_FIELDS(target, method, argument)
};

// The methods that scene files may bind, by name. Each game subsystem registers its own
// next to its component types.
class UiActions {
 public:
  using Handler = std::function<void(GameObject& target, const std::string& argument)>;

  static UiActions& Global();

  void Register(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }
  // A method of component type T on the target object.
  template <class T>
  void RegisterMethod(const std::string& name, std::function<void(T&, const std::string&)> call) {
    Register(name, [name, call = std::move(call)](GameObject& target, const std::string& argument) {
      if (T* t = target.GetComponent<T>()) call(*t, argument);
      else
        Log::Warning("UI action " + name + ": no such component on '" + target.name + "'");
    });
  }
  // A method of T that takes no argument.
  template <class T>
  void RegisterMethod(const std::string& name, void (T::*method)()) {
    RegisterMethod<T>(name, [method](T& t, const std::string&) { (t.*method)(); });
  }
  bool Has(const std::string& name) const { return handlers_.count(name) != 0; }

  // A button's text argument as a number; `fallback` when it is not one.
  static int IntArgument(const std::string& argument, int fallback);

  // Runs the action (for the element `self` when it names no target). False, with a
  // warning, when the method is unknown or the target is gone.
  bool Invoke(const UiAction& action, GameObject& self) const;
  void InvokeAll(const std::vector<UiAction>& actions, GameObject& self) const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace hotel
