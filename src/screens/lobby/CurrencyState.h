#pragma once
#include <string>
#include <vector>

#include "core/IMessageHandle.h"
#include "platform/Math.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Routine.h"
#include "platform/Singleton.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Text.h"
#include "screens/lobby/LobbyState.h"

namespace hotel {

class LobbyState;
class ScreenStateMachine;

// The currency bar: coins, gems and hearts with the refill countdown. It runs the
// once-a-second energy tick, flies gained resources into itself, and keeps a history
// of which of its three panels show, so that a screen can show the panels it needs and
// put the previous set back when it closes.
//
// A display state is a string: the gem panel shows when it contains "Gem", the coin
// panel "Coin", the energy panel "Energy" ("CoinGemEnergyState", "EnergyGemState",
// "" for none).
class CurrencyState : public Singleton<CurrencyState>, public IMessageHandle {
 public:
  static constexpr double kPushDelay = 0.02;  // real seconds before a pushed state applies
  static constexpr int kRefillGemPrice = 30;

  Ref<GameObject> buyEnergyBtn;
  Ref<Template> coinProp, gemProp, heartProp, heartUnlimitedProp;
  Ref<Template> coinAddEffect;
  Ref<GameObject> gemPanel, coinPanel, energyPanel;
  Ref<Text> heartCount, heartCountDown, coinCount, gemCount;
  Ref<GameObject> unlimitedHeartIcon;  // also marks the bar that runs the energy tick
  Ref<GameObject> coinIcon, heartIcon, gemIcon;
  Ref<GameObject> flyLayer;  // where flying icons move (fills the bar's canvas)
  AudioClip increaseResourceClip, rewardClip;
  Ref<LobbyState> lobbyState;

  HOTEL_FIELDS(buyEnergyBtn, coinProp, gemProp, heartProp, heartUnlimitedProp, coinAddEffect, gemPanel, coinPanel,
               energyPanel, heartCount, heartCountDown, coinCount, gemCount, unlimitedHeartIcon, coinIcon, heartIcon,
               gemIcon, flyLayer, increaseResourceClip, rewardClip, lobbyState)

  std::vector<std::string> stateQueue;

  void ChangeState(const std::string& state, bool saveToStack);
  // Pops the last pushed state and applies it; an empty history leaves the panels. A
  // screen that closes before its own push has applied just cancels that push.
  void ReturnToPreviousState();
  // "Gem", "Coin", "Energy" for the visible panels in that order, or "Empty".
  std::string ActiveStates() const;
  void UpdateStatus();
  void OnClickBuyEnergy();

  // Display only: the caller adds the resource to the save itself. The count runs from
  // `countFrom` (the stored value when negative) up by the amount.
  void IncreaseCoinEffect(GameObject* from, int totalCoin, int countFrom = -1);
  void IncreaseGemEffect(GameObject* from, int amount, int countFrom = -1);
  void IncreaseHeartEffect(GameObject* from, int amount);
  void UnlimitedHeart(GameObject* from);
  // Animates a loss and takes it from the save.
  void DecreaseCoinEffect(int amount);
  void DecreaseGemEffect(int amount);

  // One pass of the energy tick (the routine runs it every second of real time).
  void ReplenishEnergy();

  void Handle(const Message& message) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(const std::string& state);
  void Fly(Template* prop, GameObject* from, GameObject* to, int count, bool landingSound);
  void CountText(Text* text, int from, int to, float delay);
  static Routine Tick(Ref<CurrencyState> self);
  static Routine PushThenApply(Ref<CurrencyState> self, std::string state);
  std::vector<RoutineHandle> pendingPushes_;
  double lastWallClock_ = 0;
  double lastRealTime_ = -1;
};

}  // namespace hotel
