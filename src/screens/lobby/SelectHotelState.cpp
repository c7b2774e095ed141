/*
 * Handles the hotel selection screen: entering switches the currency bar to coins and refreshes
 * the cards, and a tap on an open card sets the current level and asks the lobby to move. Closing
 * asks the lobby for its empty state instead. Both exits give the bar its earlier state back
 * through ReturnBarLater.
 */
#include "screens/lobby/SelectHotelState.h"

#include "data/LevelDataController.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "screens/lobby/CurrencyState.h"
#include "screens/lobby/LobbyState.h"
#include "screens/lobby/SelectHotelElement.h"

namespace hotel {
namespace {

// On the bar's clock: this screen is switched off before the time is up.
void ReturnBarLater() {
  auto* bar = CurrencyState::TryInstance();
  if (!bar || !bar->isActiveAndEnabled()) return;
  Ref<CurrencyState> ref = bar;
  bar->StartRoutine(AfterRealtime(RealSeconds(SelectHotelState::kReturnSeconds), [ref] {
    if (ref) ref->ReturnToPreviousState();
  }));
}

}  // namespace

void SelectHotelState::OnEnter() {
  if (auto* bar = CurrencyState::TryInstance()) bar->ChangeState("CoinState", true);
  std::vector<SelectHotelElement*> cards;
  gameObject().GetComponentsInChildren(cards);
  for (auto* card : cards) card->Init();
}

void SelectHotelState::OnClickChangeWorld(int index) {
  if (!SelectHotelElement::IsOpen(index)) return;
  // Drops a second tap made before the first move is under way. The starting value of -1000 lets
  // the first tap through, and the stamp is set only past all the checks, so a tap on a closed
  // hotel does not start the wait.
  if (Time::time() - timeStamp < kGuardSeconds) return;
  auto* levels = LevelDataController::TryInstance();
  if (!levels) return;
  // Set before the lobby is told to move, so the new hotel starts from its own level. If the hotel
  // yields no level, the current one stays.
  if (const LevelData* level = levels->GetLatestLevelByHotel(index)) levels->currentLevel = *level;
  timeStamp = Time::time();
  LobbyState* target = lobby ? lobby.Get() : LobbyState::Find();
  if (target) target->ChangeWorldWithDelay(index);
  ReturnBarLater();
}

void SelectHotelState::OnClickClose() {
  LobbyState* target = lobby ? lobby.Get() : LobbyState::Find();
  if (target) target->ChangeStateWithFogEffect("EmptyState");
  ReturnBarLater();
}

}  // namespace hotel
