#include "screens/lobby/LobbyComponents.h"

#include <charconv>
#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/ui/UiActions.h"
#include "screens/lobby/AutoChangeWorld.h"
#include "screens/lobby/BoxRewardPanel.h"
#include "screens/lobby/ComingSoonState.h"
#include "screens/lobby/CurrencyState.h"
#include "screens/lobby/LobbyEffect.h"
#include "screens/lobby/LobbyState.h"
#include "screens/lobby/NewHotelState.h"
#include "screens/lobby/NoCoinPanel.h"
#include "screens/lobby/OpenPlayPanel.h"
#include "screens/lobby/PendingFeatureState.h"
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

void RegisterLobbyActions(UiActions& a) {
  Bind(a, "LobbyState.OnClickUpgrade", &LobbyState::OnClickUpgrade);
  Bind(a, "LobbyState.OnClickSetting", &LobbyState::OnClickSetting);
  Bind(a, "LobbyState.OnClickChangeWorld", &LobbyState::OnClickChangeWorld);
  Bind(a, "LobbyState.OnClickFreeGem", &LobbyState::OnClickFreeGem);
  Bind(a, "LobbyState.OnClickEvents", &LobbyState::OnClickEvents);
  Bind(a, "LobbyState.OnClickRewards", &LobbyState::OnClickRewards);
  a.RegisterMethod<LobbyState>("LobbyState.ChangeWorldWithDelay", [](LobbyState& s, const std::string& arg) {
    s.ChangeWorldWithDelay(IntArgument(arg, LobbyState::worldIndex));
  });
  Bind(a, "OpenPlayPanel.OnClickPlay", &OpenPlayPanel::OnClickPlay);
  Bind(a, "CurrencyState.OnClickBuyEnergy", &CurrencyState::OnClickBuyEnergy);

  Bind(a, "PlayPanelState.OnClickPlay", &PlayPanelState::OnClickPlay);
  Bind(a, "PlayPanelState.OnClickUpgrade", &PlayPanelState::OnClickUpgrade);
  Bind(a, "PlayPanelState.OnClickClose", &PlayPanelState::OnClickClose);
  Bind(a, "PlayPanelState.OnClickObjective", &PlayPanelState::OnClickObjective);
  a.RegisterMethod<PlayPanelState>("PlayPanelState.OnClickCondition", [](PlayPanelState& s, const std::string& arg) {
    s.OnClickCondition(IntArgument(arg, 0));
  });

  Bind(a, "RefillEnergyState.ClickBuyGem", &RefillEnergyState::ClickBuyGem);
  Bind(a, "RefillEnergyState.ClickWatchAd", &RefillEnergyState::ClickWatchAd);
  Bind(a, "RefillEnergyState.ClickClose", &RefillEnergyState::ClickClose);

  a.RegisterMethod<SelectHotelState>("SelectHotelState.OnClickChangeWorld",
                                     [](SelectHotelState& s, const std::string& arg) {
                                       s.OnClickChangeWorld(IntArgument(arg, 0));
                                     });
  Bind(a, "SelectHotelState.OnClickClose", &SelectHotelState::OnClickClose);
  Bind(a, "NewHotelState.OnClickNext", &NewHotelState::OnClickNext);
  Bind(a, "ComingSoonState.OnClickOk", &ComingSoonState::OnClickOk);
  Bind(a, "PendingFeatureState.OnClickClose", &PendingFeatureState::OnClickClose);
  Bind(a, "BoxRewardPanel.OnClickClaim", &BoxRewardPanel::OnClickClaim);
  Bind(a, "NoCoinPanel.OnClickPurchase", &NoCoinPanel::OnClickPurchase);
  Bind(a, "NoCoinPanel.OnClickClose", &NoCoinPanel::OnClickClose);
  a.RegisterMethod<WorldMapController>("WorldMapController.OnClickLevel",
                                       [](WorldMapController& m, const std::string& arg) {
                                         m.OnClickLevel(IntArgument(arg, 0));
                                       });
}

}  // namespace

// The lobby's components and the methods its buttons call.
void RegisterLobbyComponents(ComponentRegistry& registry) {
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
  registry.Register<PendingFeatureState>("PendingFeatureState");
  registry.Register<BoxRewardPanel>("BoxRewardPanel");
  registry.Register<AutoChangeWorld>("AutoChangeWorld");
  registry.Register<NoCoinPanel>("NoCoinPanel");
  RegisterLobbyActions(UiActions::Global());
}

}  // namespace hotel
