/*
 * Amounts live in the save, read through DataController, while the labels are rewritten by
 * data-change messages, the energy tick and count tweens. A screen calls ChangeState with
 * saveToStack when it opens and ReturnToPreviousState when it closes; the calls must pair, since
 * the second pops or cancels what the first pushed. The tick runs the stored hearts through
 * HeartClock and writes back only a changed result. Gain effects move icons and numbers without
 * touching the save, while the two loss effects also store the new amount.
 */
#include "screens/lobby/CurrencyState.h"

#include <algorithm>
#include <cmath>

#include "core/MessageManager.h"
#include "data/DataController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/anim/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenStateMachine.h"
#include "screens/lobby/HeartClock.h"
#include "screens/lobby/LobbyState.h"

namespace hotel {
namespace {

constexpr float kScatter = 60;         // canvas units around the start of a flight
constexpr float kBurstSeconds = 2;     // real time
constexpr double kClockJumpSlack = 5;  // seconds of disagreement that count as a jump
constexpr const char* kSubCanvas = "SubCanvas";
constexpr const char* kRefillState = "RefillEnergyState";

// The tick calls this every second, so an object already in the wanted state is left alone.
void SetActive(GameObject* o, bool active) {
  if (o && o->activeSelf() != active) o->SetActive(active);
}

Vec2 CanvasCentre(GameObject* o) {
  if (!o) return {0, 0};
  if (auto* rect = o->GetComponent<RectTransform>()) return rect->CanvasRect().center();
  return RectTransform::FrameOf(*o).CanvasRect().center();
}

bool RefillPanelShown() {
  ScreenStateMachine* sub = ScreenStateMachine::Find(kSubCanvas);
  return sub && sub->CurrentStateName() == kRefillState;
}

}  // namespace

void CurrencyState::Awake() {
  SetActive(gemPanel.Get(), false);
  SetActive(coinPanel.Get(), false);
  SetActive(energyPanel.Get(), false);
  stateQueue.clear();
  // "Empty" contains none of the three panel words, so returning to this first entry hides all the
  // panels.
  stateQueue.push_back("Empty");
}

void CurrencyState::OnEnable() {
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(PellMessageType::OnDataChange, this);
  // The bar is not subscribed while disabled, so the labels are read afresh here to pick up
  // changes made meanwhile.
  UpdateStatus();
  if (unlimitedHeartIcon) StartRoutine(Tick(this));
}

void CurrencyState::OnDisable() {
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(PellMessageType::OnDataChange, this);
  // A negative value means there is no earlier clock reading, so the first tick after enabling
  // skips the jump test instead of comparing across the time spent disabled.
  lastRealTime_ = -1;
  pendingPushes_.clear();
}

void CurrencyState::Handle(const Message& message) {
  if (message.type == PellMessageType::OnDataChange) UpdateStatus();
}

// ---- display states ----

void CurrencyState::ChangeState(const std::string& state, bool saveToStack) {
  if (!saveToStack) {
    Apply(state);
    return;
  }
  // The delayed push needs a running routine, so a bar that is not active records and applies the
  // state at once.
  if (isActiveAndEnabled()) {
    pendingPushes_.push_back(StartRoutine(PushThenApply(this, state)));
  } else {
    stateQueue.push_back(ActiveStates());
    Apply(state);
  }
}

Routine CurrencyState::PushThenApply(Ref<CurrencyState> self, std::string state) {
  co_await WaitRealtime(RealSeconds(kPushDelay));
  if (!self) co_return;
  // All pushes wait the same delay and so finish in the order they began, which makes the front
  // handle this routine's own.
  if (!self->pendingPushes_.empty()) self->pendingPushes_.erase(self->pendingPushes_.begin());
  // The visible set is recorded now, not when the push was requested, so it reflects changes
  // applied during the delay.
  self->stateQueue.push_back(self->ActiveStates());
  self->Apply(state);
}

void CurrencyState::ReturnToPreviousState() {
  // A waiting push has changed neither the panels nor the history, so stopping the newest one
  // undoes it fully; popping stateQueue as well would take an earlier screen's entry.
  if (!pendingPushes_.empty()) {
    StopRoutine(pendingPushes_.back());
    pendingPushes_.pop_back();
    return;
  }
  if (stateQueue.empty()) return;
  const std::string previous = stateQueue.back();
  stateQueue.pop_back();
  Apply(previous);
}

std::string CurrencyState::ActiveStates() const {
  std::string s;
  if (gemPanel && gemPanel->activeSelf()) s += "Gem";
  if (coinPanel && coinPanel->activeSelf()) s += "Coin";
  if (energyPanel && energyPanel->activeSelf()) s += "Energy";
  return s.empty() ? "Empty" : s;
}

void CurrencyState::Apply(const std::string& state) {
  const bool gem = state.find("Gem") != std::string::npos;
  const bool coin = state.find("Coin") != std::string::npos;
  const bool energy = state.find("Energy") != std::string::npos;
  SetActive(gemPanel.Get(), gem);
  SetActive(coinPanel.Get(), coin);
  SetActive(energyPanel.Get(), energy);
  // The lobby follows the bar: a state that names no panel, such as "" or "Empty", also passes
  // false to SetUIActive.
  if (LobbyState* lobby = lobbyState.Get()) lobby->SetUIActive(gem || coin || energy);
}

void CurrencyState::UpdateStatus() {
  auto* data = DataController::TryInstance();
  if (!data) return;
  if (coinCount) coinCount->SetText(std::to_string(data->Coin()));
  if (gemCount) gemCount->SetText(std::to_string(data->Gem()));
}

void CurrencyState::OnClickBuyEnergy() {
  auto* data = DataController::TryInstance();
  // Refilling is refused with a full stock or while unlimited energy is running.
  if (!data || data->Heart() > DataController::MAX_ENERGY - 1 || data->UnlimitedHeartDuration() != 0) return;
  if (ScreenStateMachine* sub = ScreenStateMachine::Find(kSubCanvas)) sub->ChangeState(kRefillState);
}

// ---- energy tick ----

Routine CurrencyState::Tick(Ref<CurrencyState> self) {
  co_await NextFrame();
  while (self) {
    self->ReplenishEnergy();
    co_await WaitRealtime(RealSeconds(1));
  }
}

void CurrencyState::ReplenishEnergy() {
  auto* data = DataController::TryInstance();
  if (!data || !data->gameData) return;
  GameData& d = *data->gameData;
  const double now = HeartClock::UtcNow();
  const double real = Time::realtimeSinceStartup();
  HeartClock::State before{d.heart, d.heartTimeStamp};
  HeartClock::State s = before;
  if (lastRealTime_ >= 0) {
    // A wall clock set back while the game runs moves the period with it: neither the
    // hearts nor the time already waited are lost.
    const double jump = (now - lastWallClock_) - (real - lastRealTime_);
    // If the clock is set back an hour between two passes, the wall time moves by -3599 and the
    // real time by 1, so jump is -3600 and the stamp moves back with it. Forward jumps are not
    // followed, and small differences stay within the slack.
    if (jump < -kClockJumpSlack) s = HeartClock::FollowClockJump(s, jump);
  }
  lastWallClock_ = now;
  lastRealTime_ = real;
  s = HeartClock::Tick(s, now);
  // Most passes change nothing, so the save is only touched when a heart or the stamp has moved.
  if (!(s == before)) data->SetHeartRefill(s.heart, s.heartTimeStamp);

  if (heartCount) heartCount->SetText(std::to_string(d.heart));
  // Set before the second below is taken off, so the icon still shows during the pass that uses up
  // the last second.
  SetActive(unlimitedHeartIcon.Get(), d.unlimitedHeartDuration > 0);
  if (d.unlimitedHeartDuration >= 1) {
    // Unlimited time is counted in passes, not read from a clock, so an additional call to
    // ReplenishEnergy costs the player a second.
    data->SetUnlimitedHeartDuration(d.unlimitedHeartDuration - 1);
    if (heartCountDown) heartCountDown->SetText(HeartClock::CountdownText(d.unlimitedHeartDuration));
    SetActive(buyEnergyBtn.Get(), false);
  } else if (d.heart <= DataController::MAX_ENERGY - 1) {
    if (heartCountDown) heartCountDown->SetText(HeartClock::CountdownText(HeartClock::SecondsToNextHeart(s, now)));
    // The button stays hidden while the refill panel it opens is already showing.
    SetActive(buyEnergyBtn.Get(), !RefillPanelShown());
  } else {
    if (heartCountDown) heartCountDown->SetText(Localization::Get("MAX", "MAX"));
    SetActive(buyEnergyBtn.Get(), false);
  }
}

// ---- gains and losses ----

void CurrencyState::CountText(Text* text, int from, int to, float delay) {
  if (!text) return;
  Ref<Text> label = text;
  // The label is held by Ref because it can be destroyed before the delay and the one-second count
  // are over.
  Tween::Count(this, from, to, 1.f,
               [label](int v) {
                 if (label) label->SetText(std::to_string(v));
               })
      .SetDelay(delay)
      .SetEase(Ease::Linear)
      .SetRealtime();
}

void CurrencyState::Fly(Template* prop, GameObject* from, GameObject* to, int count, bool landingSound) {
  GameObject* layer = flyLayer ? flyLayer.Get() : &gameObject();
  if (!prop || !from || !to) return;
  const Vec2 start = CanvasCentre(from);
  const Vec2 end = CanvasCentre(to);
  Ref<CurrencyState> self = this;
  Ref<Template> burst = coinAddEffect;
  for (int i = 0; i < count; ++i) {
    GameObject* icon = prop->Instantiate(layer, {});
    auto* rect = icon ? icon->GetComponent<RectTransform>() : nullptr;
    if (!rect) continue;
    // With both anchors at zero, anchoredPosition is measured from the layer's corner, which lets
    // the canvas positions start and end be used directly.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = start;
    // Each icon scatters for d seconds and then flies for d seconds, so later ones land later:
    // icon 0 has d = 0.5 and lands after 1 second, icon 4 has d = 0.74 and lands after 1.48. The
    // gain counts are delayed by 1 second to begin with the first landing.
    const float d = 0.5f + 0.06f * static_cast<float>(i);
    const Vec2 scatter{Random::Range(-kScatter, kScatter), Random::Range(-kScatter, kScatter)};
    Tween::AnchorPosTo(rect, start + scatter, d).SetEase(Ease::OutQuart).SetRealtime();
    Ref<GameObject> flying = icon;
    Ref<GameObject> landing = layer;
    // The delay equals the length of the scatter, so the two tweens do not move the same icon at
    // once.
    Tween::AnchorPosTo(rect, end, d)
        .SetDelay(d)
        .SetEase(Ease::InOutQuad)
        .SetRealtime()
        .OnComplete([self, flying, landing, burst, end, landingSound] {
          if (!self) return;
          if (landingSound) AudioOut::Play(self->increaseResourceClip);
          if (burst && landing)
            if (GameObject* b = burst->Instantiate(landing.Get(), {})) {
              if (auto* r = b->GetComponent<RectTransform>()) {
                r->anchorMin = r->anchorMax = {0, 0};
                r->anchoredPosition = end;
              }
              Ref<GameObject> done = b;
              // The burst outlives its icon and is removed by its own timer, in real time like the
              // flight.
              Tween::DelayedCall(self.Get(), kBurstSeconds, [done] {
                if (done) Destroy(done.Get());
              }).SetRealtime();
            }
          if (flying) Destroy(flying.Get());
        });
  }
}

void CurrencyState::IncreaseCoinEffect(GameObject* from, int totalCoin, int countFrom) {
  AudioOut::Play(rewardClip);
  Fly(coinProp.Get(), from, coinIcon.Get(), 5, true);
  auto* data = DataController::TryInstance();
  // Zero is a valid starting count, so only a negative countFrom falls back to the stored coins.
  const int shown = countFrom >= 0 ? countFrom : data ? data->Coin() : 0;
  CountText(coinCount.Get(), shown, shown + totalCoin, 1.f);
}

void CurrencyState::IncreaseGemEffect(GameObject* from, int amount, int countFrom) {
  // One icon per gem up to five: a gain of 12 flies five icons, yet the label still rises by 12.
  Fly(gemProp.Get(), from, gemIcon.Get(), std::clamp(amount, 0, 5), false);
  auto* data = DataController::TryInstance();
  const int shown = countFrom >= 0 ? countFrom : data ? data->Gem() : 0;
  CountText(gemCount.Get(), shown, shown + amount, 1.f);
}

void CurrencyState::IncreaseHeartEffect(GameObject* from, int amount) {
  Fly(heartProp.Get(), from, heartIcon.Get(), std::max(0, amount), false);
  auto* data = DataController::TryInstance();
  const int shown = data ? data->Heart() : 0;
  // The count starts from the stored hearts, so call this before adding them to the save. The
  // target is capped at MAX_ENERGY, though an icon flies for each heart in amount.
  CountText(heartCount.Get(), shown, std::min(DataController::MAX_ENERGY, shown + amount), 1.f);
}

void CurrencyState::UnlimitedHeart(GameObject* from) {
  Fly(heartUnlimitedProp.Get(), from, heartIcon.Get(), 10, false);
}

void CurrencyState::DecreaseCoinEffect(int amount) {
  auto* data = DataController::TryInstance();
  if (!data) return;
  // Read before SetCoin, so that the count starts from the amount before the loss. The label stops
  // at zero, and the subtraction for the save is done in 64 bits so it cannot overflow.
  const int shown = data->Coin();
  CountText(coinCount.Get(), shown, std::max(0, shown - amount), 0.f);
  data->SetCoin(static_cast<std::int64_t>(shown) - amount);
}

void CurrencyState::DecreaseGemEffect(int amount) {
  auto* data = DataController::TryInstance();
  if (!data) return;
  const int shown = data->Gem();
  CountText(gemCount.Get(), shown, std::max(0, shown - amount), 0.f);
  data->SetGem(static_cast<std::int64_t>(shown) - amount);
}

}  // namespace hotel
