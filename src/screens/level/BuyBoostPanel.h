#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/BoostData.h"
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Template.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hotel {

// Sells one boost for gems (one, or the larger bundle) or for a rewarded video. Opened
// from a template over the screen that asked for it, and removed when closed.
class BuyBoostPanel : public Component {
 public:
  std::string adsName = "freeBoost";
  std::vector<int> prices{30, 80};  // one boost, the bundle
  std::vector<std::string> icons;   // by boost index (value / 1000000 - 1)
  Ref<Text> title;
  Ref<Text> description;
  Ref<Image> icon;
  AudioClip openClip;
  Ref<Button> adsBtn;
  Ref<Button> gemBtn;
  Ref<Template> rewardPanel;
  Ref<Animator> animator;  // unset: the one on this object
  BoostType boostType = BoostType::MoveSpeed;

  HOTEL_FIELDS(adsName, prices, icons, title, description, icon, openClip, adsBtn, gemBtn, rewardPanel, animator,
               boostType)

  // Runs once when the panel closes.
  std::function<void()> onClose;

  // A new panel from `panel` over the canvas of `from`, set up for `type`; null
  // without a template.
  static BuyBoostPanel* Open(Template* panel, GameObject& from, BoostType type, std::function<void()> onCloseCallback);

  void Init(BoostType type, std::function<void()> onCloseCallback);
  // Gems for `amount` boosts: the single price for 1, the bundle price otherwise.
  int Price(int amount) const;
  void OnClickBuyBoost(int amount);
  void ClickAd();
  void OnClickClose();
  bool IsClosing() const { return closing_; }

  void OnEnable() override;

 private:
  void Grant(int amount);
  void PlayAnimation(const std::string& state);
  bool closing_ = false;
};

}  // namespace hotel
