#pragma once
#include <functional>

#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Text.h"

namespace hotel {

// Shown when an upgrade costs more coins than the player has but the gems are there:
// the missing coins are bought with gems (one gem per 100 coins, rounded up) and the
// upgrade goes ahead. Created from a template by the upgrade screen.
class NoCoinPanel : public Component {
 public:
  static constexpr int kCoinsPerGem = 100;
  static constexpr double kCloseSeconds = 0.25;  // real time

  Ref<Text> coinNeedText, coinRealText, gemText;
  AudioClip openClip;
  int coinLack = 0;  // coins missing
  int gemCost = 0;   // the upgrade's own gem price

  HOTEL_FIELDS(coinNeedText, coinRealText, gemText, openClip, coinLack, gemCost)

  // Runs the upgrade once the purchase is paid (the upgrade screen's Upgrade).
  std::function<void()> upgrade;

  // A new panel from `panel` under `parent`; null without a template.
  static NoCoinPanel* Open(Template* panel, GameObject* parent, int coinLack, int gemCost,
                           std::function<void()> upgrade);

  // Gems that buy `coinLack` coins.
  static int GemsFor(int coinLack);
  void InitDisplay();
  void OnClickPurchase();
  void OnClickClose();

 private:
  bool closing_ = false;
};

}  // namespace hotel
