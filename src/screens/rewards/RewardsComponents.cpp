/*
 * Ties string names to the reward screens' types and button handlers, so that both can be found by
 * text. Component types go into the registry the caller passes in, while handlers go into the one
 * global action table under "Type.Method" keys. The keys are plain strings, so renaming a class or
 * method in C++ leaves them as they were.
 */
#include "screens/rewards/RewardsComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/ui/UiActions.h"
#include "screens/rewards/DailyRewardController.h"
#include "screens/rewards/FreeGemAdPanel.h"
#include "screens/rewards/RewardPanel.h"

namespace hotel {

void RegisterRewardsComponents(ComponentRegistry& registry) {
  registry.Register<RewardPanel>("RewardPanel");
  registry.Register<RewardElement>("RewardElement");
  registry.Register<DailyRewardController>("DailyRewardController");
  registry.Register<DailyRewardElement>("DailyRewardElement");
  registry.Register<FreeGemAdPanel>("FreeGemAdPanel");
  registry.Register<AdRewardElement>("AdRewardElement");
  registry.Register<FreeGemPack>("FreeGemPack");
  // Only types with button handlers appear from here on; the three element types register none.
  UiActions& a = UiActions::Global();
  a.RegisterMethod("RewardPanel.OnClickReceiveReward", &RewardPanel::OnClickReceiveReward);
  a.RegisterMethod("RewardPanel.OnClickWatchAd", &RewardPanel::OnClickWatchAd);
  a.RegisterMethod("DailyRewardController.OnClickClaim", &DailyRewardController::OnClickClaim);
  a.RegisterMethod("DailyRewardController.OnClickClose", &DailyRewardController::OnClickClose);
  a.RegisterMethod("FreeGemAdPanel.OnClickFreeGem", &FreeGemAdPanel::OnClickFreeGem);
  a.RegisterMethod("FreeGemAdPanel.OnClickClose", &FreeGemAdPanel::OnClickClose);
  a.RegisterMethod("FreeGemPack.OnClickClaim", &FreeGemPack::OnClickClaim);
}

}  // namespace hotel
