/*
 * Binds names to the screen classes and to the button methods, so that both can be reached by
 * string. Components go into the registry passed in, while actions go into the global UiActions
 * table. Handlers without parameters are registered as plain method pointers; those that take a
 * value are wrapped in lambdas that receive the button's text argument.
 */
#include <charconv>
#include <string>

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
#include "screens/level/ScreenComponents.h"
#include "screens/level/SecondChanceState.h"
#include "screens/level/TargetState.h"
#include "screens/level/ViolatePanelState.h"
#include "screens/level/WinState.h"

namespace hotel {
namespace {

// Each name is a separate string from the method it stands for. Renaming a method in C++ leaves
// the string as it was, and changing the string breaks whatever refers to the action by its old
// name.
void RegisterScreenActions(UiActions& a) {
  a.RegisterMethod("TargetState.OnClickClose", &TargetState::OnClickClose);
  a.RegisterMethod("PlayState.OnClickPause", &PlayState::OnClickPause);
  // A lambda is needed because the button's argument is text and the method takes an int. A
  // requirement of 0 means the effect needs at least one boost in stock.
  a.RegisterMethod<PlayState>("PlayState.OnClickMagicBtn", [](PlayState& s, const std::string& arg) {
    s.OnClickMagicBtn(UiActions::IntArgument(arg, 0));
  });
  a.RegisterMethod<PlayState>("PlayState.OnClickCandyBtn", [](PlayState& s, const std::string& arg) {
    s.OnClickCandyBtn(UiActions::IntArgument(arg, 0));
  });

  // The three switches act at once and keep the pause screen open; the three handlers after them
  // leave it, each with its own treatment of the picked boosts.
  a.RegisterMethod("PauseState.ChangeMusic", &PauseState::ChangeMusic);
  a.RegisterMethod("PauseState.ChangeSfx", &PauseState::ChangeSfx);
  a.RegisterMethod("PauseState.ChangeVibration", &PauseState::ChangeVibration);
  a.RegisterMethod("PauseState.ClickContinue", &PauseState::ClickContinue);
  a.RegisterMethod("PauseState.ClickQuit", &PauseState::ClickQuit);
  a.RegisterMethod("PauseState.OnClickClose", &PauseState::OnClickClose);

  a.RegisterMethod("QuitState.ClickConfirm", &QuitState::ClickConfirm);
  a.RegisterMethod("QuitState.ClickCancel", &QuitState::ClickCancel);

  // Bound by method pointer, so these handlers get no argument from the button.
  a.RegisterMethod("SecondChanceState.OnClickBuy", &SecondChanceState::OnClickBuy);
  a.RegisterMethod("SecondChanceState.OnClickWatchAds", &SecondChanceState::OnClickWatchAds);
  a.RegisterMethod("SecondChanceState.OnClickClose", &SecondChanceState::OnClickClose);

  a.RegisterMethod("WinState.ClickContinue", &WinState::ClickContinue);
  a.RegisterMethod("WinState.ClickAd", &WinState::ClickAd);
  // The tutorial handlers take the text argument as it is, without converting it to a number.
  a.RegisterMethod<WinState>("WinState.OnClickTutorialContinue",
                             [](WinState& s, const std::string& arg) { s.OnClickTutorialContinue(arg); });
  a.RegisterMethod<WinState>("WinState.OnClickMenuTutorialContinue",
                             [](WinState& s, const std::string& arg) { s.OnClickMenuTutorialContinue(arg); });

  // Two separate actions that share one press timer inside LoseState, so pressing one also holds
  // back the other for the interval.
  a.RegisterMethod("LoseState.ClickQuit", &LoseState::ClickQuit);
  a.RegisterMethod("LoseState.ClickRetry", &LoseState::ClickRetry);

  a.RegisterMethod("BoostScript.OnClick", &BoostScript::OnClick);
  a.RegisterMethod("BoostInGameScript.OnClick", &BoostInGameScript::OnClick);
  // The argument is the number of boosts to buy. A 1 pays the single price, larger numbers pay the
  // bundle price, and OnClickBuyBoost ignores 0 and below.
  a.RegisterMethod<BuyBoostPanel>("BuyBoostPanel.OnClickBuyBoost", [](BuyBoostPanel& p, const std::string& arg) {
    p.OnClickBuyBoost(UiActions::IntArgument(arg, 1));
  });
  a.RegisterMethod("BuyBoostPanel.ClickAd", &BuyBoostPanel::ClickAd);
  a.RegisterMethod("BuyBoostPanel.OnClickClose", &BuyBoostPanel::OnClickClose);
}

}  // namespace

// The level's and the lobby's screens, and the methods their buttons call.
void RegisterScreenComponents(ComponentRegistry& registry) {
  // A new screen needs a line here and, if its buttons call it, entries in RegisterScreenActions
  // too. ViolatePanelState, TapRefusal and LineSpread are registered as components but have no
  // actions there.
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
  // The action table is global, not tied to `registry`, so calling this function for a second
  // registry registers the same action names again.
  RegisterScreenActions(UiActions::Global());
}

}  // namespace hotel
