#include "platform/ui/UiActions.h"

#include <charconv>

namespace hotel {

UiActions& UiActions::Global() {
  static UiActions instance;
  return instance;
}

bool UiActions::Invoke(const UiAction& action, GameObject& self) const {
  if (action.method.empty()) return false;
  auto it = handlers_.find(action.method);
  if (it == handlers_.end()) {
    Log::Warning("UI action " + action.method + " is not registered");
    return false;
  }
  GameObject* target = action.target.Get();
  if (!target) target = &self;
  // The handler may destroy or rebind things; copy it before the call.
  Handler handler = it->second;
  handler(*target, action.argument);
  return true;
}

void UiActions::InvokeAll(const std::vector<UiAction>& actions, GameObject& self) const {
  // An action may destroy the element itself; stop then, and run on a copy of the list.
  const Ref<GameObject> selfRef(&self);
  const std::vector<UiAction> copy = actions;
  for (const UiAction& action : copy) {
    GameObject* s = selfRef.Get();
    if (!s) return;
    Invoke(action, *s);
  }
}

int UiActions::IntArgument(const std::string& argument, int fallback) {
  int value = 0;
  const char* end = argument.data() + argument.size();
  auto [ptr, ec] = std::from_chars(argument.data(), end, value);
  return ec == std::errc() && ptr == end && !argument.empty() ? value : fallback;
}

}  // namespace hotel
