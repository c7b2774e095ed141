/*
 * Shows one boost for sale and hands it over for gems or for a watched video. Open clones the
 * template and Init fills the copy; a gem purchase and a finished video then meet in Grant, which
 * adds to the stock, announces the change and closes the panel. The closing_ flag ties the
 * handlers together: it is set once, and purchases, video rewards and repeated closes that come
 * after it do nothing. Delays run on real time because the level underneath may be frozen.
 */
#include "screens/level/BuyBoostPanel.h"

#include "data/BoostDataController.h"
#include "data/DataController.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Time.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/level/PauseState.h"
#include "screens/level/ScreenServices.h"
#include "screens/level/ScreenTools.h"

namespace hotel {
namespace {

constexpr double kCloseSeconds = 0.25;  // real time
constexpr double kRewardDelay = 0.1;    // real time: the panel may sit over a frozen level

// The result serves as localization key, as fallback text and as the source in the gem analytics.
// A value outside the listed cases falls through the switch and becomes its decimal number, so the
// string is never empty.
std::string BoostName(BoostType type) {
  switch (type) {
    case BoostType::MoveSpeed:
      return "MoveSpeed";
    case BoostType::WorkSpeed:
      return "WorkSpeed";
    case BoostType::DoubleCoin:
      return "DoubleCoin";
    case BoostType::Magic:
      return "Magic";
    case BoostType::Candy:
      return "Candy";
  }
  return std::to_string(static_cast<int>(type));
}

// Used once the video button is hidden, so the gem button does not stay off to one side. A null
// button or one without a RectTransform is skipped.
void CentreHorizontally(Button* button) {
  if (auto* rect = button ? button->gameObject().GetComponent<RectTransform>() : nullptr) rect->anchoredPosition.x = 0;
}

}  // namespace

BuyBoostPanel* BuyBoostPanel::Open(Template* panel, GameObject& from, BoostType type,
                                   std::function<void()> onCloseCallback) {
  if (!panel) return nullptr;
  GameObject* copy = panel->Instantiate(screen_tools::OverlayRoot(from), {});
  auto* buy = copy ? copy->GetComponent<BuyBoostPanel>() : nullptr;
  if (!buy) return nullptr;
  buy->Init(type, std::move(onCloseCallback));
  return buy;
}

// The currency view shown here is put back by OnClickClose. Video availability is read once per
// enabling, so a video that becomes ready later does not bring the button back while the panel
// stays open.
void BuyBoostPanel::OnEnable() {
  ScreenServices::ShowCurrencyView("GemState");
  if (Button* ads = adsBtn.Get()) {
    const bool offered = ScreenServices::VideoReady(adsName);
    if (offered) Analytics::LogEvent("ad_offer", {{"placement", adsName}});
    screen_tools::SetActive(&ads->gameObject(), offered);
    if (!offered) CentreHorizontally(gemBtn.Get());
  }
}

void BuyBoostPanel::Init(BoostType type, std::function<void()> onCloseCallback) {
  boostType = type;
  const int value = static_cast<int>(type);
  std::string name = BoostName(type);
  // A non-empty name from the boost table replaces the built-in one. It is then both the key and
  // the fallback for the title, and the fallback for the description.
  if (auto* table = BoostDataController::TryInstance())
    if (const BoostData* data = table->GetBoostData(type); data && !data->name.empty()) name = data->name;
  screen_tools::SetText(title.Get(), Localization::Get(name, name));
  screen_tools::SetText(description.Get(), Localization::Get("boost_" + std::to_string(value), name));
  // Integer division turns the boost value into a list position: 3000000 / 1000000 - 1 gives 2.
  screen_tools::SetSprite(icon.Get(), icons, value / 1000000 - 1);
  PlayAnimation("Appear");
  AudioOut::Play(openClip);
  onClose = std::move(onCloseCallback);
  Analytics::LogEvent("buy_booster_open", {{std::to_string(value), "1"}});
}

// Any amount other than 1 costs the one bundle price, not a multiple: Price(3) and Price(10) both
// read prices[1]. A list too short for the index falls back to 30 or 80.
int BuyBoostPanel::Price(int amount) const {
  const std::size_t index = amount == 1 ? 0 : 1;
  if (index < prices.size()) return prices[index];
  return amount == 1 ? 30 : 80;
}

void BuyBoostPanel::OnClickBuyBoost(int amount) {
  if (closing_ || amount <= 0) return;
  auto* data = DataController::TryInstance();
  const int price = Price(amount);
  if (!data || data->Gem() < price) return;
  // The subtraction is done in 64 bits, and the check above keeps the result from going below
  // zero: 100 gems less a bundle at 80 leaves 20.
  data->SetGem(static_cast<std::int64_t>(data->Gem()) - price);
  Analytics::LogEvent("spend_gem", {{"source", BoostName(boostType)}, {"amount", std::to_string(price)}});
  Grant(amount);
  Analytics::LogEvent("buy_booster_purchase", {{std::to_string(static_cast<int>(boostType)), std::to_string(amount)}});
}

void BuyBoostPanel::ClickAd() {
  if (closing_) return;
  if (Button* ads = adsBtn.Get()) ads->SetInteractable(false);
  // The panel can be gone before the video ends, so the callback holds a Ref and tests it instead
  // of relying on `this`.
  Ref<BuyBoostPanel> self = this;
  ScreenServices::ShowVideo(adsName, [self] {
    if (!self || self->closing_) return;
    Analytics::LogEvent("ad_viewed", {{"placement", self->adsName}});
    self->StartRoutine(AfterRealtime(RealSeconds(kRewardDelay), [self] {
      // Tested again because the panel may have been closed or destroyed during the short delay.
      if (!self || self->closing_) return;
      CentreHorizontally(self->gemBtn.Get());
      if (Button* ads = self->adsBtn.Get()) screen_tools::SetActive(&ads->gameObject(), false);
      ScreenServices::VideoCompleted(self->adsName);
      self->Grant(1);
    }));
  });
}

void BuyBoostPanel::Grant(int amount) {
  // The boost goes straight into the stock; the panel closes as the reward's would.
  if (auto* data = DataController::TryInstance()) data->AddBoost(static_cast<int>(boostType), amount);
  // Sent after the stock is raised, so that listeners reading it see the new quantity.
  screen_tools::Send(PellMessageType::OnDataChange);
  OnClickClose();
}

void BuyBoostPanel::OnClickClose() {
  if (closing_) return;
  // Set before anything else runs, so a callback that calls back into this method returns at once.
  closing_ = true;
  ScreenServices::RestoreCurrencyView();
  // The member is emptied before the call, so the callback runs at most once.
  if (auto close = std::exchange(onClose, {})) close();
  PlayAnimation("Disappear");
  Ref<BuyBoostPanel> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kCloseSeconds), [self] {
    if (!self) return;
    // The pause screen keeps the level frozen, so closing this panel over it must not restart
    // time.
    if (!PauseState::IsShown()) Time::SetTimeScale(1);
    Destroy(&self->gameObject());
  }));
}

void BuyBoostPanel::PlayAnimation(const std::string& state) {
  Animator* a = animator ? animator.Get() : gameObject().GetComponent<Animator>();
  if (!a) return;
  // Without this the animations would stand still while the time scale is 0.
  a->unscaledTime = true;
  a->Play(state);
}

}  // namespace hotel
