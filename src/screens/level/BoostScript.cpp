/*
 * Lets the player pick boosts for a level. The choice is held in the level controller's list, not
 * in the picker, so pickers for the same boost agree and every redraw reads it again. A tap adds
 * the boost to that list, removes it, opens the shop or shows the unlock message; stock is checked
 * but not spent here. Enabling also shows a boost's tutorial once.
 */
#include "screens/level/BoostScript.h"

#include <algorithm>

#include "core/MessageManager.h"
#include "data/BoostDataController.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "platform/Localization.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/level/BuyBoostPanel.h"
#include "screens/level/ScreenTools.h"

namespace hotel {
namespace {

// Points at the live list, so edits change the level's data directly. Without a controller it is
// null, which reads as nothing selected.
std::vector<BoostType>* ChosenBoosts() {
  auto* levels = LevelDataController::TryInstance();
  return levels ? &levels->boosts : nullptr;
}

}  // namespace

bool BoostScript::IsSelected() const {
  const auto* chosen = ChosenBoosts();
  return chosen && std::find(chosen->begin(), chosen->end(), boostType) != chosen->end();
}

bool BoostScript::IsUnlocked() const {
  auto* table = BoostDataController::TryInstance();
  return table && table->IsBoostUnlocked(boostType);
}

int BoostScript::Stock() const {
  auto* data = DataController::TryInstance();
  return data ? data->GetBoostQuantity(static_cast<int>(boostType)) : 0;
}

void BoostScript::OnEnable() {
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(PellMessageType::OnDataChange, this);
  const int value = static_cast<int>(boostType);
  if (auto* data = DataController::TryInstance(); data && IsUnlocked() && !data->HasTutorial(value)) {
    // Recorded before the tutorial is created, under the boost's own number, so enabling the
    // picker again does not show it twice.
    data->AddTutorialAndSave(value);
    if (Template* tutorial = boostTutorial.Get()) tutorial->Instantiate(screen_tools::OverlayRoot(gameObject()), {});
  }
  // Matters on the pause screen: a boost already chosen when the picker is enabled cannot be
  // dropped, while one picked there still can be until the next enabling.
  if (IsSelected()) isLocked = true;
  Refresh();
}

void BoostScript::OnDisable() {
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(PellMessageType::OnDataChange, this);
}

void BoostScript::Handle(const Message& message) {
  if (message.type == PellMessageType::OnDataChange) Refresh();
}

void BoostScript::Refresh() {
  const bool unlocked = IsUnlocked();
  const bool selected = IsSelected();
  GameObject* label = gameObject().GetChild(0);
  GameObject* mark = gameObject().GetChild(2);
  screen_tools::SetActive(gameObject().GetChild(1), unlocked);
  screen_tools::SetActive(effect.Get(), selected);
  if (label) screen_tools::SetText(label->GetComponentInChildren<Text>(true), "x" + std::to_string(Stock()));
  auto* image = gameObject().GetComponent<Image>();
  if (!unlocked) {
    if (image) image->sprite = disabledSprite;
    screen_tools::SetActive(label, false);
    screen_tools::SetActive(mark, false);
    // A locked picker stops here, leaving its animation untouched.
    return;
  }
  if (image) image->sprite = selected ? selectedSprite : defaultSprite;
  screen_tools::SetActive(label, !selected);
  screen_tools::SetActive(mark, selected);
  if (SkeletonAnimation* anim = skeleton.Get()) {
    const std::string idle = selected ? "idle_on" : "idle_off";
    Ref<SkeletonAnimation> ref = anim;
    // The change plays once and its end starts the looping idle. The reference is tested because
    // the skeleton may be gone by then.
    anim->Play(selected ? "on" : "off", false, [ref, idle] {
      if (ref) ref->Play(idle, true);
    });
  }
}

void BoostScript::OnClick() {
  if (!IsUnlocked()) {
    auto* table = BoostDataController::TryInstance();
    const std::string message = table ? table->GetBoostUnlockMessage(boostType) : std::string();
    screen_tools::ShowMessagePopup(messagePopup.Get(), gameObject(), message);
    return;
  }
  if (boostState && isLocked) return;
  auto* chosen = ChosenBoosts();
  if (!chosen) return;
  // Tested before stock, so a chosen boost can be dropped even with none left.
  if (IsSelected()) {
    std::erase(*chosen, boostType);
  } else if (Stock() <= 0) {
    BuyBoostPanel::Open(buyBoostPanel.Get(), gameObject(), boostType, {});
  } else {
    chosen->push_back(boostType);
    const std::string key = "boost_" + std::to_string(static_cast<int>(boostType));
    screen_tools::ShowMessagePopup(messagePopup.Get(), gameObject(), Localization::Get(key, "description"));
  }
  Refresh();
}

}  // namespace hotel
