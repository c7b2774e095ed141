/*
 * Runs a daily ladder of video rewards and a one-time gem gift, both paid out through RewardPanel.
 * The ladder's progress lives in key-value storage, as one time stamp per rung, and Refresh
 * rebuilds the whole view from those stamps. A watched video leads from OnClickFreeGem through
 * OnEarnReward to GiveRung, which picks the next rung and opens the reward panel. That panel's
 * claim callback writes the stamp and its close callback starts a new refresh. ClaimedToday has to
 * run before stamps are read as today's progress, because it clears those of an earlier day.
 */
#include "screens/rewards/FreeGemAdPanel.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStorage.h"
#include "platform/Localization.h"
#include "platform/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenStateMachine.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"
#include "screens/rewards/RewardCalendar.h"
#include "screens/rewards/RewardPanel.h"
#include "services/APIController.h"
#include "services/AnalyticsController.h"

namespace hotel {
namespace {

KeyValueStorage* Storage() { return Engine::HasCurrent() ? &Engine::Current().Storage() : nullptr; }

constexpr int kRungs = reward_tables::kAdCount;

}  // namespace

// ---- a rung ----

void AdRewardElement::Init(const Pack& pack) {
  // A bundle shows one part only, tried in the order gems, coins, unlimited energy, first item.
  // The energy time is divided by 60 for its label, so 1800 reads "30m". An item's slot is its id
  // divided by a million, so 3000001 uses the icon at index 3.
  AdPack = pack;
  screen_tools::SetText(number.Get(), std::to_string(index_ + 1));
  int slot = RewardPanel::kGemSlot;
  std::string text;
  if (pack.gem > 0) {
    text = "x" + std::to_string(pack.gem);
  } else if (pack.coin > 0) {
    slot = RewardPanel::kCoinSlot;
    text = "x" + std::to_string(pack.coin);
  } else if (pack.unlimitedHeartTime > 0) {
    slot = RewardPanel::kEnergySlot;
    text = std::to_string(pack.unlimitedHeartTime / 60) + "m";
  } else if (!pack.items.empty() && !pack.amounts.empty()) {
    slot = pack.items[0] / 1000000;
    text = std::to_string(pack.amounts[0]);
  }
  screen_tools::SetSprite(icon.Get(), itemIcons, slot);
  screen_tools::SetText(amount.Get(), text);
}

void AdRewardElement::UpdateStatus(bool claimed, int claimedCount) {
  screen_tools::SetActive(tick.Get(), claimed);
  screen_tools::SetActive(mask.Get(), claimed);
  // Indexes start at 0, so the claimed count is also the index of the next rung: with 3 claimed,
  // the element with index 3, labelled "4", lights up.
  screen_tools::SetActive(highlight.Get(), claimedCount == index_);
}

// ---- the ladder's rules ----

int FreeGemAdPanel::ClaimedToday(KeyValueStorage& storage, const std::vector<Pack>& packs, int todayKey) {
  if (packs.empty()) return 0;
  // The first rung's stamp dates the whole ladder. This works because NextRung hands rungs out in
  // order, so the first is stamped before the others.
  const float first = storage.GetFloat(StampKey(packs[0]), -1.f);
  const bool used = std::isfinite(first) && first > 0;
  if (used && reward_calendar::DateKeyOfStamp(first) >= todayKey) {
    int count = 0;
    for (const Pack& p : packs) {
      const float s = storage.GetFloat(StampKey(p), -1.f);
      if (std::isfinite(s) && s > 0) ++count;
    }
    return count;
  }
  // Stamps that are already -1 are not written again, so a fresh ladder causes no storage writes.
  for (const Pack& p : packs)
    if (storage.GetFloat(StampKey(p), -1.f) != -1.f) storage.SetFloat(StampKey(p), -1.f);
  return 0;
}

// Call ClaimedToday first, or yesterday's stamps still count as claimed here. An empty list gives
// -1, which is no valid index, so callers must rule that out beforehand.
int FreeGemAdPanel::NextRung(const KeyValueStorage& storage, const std::vector<Pack>& packs) {
  for (std::size_t i = 0; i < packs.size(); ++i) {
    const float s = storage.GetFloat(StampKey(packs[i]), -1.f);
    if (!(std::isfinite(s) && s > 0)) return static_cast<int>(i);
  }
  return static_cast<int>(packs.size()) - 1;
}

float FreeGemAdPanel::Fill(int count) {
  // The last step jumps to a full bar. With twenty rungs, 18 claimed give about 0.945 and 19
  // already give 1.
  if (count > kRungs - 2) return 1.f;
  return static_cast<float>(count) * 0.05229474f + 0.0037f;
}

// ---- the panel ----

void FreeGemAdPanel::OnEnter() {
  if (auto* bar = CurrencyState::TryInstance()) {
    bar->ChangeState("CoinGemEnergyState", true);
    // Remembers that this panel changed the bar's state, so that RestoreBar undoes it once and
    // leaves the bar alone otherwise.
    barPushed_ = true;
  }
  InitPanel();
}

// Both OnClickClose and OnExit come here. The flag is cleared at the first call, so a normal close
// does not step the bar back twice.
void FreeGemAdPanel::RestoreBar() {
  if (!barPushed_) return;
  barPushed_ = false;
  if (auto* bar = CurrencyState::TryInstance()) bar->ReturnToPreviousState();
}

void FreeGemAdPanel::OnExit() {
  RestoreBar();
  StopRoutine(countDown_);
}

void FreeGemAdPanel::InitPanel() { StartRoutine(Initialise(this)); }

Routine FreeGemAdPanel::Initialise(Ref<FreeGemAdPanel> self) {
  co_await WaitRealtime(RealSeconds(kInitDelay));
  // The panel may have been destroyed during the wait, which is why the routine holds a Ref and
  // tests it before use.
  if (!self) co_return;
  self->Refresh();
  // InitPanel runs again after each reward, so the old countdown is stopped first; otherwise
  // several would tick side by side.
  self->StopRoutine(self->countDown_);
  self->countDown_ = self->StartRoutine(CountDown(self));
}

void FreeGemAdPanel::Refresh() {
  KeyValueStorage* storage = Storage();
  packs_ = reward_tables::Load(reward_tables::kAdRewards);
  shownDate_ = reward_calendar::DateKey(reward_calendar::LocalNow());
  // This may clear old stamps, so it has to come before the loop below reads them for the ticks.
  count_ = storage ? ClaimedToday(*storage, packs_, shownDate_) : 0;
  watchEnabled_ = count_ < kRungs && !rewardPending_ && AdsController::CanOfferVideo(kPlacement);
  if (watchEnabled_)
    if (auto* analytics = AnalyticsController::TryInstance()) analytics->TrackAdShow(kPlacement);
  if (watchBtn) {
    watchBtn->interactable = watchEnabled_;
    GameObject& o = watchBtn->gameObject();
    auto* group = o.GetComponent<CanvasGroup>();
    if (!group) group = o.AddComponent<CanvasGroup>();
    group->alpha = watchEnabled_ ? 1.f : 0.5f;
  }
  for (auto& e : elements) {
    if (!e) continue;
    const int i = std::clamp(e->index_, 0, kRungs - 1);
    e->Init(packs_[static_cast<std::size_t>(i)]);
    const float s = storage ? storage->GetFloat(StampKey(packs_[static_cast<std::size_t>(i)]), -1.f) : -1.f;
    e->UpdateStatus(std::isfinite(s) && s > 0, count_);
  }
  screen_tools::SetText(countText.Get(), std::to_string(count_) + "/" + std::to_string(kRungs));
  const float fill = Fill(count_);
  if (progressBar) progressBar->SetFillAmount(fill);
  // The upper limit matches the point where Fill jumps to 1, so the marker shows only while the
  // bar is partly filled.
  screen_tools::SetActive(marker.Get(), count_ >= 1 && count_ <= kRungs - 2);
  // The marker rides the fill's end: it sits in the bar, anchored at its left edge.
  if (marker && progressBar)
    if (auto* rect = marker->GetComponent<RectTransform>())
      if (GameObject* track = marker->parent())
        if (auto* bar = track->GetComponent<RectTransform>())
          rect->anchoredPosition = {fill * bar->sizeDelta.x, rect->anchoredPosition.y};
  std::string text;
  if (count_ >= kRungs)
    text = Localization::Get("free_gem_done", "All of today's rewards are taken. Come back tomorrow!");
  else if (!AdsController::CanOfferVideo(kPlacement))
    text = Localization::Get("free_gem_no_video", "No video right now. Try again later.");
  else
    text = Localization::Get("free_gem_watch", "Watch a video for the next reward.");
  screen_tools::SetText(note.Get(), text);
  // Fifteen claimed rungs already scroll to the far end, and 3 give 0.2. A target of 0 or more
  // sets Update moving.
  scrollTarget_ = std::clamp(static_cast<float>(count_) / 15.f, 0.f, 1.f);
}

void FreeGemAdPanel::Update() {
  if (!scroll || scrollTarget_ < 0) return;
  const float at = scroll->HorizontalNormalizedPosition();
  // Close enough to the target, the view snaps to it and the target becomes -1, which ends the
  // movement and leaves the scroll position to the player.
  if (std::fabs(at - scrollTarget_) < 0.02f) {
    scroll->SetHorizontalNormalizedPosition(scrollTarget_);
    scrollTarget_ = -1;
    return;
  }
  // The step is one full scroll range per second of unscaled time, and min and max keep it from
  // passing the target.
  const float step = Time::unscaledDeltaTime();
  scroll->SetHorizontalNormalizedPosition(at < scrollTarget_ ? std::min(scrollTarget_, at + step)
                                                             : std::max(scrollTarget_, at - step));
}

Routine FreeGemAdPanel::CountDown(Ref<FreeGemAdPanel> self) {
  while (self) {
    const DateTime now = reward_calendar::LocalNow();
    // Midnight passed with the panel open: a new ladder.
    if (reward_calendar::DateKey(now) != self->shownDate_) self->Refresh();
    screen_tools::SetText(self->countDownText.Get(),
                          Localization::Format(Localization::Get("free_gem_reset", "New rewards in {0}"),
                                               {reward_calendar::ClockText(reward_calendar::SecondsToMidnight(now))}));
    co_await WaitRealtime(RealSeconds(1));
  }
}

void FreeGemAdPanel::OnClickFreeGem() {
  if (!watchEnabled_ || rewardPending_ || IsDisappearing()) return;
  auto* ads = AdsController::TryInstance();
  if (!ads) return;
  Ref<FreeGemAdPanel> self = this;
  // The second callback is empty: without an earned reward nothing has changed, so the button
  // stays usable.
  ads->ShowVideoReward(
      [self] {
        if (self) self->OnEarnReward();
      },
      [] {});
}

void FreeGemAdPanel::OnEarnReward() {
  if (rewardPending_) return;
  // Stays set until the reward panel closes, which blocks another video and a second payout of the
  // same one.
  rewardPending_ = true;
  if (auto* api = APIController::TryInstance()) api->LogAdViewed(kPlacement);
  Ref<FreeGemAdPanel> self = this;
  StartRoutine(AfterGameTime(GameSeconds(kRewardDelay), [self] {
    if (self) self->GiveRung();
  }));
}

void FreeGemAdPanel::GiveRung() {
  if (auto* ads = AdsController::TryInstance()) ads->OnWatchAdsCompleted(kPlacement);
  KeyValueStorage* storage = Storage();
  packs_ = reward_tables::Load(reward_tables::kAdRewards);
  if (!storage || packs_.empty()) {
    rewardPending_ = false;
    return;
  }
  // Called for its clearing, not its count: if midnight passed during the video, the old stamps go
  // and the reward is the first rung of the new day.
  ClaimedToday(*storage, packs_, reward_calendar::DateKey(reward_calendar::LocalNow()));
  const Pack pack = packs_[static_cast<std::size_t>(NextRung(*storage, packs_))];
  RewardPanel::Request r;
  r.pack = pack;
  r.shouldPlayReward = false;
  // The reward panel does the granting itself, and with canShowAds off it offers no doubling
  // video.
  r.shouldClaim = true;
  r.canShowAds = false;
  r.adsName = "x2Lobby";
  r.skin = 2;
  // The rung is stamped with the grant, also when the game closes on the panel, so it
  // is never paid twice.
  const std::string key = StampKey(pack);
  // Captures the key rather than this panel, so the stamp is written even if the ladder is gone by
  // then.
  r.onClaim = [key] {
    if (KeyValueStorage* s = Storage())
      s->SetFloat(key, reward_calendar::StampForStorage(reward_calendar::LocalStampNow()));
  };
  Ref<FreeGemAdPanel> self = this;
  r.onClose = [self] {
    if (!self) return;
    self->rewardPending_ = false;
    // An inactive panel is not refreshed here; OnEnter does that when it is next shown.
    if (self->gameObject().activeInHierarchy()) self->InitPanel();
  };
  RewardPanel::Open(std::move(r));
}

void FreeGemAdPanel::OnClickClose() {
  if (IsDisappearing()) return;
  PlayDisappear();
  // The bar goes back while the panel is still animating out, and the state itself is left only
  // after the delay below.
  RestoreBar();
  Ref<FreeGemAdPanel> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kLeaveSeconds), [self] {
    if (self)
      if (ScreenStateMachine* m = self->Machine()) m->ExitState();
  }));
}

// ---- the starter gift ----

void FreeGemPack::OnEnable() {
  KeyValueStorage* storage = Storage();
  // pending_ is static, so a gift object enabled while the reward panel is still open hides too,
  // although the key is not yet stored.
  if (pending_ || (storage && storage->GetInt(kKey, 0) != 0)) gameObject().SetActive(false);
}

void FreeGemPack::OnClickClaim() {
  KeyValueStorage* storage = Storage();
  if (!storage || pending_ || storage->GetInt(kKey, 0) != 0) return;
  pending_ = true;
  gameObject().SetActive(false);
  RewardPanel::Request r;
  r.pack.id = "free_gem_starter";
  r.pack.gem = kGems;
  r.shouldPlayReward = false;
  r.shouldClaim = true;
  r.canShowAds = false;
  r.adsName = "default";
  r.skin = 2;
  // Neither callback captures the gift object, so the claim is recorded even if that object no
  // longer exists.
  r.onClaim = [] {
    pending_ = false;
    if (KeyValueStorage* s = Storage()) s->SetInt(kKey, 1);
  };
  r.onClose = [] { pending_ = false; };
  RewardPanel::Open(std::move(r));
}

}  // namespace hotel
