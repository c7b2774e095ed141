#include "screens/lobby/BoxRewardPanel.h"

#include "data/DataController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"

namespace hotel {

BoxRewardPanel* BoxRewardPanel::Spawn(Template* panel, GameObject* parent, const BoxReward& reward,
                                      std::function<void()> onClose) {
  if (!panel) {
    if (onClose) onClose();
    return nullptr;
  }
  GameObject* o = panel->Instantiate(parent, {});
  auto* p = o ? o->GetComponent<BoxRewardPanel>() : nullptr;
  if (!p) {
    if (onClose) onClose();
    return nullptr;
  }
  p->Init(reward, std::move(onClose));
  return p;
}

void BoxRewardPanel::Init(const BoxReward& reward, std::function<void()> onClose) {
  reward_ = reward;
  onClose_ = std::move(onClose);
  screen_tools::SetText(title.Get(), reward.skin >= 2 ? Localization::Get("big_box", "Big Progress Box!")
                                                      : Localization::Get("progress_box", "Progress Box!"));
  if (rewardIcon) rewardIcon->sprite = reward.Icon();
  std::string amount = reward.AmountText();
  if (reward.kind == BoxReward::Kind::UnlimitedEnergy)
    amount += " " + Localization::Get("unlimited_energy", "unlimited energy");
  screen_tools::SetText(amountText.Get(), amount);
  if (boxImage) boxImage->sprite = reward.skin >= 2 ? "🎁" : "📦";
}

void BoxRewardPanel::OnClickClaim() {
  if (claimed_) return;
  claimed_ = true;
  if (auto* bar = CurrencyState::TryInstance()) {
    GameObject* from = rewardIcon ? &rewardIcon->gameObject() : &gameObject();
    auto* data = DataController::TryInstance();
    switch (reward_.kind) {
      case BoxReward::Kind::Coins:
        bar->IncreaseCoinEffect(from, reward_.amount, data ? std::max(0, data->Coin() - reward_.amount) : 0);
        break;
      case BoxReward::Kind::Gems:
        bar->IncreaseGemEffect(from, reward_.amount, data ? std::max(0, data->Gem() - reward_.amount) : 0);
        break;
      case BoxReward::Kind::UnlimitedEnergy: bar->UnlimitedHeart(from); break;
      case BoxReward::Kind::Boost: break;
    }
  }
  Ref<GameObject> self = &gameObject();
  StartRoutine(AfterRealtime(RealSeconds(kCloseSeconds), [self] {
    if (self) Destroy(self.Get());
  }));
}

void BoxRewardPanel::OnDestroy() {
  if (auto close = std::move(onClose_)) close();
  onClose_ = nullptr;
}

}  // namespace hotel
