#pragma once
#include <functional>

#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/lobby/LevelReward.h"

namespace hotel {

// Opens the progress box the player has earned and shows what was in it. The content
// is already in the save when the panel opens (it was paid with the level); claiming
// flies it into the currency bar and closes the panel.
class BoxRewardPanel : public Component {
 public:
  static constexpr double kCloseSeconds = 0.25;  // real time

  Ref<Text> title;
  Ref<Image> boxImage;
  Ref<Image> rewardIcon;
  Ref<Text> amountText;
  Ref<GameObject> claimButton;

  HOTEL_FIELDS(title, boxImage, rewardIcon, amountText, claimButton)

  // A new panel from `panel` under `parent` for `reward`; `onClose` runs once when it
  // closes. Null without a template.
  static BoxRewardPanel* Spawn(Template* panel, GameObject* parent, const BoxReward& reward,
                               std::function<void()> onClose);

  void Init(const BoxReward& reward, std::function<void()> onClose);
  void OnClickClaim();
  const BoxReward& Reward() const { return reward_; }

  void OnDestroy() override;

 private:
  BoxReward reward_;
  std::function<void()> onClose_;
  bool claimed_ = false;
};

}  // namespace hotel
