/*
 * Keeps an in-level boost button in step with the player's stock. While enabled for an unlocked
 * boost it listens for data changes and redraws its label. A tap spends one boost or, with none
 * left, opens the shop and stops game time, with a callback to start it again.
 */
#include "screens/level/BoostInGameScript.h"

#include "core/MessageManager.h"
#include "data/BoostDataController.h"
#include "data/DataController.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "screens/level/BuyBoostPanel.h"
#include "screens/level/ScreenTools.h"

namespace hotel {

std::string BoostInGameScript::StockLabel(int stock) {
  if (stock <= 0) return "+";
  if (stock > 100) return "99+";
  return std::to_string(stock);
}

int BoostInGameScript::Stock() const {
  auto* data = DataController::TryInstance();
  return data ? data->GetBoostQuantity(static_cast<int>(boostType)) : 0;
}

void BoostInGameScript::OnEnable() {
  auto* table = BoostDataController::TryInstance();
  if (!table || !table->IsBoostUnlocked(boostType)) {
    // Boosts unlock between levels, so a hidden button stays hidden for this one.
    gameObject().SetActive(false);
    // Leaving here skips the subscription, as a hidden button has nothing to redraw.
    return;
  }
  Refresh();
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(PellMessageType::OnDataChange, this);
}

void BoostInGameScript::OnDisable() {
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(PellMessageType::OnDataChange, this);
}

void BoostInGameScript::Handle(const Message& message) {
  if (message.type == PellMessageType::OnDataChange) Refresh();
}

void BoostInGameScript::Refresh() {
  Text* label = count.Get();
  if (!label) return;
  const int stock = Stock();
  label->SetText(StockLabel(stock));
  // The "+" is drawn at twice the size: 60 for the default 30.
  label->fontSize = stock <= 0 ? 2 * size : size;
}

void BoostInGameScript::OnClick() {
  auto* data = DataController::TryInstance();
  if (!data) return;
  // Time is stopped only when the panel did open; otherwise its callback would not be there to set
  // the scale back to 1.
  if (Stock() <= 0) {
    // The level waits while the player shops.
    if (BuyBoostPanel::Open(buyBoostPanel.Get(), gameObject(), boostType, [] { Time::SetTimeScale(1); }))
      Time::SetTimeScale(0);
  } else {
    data->UseBoost(static_cast<int>(boostType));
    Refresh();
    AudioOut::Play(audioClip);
  }
  data->SaveData();
}

}  // namespace hotel
