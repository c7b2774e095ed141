/*
 * Registers the account and notification components by name, binds the panel's buttons and the
 * overlay tap to their handlers, and supplies the pop-up for a link reward. The bindings only take
 * effect later, when a button is pressed or the reward hook is called.
 */
#include "screens/account/AccountComponents.h"

#include "data/Pack.h"
#include "platform/ComponentRegistry.h"
#include "platform/ui/UiActions.h"
#include "screens/account/SaveProgressPanel.h"
#include "screens/rewards/RewardPanel.h"
#include "services/AccountTransactionController.h"
#include "services/PushNotificationController.h"

namespace hotel {

void RegisterAccountComponents(ComponentRegistry& registry) {
  registry.Register<AccountTransactionController>("AccountTransactionController");
  registry.Register<PushNotificationController>("PushNotificationController");
  registry.Register<SaveProgressPanel>("SaveProgressPanel");

  auto& a = UiActions::Global();
  a.RegisterMethod("SaveProgressPanel.OnClickSignIn", &SaveProgressPanel::OnClickSignIn);
  a.RegisterMethod("SaveProgressPanel.OnClickSignOut", &SaveProgressPanel::OnClickSignOut);
  a.RegisterMethod("SaveProgressPanel.OnClickClose", &SaveProgressPanel::OnClickClose);
  // The overlay lives in the scene; its controller is kept across scenes.
  a.Register("AccountTransactionController.OnTapOverlay", [](GameObject&, const std::string&) {
    // Looked up at each tap, so a tap while no controller exists does nothing.
    if (auto* c = AccountTransactionController::TryInstance()) c->OnTapOverlay();
  });

  // Wraps the gem count in a pack for the reward panel: a call with 50 spawns a panel for a
  // "login_reward" pack of 50 gems.
  AccountTransactionController::ShowLinkReward() = [](int gems) {
    Pack pack;
    pack.id = "login_reward";
    pack.gem = gems;
    RewardPanel::Spawn(pack, true, nullptr, true, false, "", 0);
  };
}

}  // namespace hotel
