/*
 * Keeps one upgrade tile in step with the saved data. Each frame Update hands the current time to
 * Tick, which reads the time left and, once the upgrade is due, completes it, redraws the tile,
 * broadcasts the data change and tells the panel. InitiateElement does the full redraw and is also
 * where isUnlocked is set, so taps and selection depend on it having run.
 */
#include "screens/upgrade/UpgradeElement.h"

#include <algorithm>

#include "core/MessageManager.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "screens/level/ScreenTools.h"
#include "screens/upgrade/UpgradePanelState.h"

namespace hotel {

// With five price steps giving a maximum of 5 but only three pictures, the result is 3; an empty
// picture list sets no limit. The result is at least 1, which keeps the clamp range in
// InitiateElement valid.
int UpgradeElement::MaxLevel() const {
  const ItemData* d = Data();
  if (!d) return 1;
  int m = upgrade_rules::MaxLevel(*d);
  if (!elementSprites.empty()) m = std::min(m, static_cast<int>(elementSprites.size()));
  return std::max(1, m);
}

std::string UpgradeElement::ElementName() const {
  const ItemData* d = Data();
  return d ? Localization::Get(d->name, d->name) : std::string();
}

UpgradePanelState* UpgradeElement::Panel() const { return gameObject().GetComponentInParent<UpgradePanelState>(); }

void UpgradeElement::OnClick() {
  if (!isUnlocked) return;
  if (UpgradePanelState* panel = Panel()) panel->OnClickElement(elementID);
}

void UpgradeElement::InitiateElement() {
  auto* levels = LevelDataController::TryInstance();
  const int chapter = levels && levels->currentLevel ? levels->currentLevel->chapter : 1;
  const int current = levels && levels->currentLevel ? levels->currentLevel->id : 1;
  const ItemData* d = Data();
  // Items of earlier hotels are open and those of later ones locked. Within the current hotel,
  // unlock 4 opens the item at level 5, which is why the lock text shows unlock + 1.
  isUnlocked = d && (d->hotelId < chapter || (d->hotelId == chapter && d->unlock < current));
  const int maxLevel = MaxLevel();
  const int level = Level();
  screen_tools::SetText(elementName.Get(), ElementName());
  if (d)
    screen_tools::SetText(unlockText.Get(), Localization::Get("unlock_at_level", "Unlock at level") + " " +
                                                std::to_string(d->unlock + 1));
  for (std::size_t i = 0; i < upgradeStars.size(); ++i)
    screen_tools::SetActive(upgradeStars[i].Get(), static_cast<int>(i) < maxLevel);
  for (std::size_t i = 0; i < upgradeLevels.size(); ++i)
    screen_tools::SetActive(upgradeLevels[i].Get(), isUnlocked && static_cast<int>(i) < level);
  if (Image* box = background.Get()) {
    box->color = isUnlocked ? boxOn : boxOff;
    if (!isUnlocked && !upgradeBoxOff.empty()) box->sprite = upgradeBoxOff;
  }
  if (Image* picture = elementIcon.Get()) {
    picture->color = isUnlocked ? iconOn : iconOff;
    // Level 1 uses picture 0, and so does level 0. A locked tile shows picture 0 whatever its
    // level.
    screen_tools::SetSprite(picture, elementSprites, isUnlocked ? std::clamp(level - 1, 0, maxLevel - 1) : 0);
  }
  auto* hotels = HotelDataController::TryInstance();
  const int recommended = hotels ? hotels->GetItemRecommendLevel(id, chapter, current) : 1;
  screen_tools::SetActive(recommmend.Get(), isUnlocked && level < recommended && level < maxLevel);
  screen_tools::SetActive(nameBackground.Get(), isUnlocked);
  screen_tools::SetActive(unlockText ? &unlockText->gameObject() : nullptr, !isUnlocked);
  if (Button* b = gameObject().GetComponent<Button>()) b->SetInteractable(isUnlocked);
  screen_tools::SetActive(pendingPanel.Get(), waitTime > 0);
}

void UpgradeElement::Select(bool active) { screen_tools::SetActive(selection.Get(), active && isUnlocked); }

void UpgradeElement::Tick(double now) {
  if (!upgrade_rules::IsPending(id)) {
    waitTime = 0;
    screen_tools::SetActive(pendingPanel.Get(), false);
    return;
  }
  // This comes before SecondsLeft so that the time left is read from the stamp as adjusted.
  upgrade_rules::RestampIfFuture(id, now);
  waitTime = static_cast<float>(upgrade_rules::SecondsLeft(id, now));
  screen_tools::SetActive(pendingPanel.Get(), waitTime > 0);
  // While time is left, or if the completion is refused, nothing is announced; the next frame's
  // Update asks again.
  if (waitTime > 0 || !upgrade_rules::CompleteIfDue(id, additionalIds, now)) return;
  waitTime = 0;
  InitiateElement();
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(PellMessageType::OnDataChange));
  // The panel comes last, when the tile already shows its new level.
  if (UpgradePanelState* panel = Panel()) panel->OnElementCompleted(*this);
}

void UpgradeElement::Start() {
  started_ = true;
  InitiateElement();
}

// The tick catches up on time that passed while the tile was disabled. The explicit redraw waits
// for Start, which does the first one itself.
void UpgradeElement::OnEnable() {
  Tick(upgrade_rules::Now());
  if (started_) InitiateElement();
}

void UpgradeElement::OnDisable() { screen_tools::SetActive(selection.Get(), false); }

void UpgradeElement::Update() { Tick(upgrade_rules::Now()); }

}  // namespace hotel
