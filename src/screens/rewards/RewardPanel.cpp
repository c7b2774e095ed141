#include "screens/rewards/RewardPanel.h"

#include "data/DataController.h"

namespace hotel {

// Until the panel's screen exists the pack is granted at once.
void RewardPanel::Spawn(const Pack& pack, bool, std::function<void()> onClose, bool shouldClaim, bool,
                        const std::string&, int) {
  if (shouldClaim) {
    if (auto* data = DataController::TryInstance()) {
      data->SetGem(static_cast<std::int64_t>(data->Gem()) + pack.gem);
      data->SetCoin(static_cast<std::int64_t>(data->Coin()) + pack.coin);
      data->SetUnlimitedHeartDuration(data->UnlimitedHeartDuration() + pack.unlimitedHeartTime);
      for (std::size_t i = 0; i < pack.items.size() && i < pack.amounts.size(); ++i)
        if (pack.amounts[i] > 0) data->AddBoost(pack.items[i], pack.amounts[i]);
      data->SaveData();
    }
  }
  if (onClose) onClose();
}

}  // namespace hotel
