/*
 * Runs a visit to the upgrade screen. Entering builds the hotel's layout, numbers its tiles,
 * brings their pending upgrades up to date and picks a tile; ShowSelection then draws stats, price
 * and buttons from that tile and the saved data. The tiles count their own time down, and Update
 * only copies it to the screen. Buying, finishing and videos go through upgrade_rules first, then
 * tick the tile, then redraw: the redraw picks its buttons by the tile's waitTime, so the tick
 * can't come later. From the first close tap, leaving_ blocks these buttons.
 */
#include "screens/upgrade/UpgradePanelState.h"

#include <algorithm>

#include "ads/AdsController.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/Utils.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/ui/ScreenStateMachine.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"
#include "screens/lobby/NoCoinPanel.h"
#include "services/APIController.h"
#include "services/AnalyticsController.h"
#include "tutorials/TutorialKeys.h"

namespace hotel {
namespace {

// Points at the level held by the controller rather than a copy, so use it at once and don't keep
// it. Null when there is no controller or no current level.
const LevelData* Current() {
  auto* levels = LevelDataController::TryInstance();
  return levels && levels->currentLevel ? &*levels->currentLevel : nullptr;
}

// Reads a list that may be shorter than its siblings: a negative or too large index gives the
// fallback. The stat rows and the per-level data both rely on this.
template <class T>
T At(const std::vector<T>& v, int i, T fallback) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : fallback;
}

void RefreshBar() {
  if (auto* bar = CurrencyState::TryInstance()) bar->UpdateStatus();
}

}  // namespace

// Null when the canvas, the object or the component is absent, so callers have to check.
UpgradePanelState* UpgradePanelState::Find() {
  ScreenStateMachine* sub = ScreenStateMachine::Find("SubCanvas");
  GameObject* o = sub ? sub->gameObject().Find("UpgradePanelState") : nullptr;
  return o ? o->GetComponent<UpgradePanelState>() : nullptr;
}

// Texts and keys pair up by index, and the longer list's surplus is ignored. The text already on
// the label is the fallback for a key without a translation.
void UpgradePanelState::SetCaptions() {
  for (std::size_t i = 0; i < captionTexts.size() && i < captionKeys.size(); ++i)
    if (Text* t = captionTexts[i].Get()) t->SetText(Localization::Get(captionKeys[i], t->text));
}

void UpgradePanelState::BuildLayout(int chapter) {
  // The layout is kept between visits to the same hotel. The second condition matters when the
  // chapter matches but the layout is gone or was never made: it is then built again.
  if (currentWorldIndex == chapter && activeUpgradePanel) return;
  currentWorldIndex = chapter;
  if (GameObject* old = activeUpgradePanel.Get()) Destroy(old);
  // Cleared so that a chapter without a layout leaves null here, not a reference to the destroyed
  // one. Chapters count from 1: chapter 2 takes upgradePanels[1], and a chapter past the list gets
  // no tiles.
  activeUpgradePanel.Reset();
  Template* layout = chapter >= 1 && chapter <= static_cast<int>(upgradePanels.size())
                         ? upgradePanels[static_cast<std::size_t>(chapter - 1)].Get()
                         : nullptr;
  GameObject* holder = contentHolder ? contentHolder.Get() : &gameObject();
  if (layout) activeUpgradePanel = layout->Instantiate(holder, {});
}

void UpgradePanelState::OnEnter() {
  // The last close left this true; without the reset the upgrade, finish, video and close buttons
  // would stay dead on the next visit.
  leaving_ = false;
  adShown_ = false;
  SetCaptions();
  const LevelData* level = Current();
  const int chapter = level ? level->chapter : 1;
  BuildLayout(chapter);
  elements.clear();
  if (GameObject* layout = activeUpgradePanel.Get()) {
    std::vector<UpgradeElement*> tiles;
    layout->GetComponentsInChildren(tiles);
    const double now = upgrade_rules::Now();
    for (UpgradeElement* tile : tiles) {
      // Numbers follow the order in which the tiles are found, from 0, so OnClickElement(0) means
      // the first tile.
      tile->elementID = static_cast<int>(elements.size());
      elements.emplace_back(tile);
      // Upgrades that ran out while the screen was closed complete now, once.
      tile->Tick(now);
      tile->InitiateElement();
    }
    // The notification service may have lost its schedule while the game was closed.
    upgrade_rules::RescheduleNotices(now);
  }
  auto* hotels = HotelDataController::TryInstance();
  const HotelData* hotel = hotels ? hotels->GetHotelDataById(chapter) : nullptr;
  screen_tools::SetText(hotelTittle.Get(), hotel ? Localization::Get(hotel->hotelName, hotel->hotelName) : "");
  AudioOut::Play(openClip);
  if (auto* bar = CurrencyState::TryInstance()) bar->ChangeState("CoinGemState", true);

  currentElement.Reset();
  // On the first level, or without a level, no tile is chosen in advance and the screen opens with
  // the prompt to tap an item.
  const bool firstLevel = !level || level->id <= 1;
  if (!firstLevel) {
    const auto due = hotels ? hotels->GetUpgradeProgress(chapter, level->id) : std::nullopt;
    UpgradeElement* chosen = nullptr;
    if (due) {
      chosen = SelectElementWithId(due->first);
      auto* data = DataController::TryInstance();
      // Older saves hold the key in its first form; the shared rule reads both.
      if (chosen && data && data->gameData && !tutorial_keys::HasUpgradeTutorial(*data, due->first, due->second)) {
        // Marked before the tutorial appears, so the same item and step don't bring it up again on
        // a later visit.
        tutorial_keys::MarkUpgradeTutorial(*data, due->first, due->second);
        if (Template* tutorial = upgradeTutorialPrefab.Get()) tutorial->Instantiate(&gameObject(), {});
      }
    }
    // Reached when no item is due or the due item has no tile in this layout; the first tile is
    // then chosen.
    if (!chosen) OnClickElement(0);
  }
  // Choosing a tile has already drawn the screen. This call covers the case where nothing is
  // chosen.
  if (!currentElement) ShowSelection();
}

// Undoes the ChangeState made on the currency bar in OnEnter, so the two must stay paired.
void UpgradePanelState::OnExit() {
  if (auto* bar = CurrencyState::TryInstance()) bar->ReturnToPreviousState();
}

// Looks up the place among the tiles, not the item id; SelectElementWithId does the latter. Null
// for a number no tile has.
UpgradeElement* UpgradePanelState::GetElement(int elementID) const {
  for (const auto& e : elements)
    if (e && e->elementID == elementID) return e.Get();
  return nullptr;
}

// Selects through OnClickElement, so the effect equals a tap. An id without a tile returns null
// and leaves the current choice alone.
UpgradeElement* UpgradePanelState::SelectElementWithId(int id) {
  for (const auto& e : elements)
    if (e && e->id == id) {
      OnClickElement(e->elementID);
      return e.Get();
    }
  return nullptr;
}

// An unknown number clears the choice. Locked tiles are accepted: a tap on one stops in the tile
// itself, but OnEnter can choose one, and the screen then shows its unlock level. Resetting
// adShown_ lets the video offer be counted anew for this choice.
void UpgradePanelState::OnClickElement(int elementID) {
  currentElement = GetElement(elementID);
  adShown_ = false;
  ShowSelection();
}

void UpgradePanelState::OnElementCompleted(UpgradeElement& element) {
  if (currentElement.Get() == &element) ShowSelection();
}

std::string UpgradePanelState::IconFor(StatType type) const {
  for (std::size_t i = 0; i < keys.size() && i < iconSprites.size(); ++i)
    if (keys[i] == static_cast<int>(type)) return iconSprites[i];
  return {};
}

// Takes the first row that is still hidden, so the order of calls sets the order of rows. An empty
// list uses no row, and a fourth stat is dropped because kStatRows is 3. For a machine with counts
// 1, 2, 3, no active times and work times 10, 8, 6, the slot stat gets row 0 and the work time row
// 1.
void UpgradePanelState::FillStat(const std::string& key, const std::string& fallback, StatType icon,
                                 const std::vector<float>& values, int level, int maxLevel) {
  if (values.empty()) return;
  for (std::size_t row = 0; row < statPanels.size() && row < kStatRows; ++row) {
    GameObject* panel = statPanels[row].Get();
    if (!panel || panel->activeSelf()) continue;
    panel->SetActive(true);
    const auto bars = upgrade_rules::Bars(values, level, maxLevel);
    screen_tools::SetText(At(statTexts, static_cast<int>(row), Ref<Text>()).Get(), Localization::Get(key, fallback));
    if (Image* i = At(icons, static_cast<int>(row), Ref<Image>()).Get()) i->sprite = IconFor(icon);
    screen_tools::SetText(At(currentValueText, static_cast<int>(row), Ref<Text>()).Get(), bars.current);
    screen_tools::SetText(At(upgradeValueText, static_cast<int>(row), Ref<Text>()).Get(),
                          bars.next.empty() ? "" : "→ " + bars.next);
    if (Image* b = At(currentBar, static_cast<int>(row), Ref<Image>()).Get()) b->SetFillAmount(bars.currentBar);
    if (Image* b = At(upgradeBar, static_cast<int>(row), Ref<Image>()).Get()) b->SetFillAmount(bars.upgradeBar);
    return;
  }
}

void UpgradePanelState::ShowSelection() {
  // Hiding the rows also frees them: FillStat treats a visible row as taken, so without this a
  // second draw would keep the old stats.
  for (const auto& row : statPanels) screen_tools::SetActive(row.Get(), false);
  UpgradeElement* e = currentElement.Get();
  for (const auto& tile : elements)
    if (tile) tile->Select(tile.Get() == e);
  if (!e) {
    screen_tools::SetActive(upgradeBtnPanel.Get(), false);
    screen_tools::SetActive(upgradeBtnFinishPanel.Get(), false);
    screen_tools::SetActive(watchAdButton.Get(), false);
    screen_tools::SetText(machineTittle.Get(), Localization::Get("upgrade_pick", "Tap an item to see its upgrade"));
    screen_tools::SetText(levelText.Get(), "");
    screen_tools::SetText(hintText.Get(), "");
    return;
  }
  // Refreshes isUnlocked, which the buy button and the hint below depend on.
  e->InitiateElement();
  screen_tools::SetText(machineTittle.Get(), e->ElementName());
  const int maxLevel = e->MaxLevel();
  const int level = e->Level();
  screen_tools::SetText(levelText.Get(), Localization::Format(Localization::Get("upgrade_level", "Level {0} of {1}"),
                                                              {std::to_string(level), std::to_string(maxLevel)}));
  auto* hotels = HotelDataController::TryInstance();
  using upgrade_rules::Values;
  switch (e->idType) {
    case IdType::RestRoom:
      if (const RoomData* r = hotels ? hotels->GetRoomDataById(e->id) : nullptr) {
        FillStat("check_in_cost", "Check in cost", StatType::CheckInCost, Values(r->checkInRewards), level, maxLevel);
        FillStat("check_out_cost", "Check out cost", StatType::CheckOutCost, Values(r->checkoutReward), level,
                 maxLevel);
        FillStat("order_wait_time", "Order wait time", StatType::Patience, Values(r->ordersWaitTime), level, maxLevel);
      }
      break;
    case IdType::Machine:
      if (const MachineData* m = hotels ? hotels->GetMachineDataById(e->id) : nullptr) {
        const int last = maxLevel - 1;
        // The top level decides: counts 1, 1, 2 show the slot row, counts 1, 1, 1 don't.
        if (At(m->count, last, 0) > 1) FillStat("slot", "Slot", StatType::Slot, Values(m->count), level, maxLevel);
        if (At(m->activeTimes, last, 0.f) > 0)
          FillStat("active_time", "Active Time", StatType::ProductionTime, m->activeTimes, level, maxLevel);
        // Work times appear only if the first level's is above zero. They are labelled as bonus
        // wait time when the first count is -2 and the top count is at most 1, otherwise as work
        // time.
        if (At(m->workTimes, 0, 0.f) > 0) {
          if (At(m->count, last, 0) <= 1 && At(m->count, 0, 0) == -2)
            FillStat("wait_time", "Bonus wait time", StatType::Patience, m->workTimes, level, maxLevel);
          else
            FillStat("work_time", "Work time", StatType::ProductionTime, m->workTimes, level, maxLevel);
        }
        // Only the first ingredient among the additional ids is shown. Its row uses the
        // ingredient's own saved level but the machine's maximum. An id without a matching type
        // entry reads as -1 and is passed over.
        for (std::size_t i = 0; i < e->additionalIds.size(); ++i)
          if (At(e->additionalIdTypes, static_cast<int>(i), -1) == static_cast<int>(IdType::Ingredient)) {
            if (const IngredientData* g = hotels->GetIngredientById(e->additionalIds[i]))
              FillStat("cost", "Cost", StatType::Cost, Values(g->golds), upgrade_rules::Level(g->id), maxLevel);
            break;
          }
      }
      break;
    case IdType::Ingredient:
      if (const IngredientData* g = hotels ? hotels->GetIngredientById(e->id) : nullptr)
        FillStat("cost", "Cost", StatType::Cost, Values(g->golds), level, maxLevel);
      break;
  }

  const ItemData* d = e->Data();
  const auto next = d ? upgrade_rules::NextStep(*d, level, maxLevel) : std::nullopt;
  const bool hasStep = next.has_value();
  // An empty step stands in when there is no next one; its numbers are used only behind hasStep.
  const upgrade_rules::Step step = next.value_or(upgrade_rules::Step{});
  screen_tools::SetActive(coinIcon.Get(), hasStep);
  if (hasStep) {
    screen_tools::SetText(coinText.Get(), std::to_string(step.coins));
    screen_tools::SetText(gemText.Get(), std::to_string(step.gems));
    screen_tools::SetActive(gemUpgradePanel.Get(), step.gems > 0);
    screen_tools::SetActive(plusIcon.Get(), step.gems > 0);
    screen_tools::SetText(durationText.Get(),
                          Localization::Get("duration", "Duration") + " " + Utils::FormatTime(step.minutes));
    // The full length of the wait bar in seconds: a 30 minute step gives 1800. The zero set in the
    // other branch makes Update leave the bar alone.
    maxWaitTime = step.minutes * 60.0;
  } else {
    screen_tools::SetText(coinText.Get(), Localization::Get("max", "Max"));
    screen_tools::SetActive(gemUpgradePanel.Get(), false);
    screen_tools::SetActive(plusIcon.Get(), false);
    screen_tools::SetText(durationText.Get(), "");
    maxWaitTime = 0;
  }
  // Coins play no part here. The button stays active when they run short, because the tap then
  // opens the panel that covers the shortage with gems.
  const bool canBuy = hasStep && e->isUnlocked;
  if (Button* b = upgradeBtn.Get()) {
    b->SetInteractable(canBuy);
    if (Image* look = b->gameObject().GetComponent<Image>()) look->color = canBuy ? upgradeOn : upgradeOff;
  }
  std::string hint;
  if (!e->isUnlocked && d)
    hint = Localization::Get("unlock_at_level", "Unlock at level") + " " + std::to_string(d->unlock + 1);
  else if (hasStep && e->waitTime <= 0) {
    auto* data = DataController::TryInstance();
    if (data && data->Coin() < step.coins)
      hint = Localization::Get("upgrade_short_coins", "Too few coins: gems can cover the rest");
  }
  screen_tools::SetText(hintText.Get(), hint);
  // Exactly one of the two panels shows, depending on whether time is left on the tile.
  screen_tools::SetActive(upgradeBtnPanel.Get(), e->waitTime <= 0);
  screen_tools::SetActive(upgradeBtnFinishPanel.Get(), e->waitTime > 0);
  // Remembered so that Update rewrites the label only when the price changes.
  finishGems_ = upgrade_rules::FinishGems(e->waitTime);
  screen_tools::SetText(gemTextFinish.Get(), std::to_string(finishGems_));
  const bool video = OffersVideo();
  screen_tools::SetActive(watchAdButton.Get(), video);
  // The screen is redrawn several times for one choice, after a purchase or a completion for
  // example; the flag keeps the offer from being counted at each redraw.
  if (video && !adShown_) {
    adShown_ = true;
    if (auto* analytics = AnalyticsController::TryInstance()) analytics->TrackAdShow(adsName);
  }
  // Fills in the clock and the bar right away instead of one frame later.
  Update();
}

// Asked both when drawing and on the tap, since the time may have run out or the ad policy's
// answer changed in between.
bool UpgradePanelState::OffersVideo() const {
  const UpgradeElement* e = currentElement.Get();
  return e && e->waitTime > 0 && AdsController::CanOfferVideo(adsName);
}

void UpgradePanelState::Update() {
  UpgradeElement* e = currentElement.Get();
  // The last check also guards the division below. Once the time is up, the switch of panels comes
  // from the tile's completion, not from here.
  if (!e || e->waitTime <= 0 || maxWaitTime <= 0) return;
  screen_tools::SetText(waitTime.Get(), Utils::FormatTimeSecond(static_cast<int>(e->waitTime)));
  // With 450 of 1800 seconds left the bar is a quarter full. The clamp covers a time left that
  // exceeds the step's length.
  if (Image* bar = waitBar.Get())
    bar->SetFillAmount(static_cast<float>(std::clamp(e->waitTime / maxWaitTime, 0.0, 1.0)));
  // The price follows the time left, so it never asks more than the finish is worth now.
  const int gems = upgrade_rules::FinishGems(e->waitTime);
  if (gems != finishGems_) {
    finishGems_ = gems;
    screen_tools::SetText(gemTextFinish.Get(), std::to_string(gems));
  }
}

void UpgradePanelState::OnClickUpgrade() {
  UpgradeElement* e = currentElement.Get();
  auto* data = DataController::TryInstance();
  if (leaving_ || !e || !e->isUnlocked || !data || !data->gameData) return;
  const int maxLevel = e->MaxLevel();
  // Read before buying, as the shortage and the spending events both need the price of the step
  // about to start.
  const upgrade_rules::Step step =
      (e->Data() ? upgrade_rules::NextStep(*e->Data(), e->Level(), maxLevel) : std::nullopt)
          .value_or(upgrade_rules::Step{});
  switch (upgrade_rules::CanBuy(e->id, maxLevel)) {
    // With a price of 500 and 320 coins in hand, the panel is asked to cover 180 coins plus the
    // step's own gems.
    case upgrade_rules::BuyResult::NotEnoughCoins: {
      // The panel may answer after this screen is gone; the reference then tests false and nothing
      // happens.
      Ref<UpgradePanelState> self = this;
      NoCoinPanel::Open(noCoinPanelPrefab.Get(), screen_tools::OverlayRoot(gameObject()), step.coins - data->Coin(),
                        step.gems, [self] {
                          if (self) self->Upgrade();
                        });
      return;
    }
    case upgrade_rules::BuyResult::Started:
      break;
    default:
      return;
  }
  // CanBuy only asks, while Buy commits. Its result is checked too, so that spending is logged
  // only for a purchase that went through.
  if (upgrade_rules::Buy(e->id, maxLevel, upgrade_rules::Now()) != upgrade_rules::BuyResult::Started) return;
  RefreshBar();
  Analytics::LogEvent("upgrade_cost", {{"item", std::to_string(e->id)}, {"level", std::to_string(e->Level())}});
  Analytics::LogEvent("spend_coin", {{"source", "upgrade_cost"}, {"amount", std::to_string(step.coins)}});
  Analytics::LogEvent("spend_gem", {{"source", "upgrade_cost"}, {"amount", std::to_string(step.gems)}});
  // Sets the tile's waitTime from the new stamp. Without it the redraw would still show the buy
  // button.
  e->Tick(upgrade_rules::Now());
  ShowSelection();
}

void UpgradePanelState::Upgrade() {
  UpgradeElement* e = currentElement.Get();
  if (!e) return;
  // One clock reading serves both the start and the tick, so the tile measures its time left from
  // the moment the step began.
  const double now = upgrade_rules::Now();
  upgrade_rules::StartPaid(e->id, e->MaxLevel(), now);
  RefreshBar();
  e->Tick(now);
  ShowSelection();
}

void UpgradePanelState::OnClickFinish() {
  UpgradeElement* e = currentElement.Get();
  if (leaving_ || !e || e->waitTime <= 0) return;
  const double now = upgrade_rules::Now();
  // Worked out from the saved stamp, not taken from the label, and before finishing, while there
  // is still time left to price.
  const int gems = upgrade_rules::FinishGems(upgrade_rules::SecondsLeft(e->id, now));
  if (!upgrade_rules::FinishWithGems(e->id, e->additionalIds, now)) return;
  RefreshBar();
  Analytics::LogEvent("upgrade_finish_click", {{"item", std::to_string(e->id)}, {"gem", std::to_string(gems)}});
  e->Tick(now);
  // With nothing pending any more, Tick clears the clock and returns before its own redraw, so the
  // new level has to be drawn here.
  e->InitiateElement();
  ShowSelection();
}

void UpgradePanelState::OnClickWatchAd() {
  UpgradeElement* e = currentElement.Get();
  auto* ads = AdsController::TryInstance();
  if (leaving_ || !e || !ads || !OffersVideo()) return;
  Ref<UpgradePanelState> self = this;
  Ref<UpgradeElement> tile = e;
  // A copy, because the callback can outlive the screen and still needs the placement to log the
  // view.
  const std::string placement = adsName;
  ads->ShowVideoReward([self, tile, placement] {
    if (auto* api = APIController::TryInstance()) api->LogAdViewed(placement);
    if (!self) return;
    // The references are tested again inside, since screen or tile may vanish during the delay.
    // The reward goes to the tile the video was started for, even if another is chosen by then.
    self->StartRoutine(AfterRealtime(RealSeconds(kVideoDelay), [self, tile, placement] {
      if (!self || !tile) return;
      const double now = upgrade_rules::Now();
      upgrade_rules::ShortenByVideo(tile->id, now);
      if (auto* policy = AdsController::TryInstance()) policy->OnWatchAdsCompleted(placement);
      // If the shortened time is already up, this tick completes the upgrade at once.
      tile->Tick(now);
      self->ShowSelection();
    }));
  });
}

void UpgradePanelState::OnClickClose() {
  if (leaving_ || IsDisappearing()) return;
  // Set at once, so that a second tap can't start another exit and nothing is bought during the
  // closing animation.
  leaving_ = true;
  PlayDisappear();
  Ref<UpgradePanelState> self = this;
  // Leaves the closing animation time to play before the state changes.
  StartRoutine(AfterRealtime(RealSeconds(kLeaveSeconds), [self] {
    if (!self) return;
    ScreenStateMachine* m = self->Machine();
    if (!m) return;
    auto* levels = LevelDataController::TryInstance();
    const LevelData* level = Current();
    const bool won = level && LevelDataController::IsLevelWon(level->chapter, level->id);
    const int passed = levels ? levels->GetCurrentTotalPassedLevel() : 0;
    // With the current level unwon, 6 passed levels lead to the play panel and 5 just close the
    // screen. A level already won closes it too, and without a level controller the count is 0,
    // with the same result.
    if (won || passed < kPlayPanelFromLevels) m->ExitState();
    else
      m->ChangeState("PlayPanelState");
  }));
}

}  // namespace hotel
