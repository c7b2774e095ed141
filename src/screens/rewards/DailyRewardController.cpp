/*
 * Gives out the daily bundles and keeps the week's record in key-value storage. SpawnIfDue queues
 * a placeholder carrying a DailyRewardOpener; when its turn comes the opener waits for a free
 * overlay, hands the placeholder to the screen and opens it. Claiming closes the screen and opens
 * a RewardPanel, whose onClaim writes the record and whose onClose destroys the placeholder. The
 * static claimPending_ covers the time between, when the day is taken on screen but not yet
 * recorded.
 */
#include "screens/rewards/DailyRewardController.h"

#include <algorithm>

#include "data/LevelDataController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStorage.h"
#include "platform/Localization.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenStateMachine.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"
#include "screens/lobby/LobbyState.h"
#include "screens/lobby/PopupHolder.h"
#include "screens/rewards/RewardCalendar.h"
#include "screens/rewards/RewardPanel.h"

namespace hotel {
namespace {

KeyValueStorage* Storage() { return Engine::HasCurrent() ? &Engine::Current().Storage() : nullptr; }

// The parts of a bundle in the order the day shows them: {slot, text}.
std::vector<std::pair<int, std::string>> Parts(const Pack& pack) {
  // Unlimited time is cut to whole minutes, so 1800 reads "30m" and 90 reads "1m". An item's slot
  // is its id divided by 1000000 without remainder, so 3000005 lands in slot 3. Items without a
  // matching amount are left out.
  std::vector<std::pair<int, std::string>> out;
  if (pack.gem > 0) out.emplace_back(RewardPanel::kGemSlot, "x" + std::to_string(pack.gem));
  if (pack.coin > 0) out.emplace_back(RewardPanel::kCoinSlot, "x" + std::to_string(pack.coin));
  if (pack.unlimitedHeartTime > 0)
    out.emplace_back(RewardPanel::kEnergySlot, std::to_string(pack.unlimitedHeartTime / 60) + "m");
  for (std::size_t i = 0; i < pack.items.size() && i < pack.amounts.size(); ++i)
    out.emplace_back(pack.items[i] / 1000000, "x" + std::to_string(pack.amounts[i]));
  return out;
}

}  // namespace

void DailyRewardElement::Show(const Pack& pack, int progress) {
  screen_tools::SetText(dayText.Get(),
                        Localization::Format(Localization::Get("daily_day", "Day {0}"), {std::to_string(index_ + 1)}));
  const auto parts = Parts(pack);
  for (std::size_t i = 0; i < icons.size(); ++i) {
    // Icons beyond the last part are hidden, and parts beyond the last icon are not shown.
    const bool used = i < parts.size();
    Image* icon = icons[i].Get();
    Text* text = i < texts.size() ? texts[i].Get() : nullptr;
    screen_tools::SetActive(icon ? &icon->gameObject() : nullptr, used);
    screen_tools::SetActive(text ? &text->gameObject() : nullptr, used);
    if (!used) continue;
    screen_tools::SetSprite(icon, itemIcons, parts[i].first);
    screen_tools::SetText(text, parts[i].second);
    const std::size_t shown = std::min(parts.size(), icons.size());
    // Centres the row: with a step of 60, three parts sit at -60, 0 and 60, two at -30 and 30. At
    // least one part is shown here, so shown - 1 cannot wrap round.
    const float x = (static_cast<float>(i) - static_cast<float>(shown - 1) / 2) * slotStep;
    for (GameObject* o : {icon ? &icon->gameObject() : nullptr, text ? &text->gameObject() : nullptr})
      if (auto* rect = o ? o->GetComponent<RectTransform>() : nullptr) rect->anchoredPosition.x = x;
  }
  // With progress 2, days 0 and 1 are ticked and day 2 is highlighted. After the last day progress
  // is 0 again, so no day is ticked.
  screen_tools::SetActive(tick.Get(), index_ < progress);
  screen_tools::SetActive(highlight.Get(), index_ == progress);
}

// ---- the week's record ----

DailyRewardController::Record DailyRewardController::Read(const KeyValueStorage& storage) {
  Record r;
  r.lastDay = storage.GetInt(kLastDayKey, -1);
  r.lastDate = std::max(0, storage.GetInt(kLastDateKey, 0));
  const int progress = storage.GetInt(kProgressKey, 0);
  // The progress later indexes the list of bundles, so a stored value outside the week restarts it
  // at day 0.
  r.progress = progress >= 0 && progress < reward_tables::kDailyCount ? progress : 0;
  return r;
}

bool DailyRewardController::IsClaimable(const Record& record, const DateTime& today) {
  // Date keys are yyyymmdd numbers, so comparing them as integers follows the calendar, across a
  // new year too.
  if (record.lastDate > 0) return reward_calendar::DateKey(today) > record.lastDate;
  // Without a date only equality can be tested: any day of the year other than the last claimed
  // one is allowed, and -1 means nothing was claimed yet.
  return record.lastDay < 0 || record.lastDay != reward_calendar::DayOfYear(today);
}

DailyRewardController::Record DailyRewardController::AfterClaim(const Record& record, const DateTime& today) {
  Record r = record;
  // Steps by one however many days have passed since the last claim, and wraps from 6 to 0.
  r.progress = (record.progress + 1) % reward_tables::kDailyCount;
  r.lastDay = reward_calendar::DayOfYear(today);
  r.lastDate = reward_calendar::DateKey(today);
  return r;
}

void DailyRewardController::Write(KeyValueStorage& storage, const Record& record) {
  storage.SetInt(kProgressKey, record.progress);
  storage.SetInt(kLastDayKey, record.lastDay);
  storage.SetInt(kLastDateKey, record.lastDate);
}

bool DailyRewardController::ShouldOpenDailyReward() {
  KeyValueStorage* storage = Storage();
  // A pending claim counts as not due, because storage still shows the day as open and a second
  // pop-up could be queued for it.
  if (!storage || claimPending_ || !LevelDataController::IsLevelWon(kUnlockHotel, kUnlockLevel)) return false;
  return IsClaimable(Read(*storage), reward_calendar::LocalNow());
}

void DailyRewardController::Spawn() {
  LobbyState* lobby = LobbyState::Find();
  if (!lobby) return;
  GameObject* holder = lobby->SpawnPopupHolder({});
  auto* ph = holder ? holder->GetComponent<PopupHolder>() : nullptr;
  if (!ph) return;
  auto* opener = holder->AddComponent<DailyRewardOpener>();
  opener->sub = lobby->subStateMachine;
  Ref<DailyRewardOpener> armed = opener;
  // Until the placeholder starts, due stays false and the opener's Update does nothing.
  ph->onStart = [armed] {
    if (armed) armed->due = true;
  };
}

void DailyRewardOpener::Update() {
  if (!due) return;
  ScreenStateMachine* machine = sub.Get();
  auto* screen =
      machine ? dynamic_cast<DailyRewardController*>(machine->GetState(DailyRewardController::kStateName)) : nullptr;
  // Claimed meanwhile (from the side button), or no pop-up to show: the queue goes on.
  if (!screen || !DailyRewardController::ShouldOpenDailyReward()) {
    // Destroying the placeholder is what lets the queue move on.
    due = false;
    Destroy(&gameObject());
    return;
  }
  // A screen the player opened first (the play panel) is not taken from them.
  const std::string& current = machine->CurrentStateName();
  // Leaves due set, so the test is repeated at every update until the overlay is free.
  if (machine->IsTransitioning() || !(current.empty() || current == "EmptyState")) return;
  due = false;
  // Handed over before the state change, so that from the moment the screen is entered its exit
  // paths can release the placeholder.
  screen->popupHolder = &gameObject();
  machine->ChangeState(DailyRewardController::kStateName);
}

void DailyRewardController::SpawnIfDue() {
  if (ShouldOpenDailyReward()) Spawn();
}

// ---- the pop-up ----

void DailyRewardController::OnEnter() {
  AudioOut::Play(openClip);
  if (auto* bar = CurrencyState::TryInstance()) {
    bar->ChangeState("EmptyState", true);
    barHidden_ = true;
  }
  Refresh();
}

// Redraws the days, the claim button and the note from storage. Without storage a default record
// is used, which shows day 0 as next.
void DailyRewardController::Refresh() {
  KeyValueStorage* storage = Storage();
  const Record record = storage ? Read(*storage) : Record{};
  const std::vector<Pack> packs = reward_tables::Load(reward_tables::kDailyRewards);
  for (auto& e : elements) {
    if (!e) continue;
    e->gameObject().SetActive(true);
    // Keeps a wrong index_ set in the layout from reading outside the bundles.
    const int d = std::clamp(e->index_, 0, reward_tables::kDailyCount - 1);
    e->Show(packs[static_cast<std::size_t>(d)], record.progress);
  }
  const bool unlocked = LevelDataController::IsLevelWon(kUnlockHotel, kUnlockLevel);
  const bool claimable = unlocked && !claimPending_ && IsClaimable(record, reward_calendar::LocalNow());
  if (claimBtn) claimBtn->interactable = claimable;
  screen_tools::SetActive(claimBtn ? &claimBtn->gameObject() : nullptr, claimable);
  std::string text;
  if (!unlocked)
    text = Localization::Format(Localization::Get("daily_locked", "Daily rewards open after level {0}."),
                                {std::to_string(kUnlockLevel)});
  else if (!claimable)
    text = Localization::Format(
        Localization::Get("daily_come_back", "Come back tomorrow! Next reward in {0}"),
        {reward_calendar::ClockText(reward_calendar::SecondsToMidnight(reward_calendar::LocalNow()))});
  else
    text = Localization::Get("daily_today", "Your reward for today is ready.");
  screen_tools::SetText(note.Get(), text);
}

void DailyRewardController::OnClickClaim() {
  KeyValueStorage* storage = Storage();
  if (!storage || IsDisappearing() || claimPending_) return;
  // Checked again: the pop-up may have stood open past midnight, or on a day already claimed.
  const Record record = Read(*storage);
  if (!LevelDataController::IsLevelWon(kUnlockHotel, kUnlockLevel) ||
      !IsClaimable(record, reward_calendar::LocalNow())) {
    Refresh();
    return;
  }
  const std::vector<Pack> packs = reward_tables::Load(reward_tables::kDailyRewards);
  // The bundle is picked now and copied into the routine, so what is granted is the day that was
  // on show at the tap.
  const Pack pack = packs[static_cast<std::size_t>(record.progress)];
  PlayDisappear();
  ShowBar();
  Ref<DailyRewardController> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kLeaveSeconds), [self, pack] {
    if (!self) return;
    for (auto& e : self->elements) screen_tools::SetActive(e ? &e->gameObject() : nullptr, false);
    Ref<GameObject> holder = self->popupHolder;
    // Emptied before ExitState, since OnExit would otherwise destroy the placeholder and the queue
    // would show its next pop-up under the open reward panel. From here onClose releases it.
    self->popupHolder.Reset();
    RewardPanel::Request r;
    r.pack = pack;
    r.shouldPlayReward = false;
    r.shouldClaim = true;
    r.canShowAds = true;
    r.adsName = "x2Lobby";
    r.skin = 2;
    // The day is marked with the grant, so a game closed before the claim keeps the day.
    r.onClaim = [] {
      // The record is read afresh and stamped with the moment of the claim, not of the tap.
      claimPending_ = false;
      if (KeyValueStorage* storage = Storage())
        Write(*storage, AfterClaim(Read(*storage), reward_calendar::LocalNow()));
    };
    r.onClose = [holder] {
      // Also covers closing without a claim: the flag is dropped, the record is unchanged, and the
      // day is due again.
      claimPending_ = false;
      if (holder) Destroy(holder.Get());
    };
    // Set before Open, so a callback that clears the flag cannot be overwritten afterwards.
    claimPending_ = true;
    RewardPanel::Open(std::move(r));
    // Last: leaving ends this routine.
    if (ScreenStateMachine* m = self->Machine()) m->ExitState();
  }));
}

// Called when claiming, when closing and again from OnExit; the flag makes the bar go back only
// once for each time OnEnter hid it.
void DailyRewardController::ShowBar() {
  if (!barHidden_) return;
  barHidden_ = false;
  if (auto* bar = CurrencyState::TryInstance()) bar->ReturnToPreviousState();
}

void DailyRewardController::OnExit() {
  ShowBar();
  // Replaced by another screen: the queue must not wait for it.
  if (popupHolder) Destroy(popupHolder.Get());
  popupHolder.Reset();
}

void DailyRewardController::OnClickClose() {
  // Ignores taps once the screen is leaving, so closing cannot cut across a claim already started.
  if (IsDisappearing()) return;
  PlayDisappear();
  ShowBar();
  screen_tools::ReleaseAndExitAfter(*this, popupHolder, kLeaveSeconds);
}

}  // namespace hotel
