/*
 * Drives the refill panel from its opening to its exit. OnEnter subscribes to OnDataChange, and
 * each such message leads through Handle to InitiatePanel, which decides which buttons can be
 * pressed, while Update keeps the countdown text current. Both ways to gain a heart, gems and
 * video, end in IncreaseHeart and then send OnDataChange so the panel redraws from the save. The
 * listener added in Awake notes the screen the panel came from, and ClickClose uses that note to
 * choose where to go back.
 */
#include "screens/lobby/RefillEnergyState.h"

#include <algorithm>
#include <cmath>

#include "core/MessageManager.h"
#include "data/DataController.h"
#include "data/Utils.h"
#include "platform/Analytics.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenStateMachine.h"
#include "screens/level/ScreenServices.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"
#include "screens/lobby/HeartClock.h"

namespace hotel {
namespace {

// Sets both whether the button reacts and how it looks: its first two children are faded to half
// alpha when it is off. The children are found by position, so reordering them in the layout would
// fade the wrong parts. A missing button, child or component is skipped.
void SetButtonLook(Button* button, bool enabled) {
  if (!button) return;
  button->SetInteractable(enabled);
  const float alpha = enabled ? 1.f : 0.5f;
  GameObject& o = button->gameObject();
  if (GameObject* label = o.GetChild(0))
    if (auto* text = label->GetComponent<Text>()) text->color.a = alpha;
  if (GameObject* icon = o.GetChild(1))
    if (auto* image = icon->GetComponent<Image>()) image->color.a = alpha;
}

// Running unlimited hearts count as full whatever the heart count is: 2 hearts with 600 left of
// the unlimited time gives true, so neither gems nor a video are spent on a heart that is not
// needed.
bool EnergyFull(const DataController& data) {
  return data.UnlimitedHeartDuration() > 0 || data.Heart() >= DataController::MAX_ENERGY;
}

}  // namespace

void RefillEnergyState::EnableButton(Button* button) { SetButtonLook(button, true); }
void RefillEnergyState::DisableButton(Button* button) { SetButtonLook(button, false); }

void RefillEnergyState::Awake() {
  // The change that opened the panel names the screen it came from.
  if (ScreenStateMachine* m = Machine())
    m->onStateChanged.Add(this, [this](const std::string& previous, const std::string& now) {
      // The machine reports changes between other screens too, so only the change into this state
      // is kept. OnEnter clears openedFrom_, so this notice has to come after OnEnter for the name
      // to last until ClickClose.
      if (now == StateName()) openedFrom_ = previous;
    });
}

void RefillEnergyState::OnEnter() {
  openedFrom_.clear();
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(PellMessageType::OnDataChange, this);
  // Hidden until a video can be offered; InitiatePanel shows it then.
  if (Button* ad = adButton.Get()) screen_tools::SetActive(&ad->gameObject(), false);
  InitiatePanel();
  AudioOut::Play(openClip);
  Analytics::LogEvent("energy_panel_open");
  if (auto* bar = CurrencyState::TryInstance()) {
    bar->ChangeState("EnergyGemState", true);
    // The bar's own buy button would only lead to the panel already open, so it is hidden here;
    // OnExit shows it again, which covers every way of leaving.
    screen_tools::SetActive(bar->buyEnergyBtn.Get(), false);
  }
}

void RefillEnergyState::OnExit() {
  if (auto* bar = CurrencyState::TryInstance()) screen_tools::SetActive(bar->buyEnergyBtn.Get(), true);
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(PellMessageType::OnDataChange, this);
}

void RefillEnergyState::Handle(const Message& message) {
  if (message.type == PellMessageType::OnDataChange) InitiatePanel();
}

void RefillEnergyState::InitiatePanel() {
  auto* data = DataController::TryInstance();
  if (!data) return;
  // Returns before the video check, so with full energy an ad button hidden by OnEnter stays
  // hidden.
  if (EnergyFull(*data)) {
    screen_tools::SetText(countDownText.Get(), Localization::Get("energy_full", "Energy is full."));
    DisableButton(gemButton.Get());
    DisableButton(adButton.Get());
    return;
  }
  EnableButton(gemButton.Get());
  // A video that becomes ready after the panel opened is picked up at the next OnDataChange, since
  // that runs this method again.
  if (ScreenServices::VideoReady(adsName)) {
    if (Button* ad = adButton.Get()) screen_tools::SetActive(&ad->gameObject(), true);
    EnableButton(adButton.Get());
    Analytics::LogEvent("ad_show", {{"placement", adsName}});
  }
}

void RefillEnergyState::Update() {
  auto* data = DataController::TryInstance();
  if (!data || !data->gameData) return;
  const double elapsed = HeartClock::UtcNow() - data->gameData->heartTimeStamp;
  // Whole seconds left of the refill period: 12.7 seconds after the stamp leaves kPeriod - 12. The
  // clamp keeps a stamp ahead of the clock from showing more than one period, and an overdue one
  // from going below 0.
  countDownTimer = static_cast<int>(std::clamp(HeartClock::kPeriod - std::floor(elapsed), 0.0, HeartClock::kPeriod));
  // Without this test the countdown would overwrite the "Energy is full." text that InitiatePanel
  // set.
  if (data->Heart() != DataController::MAX_ENERGY && data->UnlimitedHeartDuration() <= 0)
    screen_tools::SetText(countDownText.Get(), Localization::Get("energy_recovers_in", "Energy recovers in") + " " +
                                                   Utils::FormatTimeSecond(countDownTimer));
}

void RefillEnergyState::ClickBuyGem() {
  auto* data = DataController::TryInstance();
  if (!data) return;
  // Exactly kGemPrice gems are enough. Fullness is tested here as well as in the button's state,
  // because IncreaseHeart caps the count and the gems would be paid for nothing.
  if (data->Gem() >= kGemPrice && !EnergyFull(*data)) {
    IncreaseHeart(gemButton ? &gemButton->gameObject() : nullptr, 1);
    // The price is either handed to the bar or subtracted from the save here, not both, so one
    // purchase is not charged twice.
    if (auto* bar = CurrencyState::TryInstance()) bar->DecreaseGemEffect(kGemPrice);
    else
      data->SetGem(static_cast<std::int64_t>(data->Gem()) - kGemPrice);
    Analytics::LogEvent("spend_gem", {{"source", "energy"}, {"amount", std::to_string(kGemPrice)}});
    Analytics::LogEvent("energy_panel_purchase");
    if (data->Heart() >= DataController::MAX_ENERGY) {
      DisableButton(gemButton.Get());
      DisableButton(adButton.Get());
    }
  }
  // Sent after a refused purchase too, so the buttons are matched to the save again.
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(PellMessageType::OnDataChange));
}

void RefillEnergyState::ClickWatchAd() {
  // The video can end after the panel object is gone, so the callback holds a Ref and tests it
  // before use.
  Ref<RefillEnergyState> self = this;
  ScreenServices::ShowVideo(adsName, [self] {
    if (self) self->OnEarnReward();
  });
}

void RefillEnergyState::OnEarnReward() {
  Analytics::LogEvent("ad_viewed", {{"placement", adsName}});
  Ref<RefillEnergyState> self = this;
  auto grant = [self] {
    if (!self) return;
    self->IncreaseHeart(self->adButton ? &self->adButton->gameObject() : nullptr, 1);
    // Not final: while the panel is subscribed, the message sent below runs InitiatePanel, which
    // enables this button again if energy is still not full and another video is ready.
    DisableButton(self->adButton.Get());
    if (auto* data = DataController::TryInstance(); data && data->Heart() >= DataController::MAX_ENERGY)
      DisableButton(self->gemButton.Get());
    ScreenServices::VideoCompleted(self->adsName);
    if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(PellMessageType::OnDataChange));
  };
  // A panel switched off during the video cannot be relied on to run a routine, so the same grant
  // is then called directly and the earned heart is not lost.
  if (isActiveAndEnabled()) StartRoutine(AfterRealtime(RealSeconds(0), grant));
  else
    grant();
}

void RefillEnergyState::IncreaseHeart(GameObject* from, int amount) {
  auto* data = DataController::TryInstance();
  if (!data || !data->gameData) return;
  if (auto* bar = CurrencyState::TryInstance()) bar->IncreaseHeartEffect(from, amount);
  // The amount only feeds the bar's effect; the save gains one heart whatever it is. At MAX_ENERGY
  // the count stays as it is.
  data->gameData->heart = std::min(DataController::MAX_ENERGY, data->gameData->heart + 1);
  data->SaveData();
}

void RefillEnergyState::ClickClose() {
  // A second tap during the leaving animation would send the bar back twice and start a second
  // exit.
  if (IsDisappearing()) return;
  PlayDisappear();
  if (auto* bar = CurrencyState::TryInstance()) bar->ReturnToPreviousState();
  Ref<RefillEnergyState> self = this;
  // Back to the play panel when it opened the refill; from the bar's plus button the
  // lobby shows again (a play panel there would skip the lobby's own play rules).
  const std::string back = openedFrom_ == kPlayPanel ? kPlayPanel : "";
  StartRoutine(AfterRealtime(RealSeconds(kLeaveSeconds), [self, back] {
    if (!self) return;
    if (ScreenStateMachine* m = self->Machine()) {
      if (back.empty()) m->ExitState();
      else
        m->ChangeState(back);
    }
  }));
}

}  // namespace hotel
