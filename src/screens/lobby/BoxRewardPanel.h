#pragma once
#include <functional>

#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"
#include "screens/lobby/LevelReward.h"

namespace hotel {

class ScreenStateMachine;

// Opens the progress box the player has earned and shows what was in it: a screen of
// the lobby's overlay machine. The content is already in the save when it opens (it
// was paid with the level); claiming flies it into the currency bar and closes.
class BoxRewardPanel : public ScreenState {
 public:
  static constexpr double kCloseSeconds = 0.25;  // real time
  static constexpr const char* kStateName = "BoxRewardState";

  Ref<Text> title;
  Ref<Image> boxImage;
  Ref<Image> rewardIcon;
  Ref<Text> amountText;

  HOTEL_FIELDS_WITH_BASE(ScreenState, title, boxImage, rewardIcon, amountText)

  // Shows the panel of `machine` for `reward`; `onClose` runs once when it has closed
  // (at once when the machine has no such panel).
  static bool Show(ScreenStateMachine* machine, const BoxReward& reward, std::function<void()> onClose);

  void OnClickClaim();
  const BoxReward& Reward() const { return reward_; }

  void OnEnter() override;
  void OnExit() override;

 private:
  BoxReward reward_;
  std::function<void()> onClose_;
  bool claimed_ = false;
};

}  // namespace hotel
