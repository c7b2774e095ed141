/*
 * Works out why the session stopped and shows the matching icon and text.
 */
#include "screens/level/ViolatePanelState.h"

#include "core/GameController.h"
#include "gameplay/CustomerFactory.h"
#include "platform/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/level/ScreenTools.h"

namespace hotel {

int ViolatePanelState::Reason() {
  auto* session = GameController::TryInstance();
  if (!session) return 0;
  auto* factory = CustomerFactory::TryInstance();
  // The order decides when several reasons hold: all guests done beats time out, which beats a
  // violated condition. With no session or no violation the result is 0, the same value as
  // condition id 0.
  if (factory && factory->totalCompletedCustomer >= session->TotalCustomers()) return kAllGuestsDone;
  if (session->RemainTime() <= 0) return kTimeOut;
  return session->IsConditionViolate() ? session->violatedId : 0;
}

void ViolatePanelState::OnEnter() {
  const int reason = Reason();
  screen_tools::SetSprite(violateIcon.Get(), violateSprites, reason);
  const std::string key = "violate_panel_" + std::to_string(reason);
  screen_tools::SetText(description.Get(), Localization::Get(key, key));
}

}  // namespace hotel
