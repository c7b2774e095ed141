/*
 * Shows a bundle of rewards in a pop-up and adds it to the player's save. Open creates the panel
 * and stores the request, and Init reveals it after a short delay, with or without the box
 * opening. The claim button then runs ClaimReward, the flying effects and Finish, which calls the
 * caller's callbacks and destroys the panel. A video watched before that doubles multiplier_,
 * while paidShares_ counts what the save already holds; the difference is what Grant adds.
 * hasClaimReward_ and closed_ keep the payout and the callbacks from running twice, also when the
 * panel is destroyed unclaimed.
 */
#include "screens/rewards/RewardPanel.h"

#include <algorithm>
#include <limits>

#include "ads/AdsController.h"
#include "core/MessageManager.h"
#include "data/DataController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/RectTransform.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"
#include "screens/lobby/HeartClock.h"
#include "services/APIController.h"
#include "services/AnalyticsController.h"

namespace hotel {
namespace {

constexpr double kSkinDelay = 0.06;  // real time
constexpr double kBoxShakeSeconds = 2.5;
constexpr double kOpenSeconds = 0.5;

// Adds in 64 bits and then limits the result to what an int holds, so 2147483600 + 100 stops at
// 2147483647 instead of wrapping to a negative balance.
int AddClamped(std::int64_t a, std::int64_t b) {
  return static_cast<int>(std::clamp<std::int64_t>(a + b, 0, std::numeric_limits<int>::max()));
}

std::string Times(std::int64_t amount) { return "x" + std::to_string(amount); }

}  // namespace

void RewardElement::Init(const std::string& amount) {
  screen_tools::SetText(rewardAmount.Get(), amount);
  gameObject().SetActive(true);
}

// The plus sign is found by position, so it has to stay the fourth child of the element.
void RewardElement::HidePlusSign() { screen_tools::SetActive(gameObject().GetChild(3), false); }
void RewardElement::ShowPlusSign() { screen_tools::SetActive(gameObject().GetChild(3), true); }

// ---- spawning ----

void RewardPanel::Spawn(const Pack& pack, bool shouldPlayReward, std::function<void()> onClose, bool shouldClaim,
                        bool canShowAds, const std::string& adsName, int skin) {
  Request r;
  r.pack = pack;
  r.shouldPlayReward = shouldPlayReward;
  r.onClose = std::move(onClose);
  r.shouldClaim = shouldClaim;
  r.canShowAds = canShowAds;
  r.adsName = adsName;
  r.skin = skin;
  Open(std::move(r));
}

void RewardPanel::SpawnPaid(const Pack& pack, bool shouldPlayReward, std::function<void()> onClose, bool canShowAds,
                            const std::string& adsName, int skin) {
  Request r;
  r.pack = pack;
  r.shouldPlayReward = shouldPlayReward;
  r.onClose = std::move(onClose);
  r.canShowAds = canShowAds;
  r.adsName = adsName;
  r.skin = skin;
  // Marks the bundle as already in the save. Open turns this into one paid share, so only a
  // doubling adds anything more.
  r.alreadyPaid = true;
  Open(std::move(r));
}

GameObject* RewardPanel::Open(Request request) {
  // Done before anything else, so the panel and the direct grant below work with the same cleaned
  // bundle.
  request.pack = CleanPack(std::move(request.pack));
  Template* t = nullptr;
  Scene* scene = nullptr;
  if (Engine::HasCurrent()) {
    scene = Engine::Current().Scenes().GetActiveScene();
    t = TemplateLibrary::Of(Engine::Current())->Find(kTemplate);
  }
  GameObject* panelObject = nullptr;
  if (t && scene) {
    // Beside the lobby's pop-ups when there are any, so it draws over the lobby's screens.
    if (GameObject* layer = scene->Find("PopupCanvas/Popups")) panelObject = t->Instantiate(layer, {});
    else
      panelObject = t->Instantiate(*scene, {});
  }
  RewardPanel* panel = panelObject ? panelObject->GetComponent<RewardPanel>() : nullptr;
  // Without a panel the player still gets the reward and the caller still gets both callbacks, in
  // the usual order of claim, then close. Callers must therefore be ready for them to run before
  // Open returns.
  if (!panel) {
    if (panelObject) Destroy(panelObject);
    Log::Warning("no reward panel to show '" + request.pack.id + "'; granted at once");
    if (request.shouldClaim && !request.alreadyPaid) Grant(request.pack, 1);
    if (request.onClaim) request.onClaim();
    if (request.onClose) request.onClose();
    return nullptr;
  }
  panel->pack_ = request.pack;
  panel->adsName = request.adsName;
  panel->onClaim_ = std::move(request.onClaim);
  panel->onClose_ = std::move(request.onClose);
  // A request that should not claim starts out as claimed, which turns ClaimReward into a no-op.
  panel->hasClaimReward_ = !request.shouldClaim;
  panel->paidShares_ = request.alreadyPaid ? 1 : 0;
  panel->wantsAd_ = request.canShowAds;
  // The contents stay hidden until Init switches them on. The bundle and callbacks are already
  // stored, so a panel destroyed during this delay still pays through OnDestroy.
  for (auto& child : panelObject->children()) child->SetActive(false);
  Ref<RewardPanel> self = panel;
  const bool play = request.shouldPlayReward;
  const int skin = request.skin;
  panel->StartRoutine(AfterRealtime(RealSeconds(kSpawnDelay), [self, play, skin] {
    if (self) self->StartRoutine(Init(self, play, skin));
  }));
  return panelObject;
}

// ---- showing ----

Routine RewardPanel::Init(Ref<RewardPanel> self, bool shouldPlayReward, int skin) {
  if (!self) co_return;
  for (auto& child : self->gameObject().children()) child->SetActive(true);
  self->PlayAppearIfAny();
  const bool offer = self->wantsAd_ && AdsController::CanOfferVideo(self->adsName);
  // From here on wantsAd_ means that a video is really on offer, and OnClickWatchAd relies on it.
  self->wantsAd_ = offer;
  if (offer) {
    if (auto* analytics = AnalyticsController::TryInstance()) analytics->TrackAdShow(self->adsName);
  } else {
    screen_tools::SetActive(self->watchAdRewardBtn.Get(), false);
    self->CentreClaim();
  }
  for (auto& row : self->rewardContainers) screen_tools::SetActive(row.Get(), false);
  self->multiplier_ = 1;
  self->ShowRewards();
  screen_tools::SetText(self->title.Get(), Localization::Get("reward_title", "You got"));

  // Any skin other than 1 is treated as 2, for the box animation as well as for the sprite.
  const std::string skinName = skin == 1 ? "1" : "2";
  if (shouldPlayReward) {
    co_await WaitRealtime(RealSeconds(kSkinDelay));
    if (!self) co_return;
    if (self->lootBox) self->lootBox->SetSkin(skinName);
    screen_tools::SetSprite(self->boxImage.Get(), self->boxSprites, skin == 1 ? 0 : 1);
    co_await WaitRealtime(RealSeconds(kBoxShakeSeconds));
    // The panel can be destroyed during any of these waits, so self is tested again after each
    // one.
    if (!self) co_return;
    AudioOut::Play(self->boxOpenClip);
    if (self->lootBox) self->lootBox->Play("Open");
    co_await WaitRealtime(RealSeconds(kOpenSeconds));
    if (!self) co_return;
  } else {
    screen_tools::SetActive(self->boxView.Get(), false);
    co_await WaitRealtime(RealSeconds(kSkinDelay));
    if (!self) co_return;
    AudioOut::Play(self->boxOpenClip);
  }
  if (self->views) self->views->ChangeStateByIndex(1);
  // Both buttons ignore clicks until this is set, so nothing can be claimed while the box is still
  // opening.
  self->opened_ = true;
}

void RewardPanel::PlayAppearIfAny() {
  if (auto* a = gameObject().GetComponent<Animator>()) a->Play("Appear");
}

void RewardPanel::CentreClaim() {
  if (!claimBtn) return;
  if (auto* rect = claimBtn->GetComponent<RectTransform>()) rect->anchoredPosition.x = 0;
}

std::vector<std::pair<int, std::string>> RewardPanel::SlotTexts(const Pack& pack, int multiplier) {
  const std::int64_t m = std::max(1, multiplier);
  std::vector<std::pair<int, std::string>> out;
  if (pack.gem > 0) out.emplace_back(kGemSlot, Times(m * pack.gem));
  if (pack.coin > 0) out.emplace_back(kCoinSlot, Times(m * pack.coin));
  // Multiplies before dividing, so no minutes are lost: 90 seconds doubled read "3m", not twice
  // "1m".
  if (pack.unlimitedHeartTime > 0)
    out.emplace_back(kEnergySlot, std::to_string(m * pack.unlimitedHeartTime / 60) + "m");
  // The two lists are read in pairs; entries without a partner in the other list are ignored.
  const std::size_t n = std::min(pack.items.size(), pack.amounts.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int slot = pack.items[i] / 1000000;
    if (pack.amounts[i] <= 0 || slot < 1 || slot > 5) continue;
    // Two entries of one kind share its slot; the later one would hide the first.
    auto same = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == slot; });
    if (same != out.end()) out.erase(same);
    // Adds up all entries with the same id. For ids {3000001, 3000001} with amounts {2, 3}, both
    // passes compute 5, and the second replaces the first, leaving a single "x5".
    std::int64_t total = 0;
    for (std::size_t j = 0; j < n; ++j)
      if (pack.items[j] == pack.items[i] && pack.amounts[j] > 0) total += pack.amounts[j];
    out.emplace_back(slot, Times(m * total));
  }
  return out;
}

void RewardPanel::ShowRewards() {
  // This runs again after a doubling, so everything is hidden first and Init switches the needed
  // elements back on.
  for (auto& e : rewardElements) screen_tools::SetActive(e ? &e->gameObject() : nullptr, false);
  const auto slots = SlotTexts(pack_, multiplier_);
  const std::size_t count = slots.size();
  // Up to four rewards share one row; more are split with the smaller half on top, so five become
  // 2 and 3.
  const std::size_t firstRow = count <= 4 ? count : count / 2;
  // One row sits where the two would be centred.
  if (rowY_.empty())
    for (auto& row : rewardContainers) {
      // The rows' original heights are kept from the first call. The first row may be moved below,
      // and a second call would otherwise average from the moved position.
      auto* rect = row ? row->GetComponent<RectTransform>() : nullptr;
      rowY_.push_back(rect ? rect->anchoredPosition.y : 0);
    }
  // With rows at 100 and -100, a single row sits at 0, and two rows keep their own heights.
  if (rowY_.size() >= 2)
    if (auto* rect = rewardContainers[0] ? rewardContainers[0]->GetComponent<RectTransform>() : nullptr)
      rect->anchoredPosition.y = firstRow == count ? (rowY_[0] + rowY_[1]) / 2 : rowY_[0];
  for (std::size_t row = 0; row < 2; ++row) {
    const std::size_t begin = row == 0 ? 0 : firstRow;
    const std::size_t end = row == 0 ? firstRow : count;
    GameObject* container = row < rewardContainers.size() ? rewardContainers[row].Get() : nullptr;
    if (!container) continue;
    container->SetActive(end > begin);
    for (std::size_t i = begin; i < end; ++i) {
      const auto [slot, textValue] = slots[i];
      RewardElement* e = slot < static_cast<int>(rewardElements.size()) ? rewardElements[slot].Get() : nullptr;
      if (!e) continue;
      // An element can land in either row, depending on how many rewards there are, so it is
      // attached to its row each time.
      e->gameObject().SetParent(container);
      // Spreads the row evenly around its centre: three entries sit at -1, 0 and 1 slot widths,
      // two at -0.5 and 0.5.
      if (auto* rect = e->gameObject().GetComponent<RectTransform>())
        rect->anchoredPosition = {(static_cast<float>(i - begin) - static_cast<float>(end - begin - 1) / 2) * slotWidth,
                                  0};
      e->Init(textValue);
      if (i == begin) e->HidePlusSign();
      else
        e->ShowPlusSign();
    }
  }
}

// ---- claiming ----

bool RewardPanel::Grant(const Pack& pack, int shares) {
  auto* data = DataController::TryInstance();
  // Zero shares is a normal case: a prepaid bundle that was not doubled ends here, without a save
  // or analytics.
  if (!data || !data->gameData || shares <= 0) return false;
  GameData& d = *data->gameData;
  const std::int64_t m = shares;
  if (pack.gem > 0) d.gem = AddClamped(d.gem, m * pack.gem);
  if (pack.coin > 0) d.coin = AddClamped(d.coin, m * pack.coin);
  // Written even when 0, which restamps what is left, as the energy bar expects.
  const double now = HeartClock::UtcNow();
  const int left = HeartClock::UnlimitedLeft(d.unlimitedHeartDuration, d.unlimitedHeartTimeStamp, now);
  // New energy time is added to what is left and counted from now: 600 seconds left plus two
  // shares of 1800 give 4200.
  d.unlimitedHeartDuration = AddClamped(left, m * std::max(0, pack.unlimitedHeartTime));
  d.unlimitedHeartTimeStamp = now;
  const std::size_t n = std::min(pack.items.size(), pack.amounts.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (pack.amounts[i] <= 0) continue;
    BoostState* boost = d.GetBoost(pack.items[i]);
    if (!boost) {
      // A boost the player has never had starts at 0. The pointer is taken after push_back,
      // because growing the vector can move its elements.
      d.boosts.push_back({pack.items[i], 0, true});
      boost = &d.boosts.back();
    }
    boost->quantity = AddClamped(boost->quantity, m * pack.amounts[i]);
  }
  data->SaveData();
  if (auto* analytics = AnalyticsController::TryInstance()) {
    if (pack.gem > 0) analytics->LogGemEarn(pack.id, static_cast<int>(m * pack.gem));
    if (pack.coin > 0) analytics->LogCoinEarn(pack.id, static_cast<int>(m * pack.coin));
  }
  return true;
}

void RewardPanel::ClaimReward() {
  if (hasClaimReward_) return;
  hasClaimReward_ = true;
  // Normally 1 - 0 = 1 share, or 2 after a video. A prepaid bundle gives 1 - 1 = 0, or 1 after a
  // video.
  Grant(pack_, multiplier_ - paidShares_);
}

void RewardPanel::OnClickReceiveReward() {
  if (closed_ || !opened_) return;
  auto* data = DataController::TryInstance();
  // Read before ClaimReward changes the totals, since the effects count up from here. Coins are at
  // index 0 and gems at index 1.
  beforeClaim_ = {data ? data->Coin() : 0, data ? data->Gem() : 0};
  if (paidShares_ > 0) {
    // What the save already held is shown arriving as well.
    beforeClaim_[0] = std::max(0, beforeClaim_[0] - paidShares_ * pack_.coin);
    beforeClaim_[1] = std::max(0, beforeClaim_[1] - paidShares_ * pack_.gem);
  }
  // Has to be worked out before ClaimReward, which sets the flag. A panel that only displays a
  // reward gets no flying effects.
  const bool claims = !hasClaimReward_ || paidShares_ > 0;
  ClaimReward();
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(PellMessageType::OnDataChange));
  if (claims) SpawnClaimEffect();
  Finish();
}

void RewardPanel::SpawnClaimEffect() {
  auto* bar = CurrencyState::TryInstance();
  if (!bar || beforeClaim_.size() < 2) return;
  auto slotObject = [&](int slot) -> GameObject* {
    RewardElement* e = slot < static_cast<int>(rewardElements.size()) ? rewardElements[slot].Get() : nullptr;
    // A reward without an element of its own flies from the panel itself.
    return e ? &e->gameObject() : &gameObject();
  };
  if (pack_.gem > 0) bar->IncreaseGemEffect(slotObject(kGemSlot), multiplier_ * pack_.gem, beforeClaim_[1]);
  if (pack_.coin > 0) bar->IncreaseCoinEffect(slotObject(kCoinSlot), multiplier_ * pack_.coin, beforeClaim_[0]);
  if (pack_.unlimitedHeartTime > 0) bar->UnlimitedHeart(slotObject(kEnergySlot));
  AudioOut::Play(rewardClip);
}

void RewardPanel::Finish() {
  if (closed_) return;
  // Set before the callbacks, so a destruction they cause finds the panel closed and does not
  // report again.
  closed_ = true;
  // The claim callback goes first: the ad ladder stamps its rung there and reads the stamps again
  // after the close. Each callback is moved out before its call, so it cannot run a second time.
  if (auto claimed = std::move(onClaim_)) claimed();
  onClaim_ = nullptr;
  if (auto close = std::move(onClose_)) close();
  onClose_ = nullptr;
  if (!gameObject().destroyQueued()) Destroy(&gameObject());
}

void RewardPanel::OnDestroy() {
  // Gone without a claim (the game quits, the scene changes): the reward is still paid,
  // and the caller still hears of it.
  if (closed_) return;
  // Pays the current multiplier, so a doubling already earned is kept. No effects or data message
  // are sent on this path.
  ClaimReward();
  closed_ = true;
  if (auto claimed = std::move(onClaim_)) claimed();
  if (auto close = std::move(onClose_)) close();
}

// ---- the video ----

void RewardPanel::OnClickWatchAd() {
  if (closed_ || !opened_ || !wantsAd_) return;
  // A panel offers its video once; cleared before the video starts, this makes further clicks do
  // nothing.
  wantsAd_ = false;
  screen_tools::SetActive(watchAdRewardBtn.Get(), false);
  if (claimBtn)
    if (auto* rect = claimBtn->GetComponent<RectTransform>()) screen_tools::MoveToHorizontalCentre(rect, 0.25f, 0);
  auto* ads = AdsController::TryInstance();
  if (!ads) return;
  Ref<RewardPanel> self = this;
  ads->ShowVideoReward(
      [self] {
        if (self) self->OnEarnReward();
      },
      [self] {
        if (self) self->OnUserClosedAds();
      });
}

void RewardPanel::OnEarnReward() {
  // A video that ends after the claim doubles nothing.
  if (closed_ || hasClaimReward_ || multiplier_ != 1) return;
  multiplier_ = 2;
  if (auto* api = APIController::TryInstance()) api->LogAdViewed(adsName);
  Ref<RewardPanel> self = this;
  StartRoutine(AfterRealtime(RealSeconds(0), [self] {
    if (!self) return;
    if (auto* ads = AdsController::TryInstance()) ads->OnWatchAdsCompleted(self->adsName);
  }));
  // Redraws the amounts with the new multiplier, so "x60" becomes "x120"; the save changes only at
  // the claim.
  ShowRewards();
}

}  // namespace hotel
