#include <charconv>
#include <string>

#include "screens/level/ScreenComponents.h"
#include "platform/ComponentRegistry.h"
#include "platform/ui/UiActions.h"
#include "presentation/LineSpread.h"
#include "presentation/TapRefusal.h"
#include "screens/level/BoostInGameScript.h"
#include "screens/level/BoostScript.h"
#include "screens/level/BuyBoostPanel.h"
#include "screens/level/LoseState.h"
#include "screens/level/PauseState.h"
#include "screens/level/PlayState.h"
#include "screens/level/QuitState.h"
#include "screens/level/SecondChanceState.h"
#include "screens/level/TargetState.h"
#include "screens/level/ViolatePanelState.h"
#include "screens/level/WinState.h"

namespace hotel {
namespace {

// A button's text argument as a number; `fallback` when it is not one.
int IntArgument(const std::string& argument, int fallback) {
  int value = 0;
  const char* end = argument.data() + argument.size();
  auto [ptr, ec] = std::from_chars(argument.data(), end, value);
  return ec == std::errc() && ptr == end && !argument.empty() ? value : fallback;
}

template <class T>
void Bind(UiActions& actions, const std::string& name, void (T::*method)()) {
  actions.RegisterMethod<T>(name, [method](T& t, const std::string&) { (t.*method)(); });
}

void RegisterScreenActions(UiActions& a) {
  Bind(a, "TargetState.OnClickClose", &TargetState::OnClickClose);
  Bind(a, "PlayState.OnClickPause", &PlayState::OnClickPause);
  a.RegisterMethod<PlayState>("PlayState.OnClickMagicBtn",
                              [](PlayState& s, const std::string& arg) { s.OnClickMagicBtn(IntArgument(arg, 0)); });
  a.RegisterMethod<PlayState>("PlayState.OnClickCandyBtn",
                              [](PlayState& s, const std::string& arg) { s.OnClickCandyBtn(IntArgument(arg, 0)); });

  Bind(a, "PauseState.ChangeMusic", &PauseState::ChangeMusic);
  Bind(a, "PauseState.ChangeSfx", &PauseState::ChangeSfx);
  Bind(a, "PauseState.ChangeVibration", &PauseState::ChangeVibration);
  Bind(a, "PauseState.ClickContinue", &PauseState::ClickContinue);
  Bind(a, "PauseState.ClickQuit", &PauseState::ClickQuit);
  Bind(a, "PauseState.OnClickClose", &PauseState::OnClickClose);

  Bind(a, "QuitState.ClickConfirm", &QuitState::ClickConfirm);
  Bind(a, "QuitState.ClickCancel", &QuitState::ClickCancel);

  Bind(a, "SecondChanceState.OnClickBuy", &SecondChanceState::OnClickBuy);
  Bind(a, "SecondChanceState.OnClickWatchAds", &SecondChanceState::OnClickWatchAds);
  Bind(a, "SecondChanceState.OnClickClose", &SecondChanceState::OnClickClose);

  Bind(a, "WinState.ClickContinue", &WinState::ClickContinue);
  Bind(a, "WinState.ClickAd", &WinState::ClickAd);
  a.RegisterMethod<WinState>("WinState.OnClickTutorialContinue",
                             [](WinState& s, const std::string& arg) { s.OnClickTutorialContinue(arg); });
  a.RegisterMethod<WinState>("WinState.OnClickMenuTutorialContinue",
                             [](WinState& s, const std::string& arg) { s.OnClickMenuTutorialContinue(arg); });

  Bind(a, "LoseState.ClickQuit", &LoseState::ClickQuit);
  Bind(a, "LoseState.ClickRetry", &LoseState::ClickRetry);

  Bind(a, "BoostScript.OnClick", &BoostScript::OnClick);
  Bind(a, "BoostInGameScript.OnClick", &BoostInGameScript::OnClick);
  a.RegisterMethod<BuyBoostPanel>("BuyBoostPanel.OnClickBuyBoost", [](BuyBoostPanel& p, const std::string& arg) {
    p.OnClickBuyBoost(IntArgument(arg, 1));
  });
  Bind(a, "BuyBoostPanel.ClickAd", &BuyBoostPanel::ClickAd);
  Bind(a, "BuyBoostPanel.OnClickClose", &BuyBoostPanel::OnClickClose);
}

}  // namespace

// The level's and the lobby's screens, and the methods their buttons call.
void RegisterScreenComponents(ComponentRegistry& registry) {
  registry.Register<TargetState>("TargetState");
  registry.Register<PlayState>("PlayState");
  registry.Register<PauseState>("PauseState");
  registry.Register<QuitState>("QuitState");
  registry.Register<ViolatePanelState>("ViolatePanelState");
  registry.Register<SecondChanceState>("SecondChanceState");
  registry.Register<WinState>("WinState");
  registry.Register<LoseState>("LoseState");
  registry.Register<BoostScript>("BoostScript");
  registry.Register<BoostInGameScript>("BoostInGameScript");
  registry.Register<BuyBoostPanel>("BuyBoostPanel");
  registry.Register<TapRefusal>("TapRefusal");
  registry.Register<LineSpread>("LineSpread");
  RegisterScreenActions(UiActions::Global());
}

}  // namespace hotel
