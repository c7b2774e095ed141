/*
 * Sells the coins missing for an upgrade in exchange for gems, then runs the upgrade callback it
 * was given. Open fills in the amounts before the display is drawn, and the purchase computes its
 * price with the same GemsFor the display uses. Both buttons share closing_, so only the first
 * accepted tap acts.
 */
#include "screens/lobby/NoCoinPanel.h"

#include <algorithm>

#include "data/DataController.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"

namespace hotel {

NoCoinPanel* NoCoinPanel::Open(Template* panel, GameObject* parent, int coinLack, int gemCost,
                               std::function<void()> upgrade) {
  GameObject* o = panel ? panel->Instantiate(parent, {}) : nullptr;
  auto* p = o ? o->GetComponent<NoCoinPanel>() : nullptr;
  if (!p) return nullptr;
  // These must be set before InitDisplay, which reads the shortage for its texts.
  p->coinLack = coinLack;
  p->gemCost = gemCost;
  p->upgrade = std::move(upgrade);
  p->InitDisplay();
  return p;
}

// Adding 99 before the division rounds up: 250 missing coins give 349 / 100 = 3 gems, and exactly
// 200 give 2.
int NoCoinPanel::GemsFor(int lack) { return lack <= 0 ? 0 : (lack + kCoinsPerGem - 1) / kCoinsPerGem; }

void NoCoinPanel::InitDisplay() {
  auto* data = DataController::TryInstance();
  screen_tools::SetText(coinNeedText.Get(), std::to_string(coinLack));
  screen_tools::SetText(coinRealText.Get(), std::to_string(data ? data->Coin() : 0));
  screen_tools::SetText(gemText.Get(), std::to_string(GemsFor(coinLack)));
  screen_tools::PlayIfPresent(gameObject(), "Appear");
  AudioOut::Play(openClip);
  Analytics::LogEvent("upgrade_not_enough_coin");
}

void NoCoinPanel::OnClickPurchase() {
  auto* data = DataController::TryInstance();
  if (closing_ || !data) return;
  // A shortage of 250 with a gem price of 5 costs 3 + 5 = 8 gems; a negative price counts as 0.
  // With too few gems the panel stays open and nothing is spent.
  const int total = GemsFor(coinLack) + std::max(0, gemCost);
  if (data->Gem() < total) return;
  closing_ = true;
  screen_tools::PlayIfPresent(gameObject(), "Disappear");
  // The whole coin balance goes, since the gems cover just the part of the price above it.
  const int coins = data->Coin();
  if (auto* bar = CurrencyState::TryInstance()) {
    bar->DecreaseCoinEffect(coins);
    bar->DecreaseGemEffect(total);
  } else {
    data->SetCoin(0);
    data->SetGem(static_cast<std::int64_t>(data->Gem()) - total);
  }
  Analytics::LogEvent("upgrade_nocoin");
  Analytics::LogEvent("spend_coin", {{"source", "upgrade_nocoin"}, {"amount", std::to_string(coins)}});
  Analytics::LogEvent("spend_gem", {{"source", "upgrade_nocoin"}, {"amount", std::to_string(total)}});
  if (auto run = upgrade) run();
  Ref<GameObject> self = &gameObject();
  StartRoutine(AfterRealtime(RealSeconds(kCloseSeconds), [self] {
    if (!self) return;
    self->SetActive(false);
    Analytics::LogEvent("upgrade_by_gem");
  }));
}

void NoCoinPanel::OnClickClose() {
  if (closing_) return;
  closing_ = true;
  screen_tools::DisappearThenDestroy(*this, kCloseSeconds);
}

}  // namespace hotel
