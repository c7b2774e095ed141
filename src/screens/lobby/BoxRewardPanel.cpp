/*
 * Show stores the reward and the callback and switches the machine, OnEnter fills the widgets from
 * them, and a claim starts the icon flight and a delayed exit, after which OnExit runs the
 * callback. The push that OnEnter makes on the currency bar is undone by the claim.
 */
#include "screens/lobby/BoxRewardPanel.h"

#include <algorithm>

#include "data/DataController.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/ui/ScreenStateMachine.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"

namespace hotel {

bool BoxRewardPanel::Show(ScreenStateMachine* machine, const BoxReward& reward, std::function<void()> onClose) {
  auto* panel = machine ? dynamic_cast<BoxRewardPanel*>(machine->GetState(kStateName)) : nullptr;
  if (!panel) {
    if (onClose) onClose();
    return false;
  }
  // Both are stored before ChangeState because OnEnter reads reward_ to fill the panel.
  panel->reward_ = reward;
  panel->onClose_ = std::move(onClose);
  machine->ChangeState(kStateName);
  return true;
}

void BoxRewardPanel::OnEnter() {
  claimed_ = false;
  screen_tools::SetText(title.Get(), reward_.skin >= 2 ? Localization::Get("big_box", "Big Progress Box!")
                                                       : Localization::Get("progress_box", "Progress Box!"));
  if (rewardIcon) rewardIcon->sprite = reward_.Icon();
  std::string amount = reward_.AmountText();
  if (reward_.kind == BoxReward::Kind::UnlimitedEnergy)
    amount += " " + Localization::Get("unlimited_energy", "unlimited energy");
  screen_tools::SetText(amountText.Get(), amount);
  if (boxImage) boxImage->sprite = reward_.skin >= 2 ? "🎁" : "📦";
  // The bar stays, so that the claimed reward is seen arriving in it.
  if (auto* bar = CurrencyState::TryInstance()) bar->ChangeState("CoinGemEnergyState", true);
}

void BoxRewardPanel::OnExit() {
  if (auto close = std::move(onClose_)) close();
  onClose_ = nullptr;
}

void BoxRewardPanel::OnClickClaim() {
  // One claim per opening: a second press would undo another bar state and fly the reward twice.
  if (claimed_ || IsDisappearing()) return;
  claimed_ = true;
  PlayDisappear();
  if (auto* bar = CurrencyState::TryInstance()) {
    bar->ReturnToPreviousState();
    GameObject* from = rewardIcon ? &rewardIcon->gameObject() : &gameObject();
    auto* data = DataController::TryInstance();
    switch (reward_.kind) {
      case BoxReward::Kind::Coins:
        // The save already holds the reward, so the count starts below it: with 500 coins stored
        // and 50 won, the label runs from 450 to 500.
        bar->IncreaseCoinEffect(from, reward_.amount, data ? std::max(0, data->Coin() - reward_.amount) : 0);
        break;
      case BoxReward::Kind::Gems:
        bar->IncreaseGemEffect(from, reward_.amount, data ? std::max(0, data->Gem() - reward_.amount) : 0);
        break;
      case BoxReward::Kind::UnlimitedEnergy: bar->UnlimitedHeart(from); break;
      case BoxReward::Kind::Boost: break;
    }
  }
  Ref<BoxRewardPanel> self = this;
  // The exit waits so that the disappearing animation can be seen; the panel may be gone by then,
  // hence the check on self.
  StartRoutine(AfterRealtime(RealSeconds(kCloseSeconds), [self] {
    if (self)
      if (ScreenStateMachine* m = self->Machine()) m->ExitState();
  }));
}

}  // namespace hotel
