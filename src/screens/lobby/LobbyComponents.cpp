/*
 * Ties text names to the lobby's C++ classes and click handlers, so that data can refer to both by
 * string. RegisterLobbyComponents enters the component types in the registry it is given, then
 * calls RegisterLobbyActions to enter the click methods in the shared UiActions table. Handlers
 * without a parameter are passed as member pointers; those that need a number are wrapped in a
 * lambda that reads it from the button's text argument.
 */
#include "screens/lobby/LobbyComponents.h"

#include <charconv>
#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/ui/UiActions.h"
#include "screens/lobby/AutoChangeWorld.h"
#include "screens/lobby/ComingSoonState.h"
#include "screens/lobby/CurrencyState.h"
#include "screens/lobby/LobbyEffect.h"
#include "screens/lobby/LobbyState.h"
#include "screens/lobby/NewHotelState.h"
#include "screens/lobby/NoCoinPanel.h"
#include "screens/lobby/OpenPlayPanel.h"
#include "screens/lobby/PlayPanelState.h"
#include "screens/lobby/PopupHolder.h"
#include "screens/lobby/QueuePopup.h"
#include "screens/lobby/QueuePopupController.h"
#include "screens/lobby/RefillEnergyState.h"
#include "screens/lobby/SelectHotelElement.h"
#include "screens/lobby/SelectHotelState.h"
#include "screens/lobby/WorldMapController.h"

namespace hotel {
namespace {

// The strings are keys of their own: renaming a C++ method does not change its key, and changing a
// key breaks whatever still refers to the old text. The part before the dot repeats the component
// name registered below.
void RegisterLobbyActions(UiActions& a) {
  a.RegisterMethod("LobbyState.OnClickUpgrade", &LobbyState::OnClickUpgrade);
  a.RegisterMethod("LobbyState.OnClickSetting", &LobbyState::OnClickSetting);
  a.RegisterMethod("LobbyState.OnClickChangeWorld", &LobbyState::OnClickChangeWorld);
  a.RegisterMethod("LobbyState.OnClickFreeGem", &LobbyState::OnClickFreeGem);
  a.RegisterMethod("LobbyState.OnClickEvents", &LobbyState::OnClickEvents);
  a.RegisterMethod("LobbyState.OnClickRewards", &LobbyState::OnClickRewards);
  // worldIndex is read inside the lambda, so the value passed to IntArgument is the one at the
  // time of the click, not the one at registration.
  a.RegisterMethod<LobbyState>("LobbyState.ChangeWorldWithDelay", [](LobbyState& s, const std::string& arg) {
    s.ChangeWorldWithDelay(UiActions::IntArgument(arg, LobbyState::worldIndex));
  });
  a.RegisterMethod("OpenPlayPanel.OnClickPlay", &OpenPlayPanel::OnClickPlay);
  a.RegisterMethod("CurrencyState.OnClickBuyEnergy", &CurrencyState::OnClickBuyEnergy);

  a.RegisterMethod("PlayPanelState.OnClickPlay", &PlayPanelState::OnClickPlay);
  a.RegisterMethod("PlayPanelState.OnClickUpgrade", &PlayPanelState::OnClickUpgrade);
  a.RegisterMethod("PlayPanelState.OnClickClose", &PlayPanelState::OnClickClose);
  a.RegisterMethod("PlayPanelState.OnClickObjective", &PlayPanelState::OnClickObjective);
  // The component type is spelled out because the lambda, unlike a member pointer, is the place
  // where the text argument becomes an int.
  a.RegisterMethod<PlayPanelState>("PlayPanelState.OnClickCondition", [](PlayPanelState& s, const std::string& arg) {
    s.OnClickCondition(UiActions::IntArgument(arg, 0));
  });

  a.RegisterMethod("RefillEnergyState.ClickBuyGem", &RefillEnergyState::ClickBuyGem);
  a.RegisterMethod("RefillEnergyState.ClickWatchAd", &RefillEnergyState::ClickWatchAd);
  a.RegisterMethod("RefillEnergyState.ClickClose", &RefillEnergyState::ClickClose);

  // This is the hotel list's own handler; LobbyState.ChangeWorldWithDelay above is a separate
  // action that goes straight to the lobby's fog transition.
  a.RegisterMethod<SelectHotelState>(
      "SelectHotelState.OnClickChangeWorld",
      [](SelectHotelState& s, const std::string& arg) { s.OnClickChangeWorld(UiActions::IntArgument(arg, 0)); });
  a.RegisterMethod("SelectHotelState.OnClickClose", &SelectHotelState::OnClickClose);
  a.RegisterMethod("NewHotelState.OnClickNext", &NewHotelState::OnClickNext);
  a.RegisterMethod("ComingSoonState.OnClickOk", &ComingSoonState::OnClickOk);
  a.RegisterMethod("NoCoinPanel.OnClickPurchase", &NoCoinPanel::OnClickPurchase);
  a.RegisterMethod("NoCoinPanel.OnClickClose", &NoCoinPanel::OnClickClose);
  // The level number travels as the action's argument, so one handler can serve many level
  // buttons.
  a.RegisterMethod<WorldMapController>(
      "WorldMapController.OnClickLevel",
      [](WorldMapController& m, const std::string& arg) { m.OnClickLevel(UiActions::IntArgument(arg, 0)); });
}

}  // namespace

// The lobby's components and the methods its buttons call.
void RegisterLobbyComponents(ComponentRegistry& registry) {
  // The string, not the C++ type name, is the key. LobbyState passes strings of the same spelling,
  // such as "PlayPanelState" and "NewHotelState", to its sub state machine.
  registry.Register<CurrencyState>("CurrencyState");
  registry.Register<RefillEnergyState>("RefillEnergyState");
  registry.Register<PlayPanelState>("PlayPanelState");
  registry.Register<OpenPlayPanel>("OpenPlayPanel");
  registry.Register<LobbyState>("LobbyState");
  registry.Register<LobbyEffect>("LobbyEffect");
  registry.Register<QueuePopupController>("QueuePopupController");
  registry.Register<QueuePopup>("QueuePopup");
  registry.Register<PopupHolder>("PopupHolder");
  registry.Register<WorldMapController>("WorldMapController");
  registry.Register<SelectHotelState>("SelectHotelState");
  registry.Register<SelectHotelElement>("SelectHotelElement");
  registry.Register<NewHotelState>("NewHotelState");
  registry.Register<ComingSoonState>("ComingSoonState");
  registry.Register<AutoChangeWorld>("AutoChangeWorld");
  registry.Register<NoCoinPanel>("NoCoinPanel");
  // The actions go to the global table and not to `registry`, so calling this for a second
  // registry enters the same action names again.
  RegisterLobbyActions(UiActions::Global());
}

}  // namespace hotel
