/*
 * Registers the upgrade screen's panel and tile types in the given registry and puts their button
 * methods into the process-wide UiActions table.
 */
#include "screens/upgrade/UpgradeComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/ui/UiActions.h"
#include "screens/upgrade/UpgradeElement.h"
#include "screens/upgrade/UpgradePanelState.h"

namespace hotel {

void RegisterUpgradeComponents(ComponentRegistry& registry) {
  registry.Register<UpgradePanelState>("UpgradePanelState");
  registry.Register<UpgradeElement>("UpgradeElement");
  UiActions& a = UiActions::Global();
  a.RegisterMethod("UpgradePanelState.OnClickUpgrade", &UpgradePanelState::OnClickUpgrade);
  a.RegisterMethod("UpgradePanelState.OnClickFinish", &UpgradePanelState::OnClickFinish);
  a.RegisterMethod("UpgradePanelState.OnClickWatchAd", &UpgradePanelState::OnClickWatchAd);
  a.RegisterMethod("UpgradePanelState.OnClickClose", &UpgradePanelState::OnClickClose);
  // The tile's action carries no item number: the method runs on one tile and passes that tile's
  // own elementID to the panel.
  a.RegisterMethod("UpgradeElement.OnClick", &UpgradeElement::OnClick);
}

}  // namespace hotel
