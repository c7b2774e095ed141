/*
 * Offers to continue a stopped session for gems, for a video or, the first time, for free, and
 * passes the player's answer on. OnEnter works out the offer and resets the per-showing flags;
 * buying, watching a video and closing then compete for `answered_`, which lets one of them
 * through. An accepted offer changes the session at once in ActiveSecondChance, while a refusal
 * reaches it only after the closing animation. Both end in Leave, which exits the state machine
 * last.
 */
#include "screens/level/SecondChanceState.h"

#include "core/GameController.h"
#include "data/DataController.h"
#include "data/LevelRules.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/Text.h"
#include "screens/events/ReputationConfirmEvent.h"
#include "screens/level/PlayState.h"
#include "screens/level/ScreenServices.h"
#include "screens/level/ScreenTools.h"

namespace hotel {
namespace {

constexpr double kVideoRewardDelay = 0.1;  // real time

bool HasSecondChanceTutorial() {
  auto* data = DataController::TryInstance();
  return data && data->HasTutorial(SecondChanceState::kTutorialId);
}

PlayState* FindHud(const GameObject& near) {
  std::vector<PlayState*> found;
  if (Scene* scene = near.scene()) scene->FindComponents(found, true);
  return found.empty() ? nullptr : found.front();
}

}  // namespace

bool SecondChanceState::ShouldShowSecondChanceWithVideo() {
  // The tutorial mark is written by OnEnter when the free offer is shown, so videos are held back
  // until that has happened once.
  return ScreenServices::VideoReady(adsName) && HasSecondChanceTutorial();
}

int SecondChanceState::RetryCost() const {
  // The free flag outranks the reason play stopped. Otherwise the price is 50 at the limit and 30
  // in other cases, including when there is no session.
  if (shouldFreeSecondChance) return 0;
  auto* session = GameController::TryInstance();
  return session && session->LimitReach() ? GEM_LIMIT : GEM_VIOLATE;
}

ScreenStateMachine* SecondChanceState::OwnMachine() const {
  return sub2StateMachine ? sub2StateMachine.Get() : Machine();
}

void SecondChanceState::OnEnter() {
  shouldFreeSecondChance = false;
  answered_ = false;
  if (!playState) playState = FindHud(gameObject());

  // The label is written while the free flag is still off, so it reads 50 or 30 even on the free
  // showing. There, showPrice(false) hides the price children and shows child 2 instead.
  screen_tools::SetText(gemCostText.Get(), std::to_string(RetryCost()));
  ScreenServices::ShowCurrencyView("GemState");

  auto* session = GameController::TryInstance();
  const bool limit = session && session->LimitReach();
  if (limit) {
    screen_tools::SetText(description.Get(), Localization::Get("sc_limit_des", "+3 Guests, +60 Seconds"));
    screen_tools::SetText(adsDescription.Get(), Localization::Get("sc_limit_des_ads", "+1 Guest, +20 Seconds"));
  } else {
    screen_tools::SetText(description.Get(),
                          Localization::Get("sc_violate_des", "Continue\n+1 Yummy Candy, +1 Magic Hat"));
    screen_tools::SetText(adsDescription.Get(), Localization::Get("sc_violate_des_ads", "Continue"));
  }
  // Just one entry is shown, 0 for the limit or 1 otherwise; entries beyond those two are switched
  // off.
  for (std::size_t i = 0; i < items.size(); ++i)
    screen_tools::SetActive(items[i].Get(), static_cast<int>(i) == (limit ? 0 : 1));

  GameObject* priceHolder = gemCostText ? gemCostText->gameObject().parent() : nullptr;
  auto showPrice = [priceHolder](bool price) {
    if (!priceHolder) return;
    screen_tools::SetActive(priceHolder->GetChild(0), price);
    screen_tools::SetActive(priceHolder->GetChild(1), price);
    screen_tools::SetActive(priceHolder->GetChild(2), !price);
  };
  showPrice(true);

  if (HasSecondChanceTutorial()) {
    if (ScreenServices::VideoReady(adsName)) Analytics::LogEvent("ad_offer", {{"placement", adsName}});
  } else {
    showPrice(false);
    // The mark is saved when the offer appears, not when it is taken. A player who declines the
    // free chance therefore sees a price next time.
    if (auto* data = DataController::TryInstance()) data->AddTutorialAndSave(kTutorialId);
    if (Template* tutorial = secondChanceTutorial.Get())
      tutorial->Instantiate(screen_tools::OverlayRoot(gameObject()), {});
    shouldFreeSecondChance = true;
  }

  AudioOut::Play(openClip);
  Analytics::LogEvent("continues_show", {{std::to_string(session ? session->retryCount : 0), "1"}});
}

void SecondChanceState::OnExit() { ScreenServices::RestoreCurrencyView(); }

void SecondChanceState::OnClickBuy() {
  if (answered_) return;
  auto* data = DataController::TryInstance();
  // The cost is read once, before ActiveSecondChance changes the session, since added guests and
  // time may alter LimitReach and with it the price.
  const int cost = RetryCost();
  // Too few gems leave the screen open and unanswered, so the player can still choose the video or
  // close. At a cost of 0 the same path serves the free offer.
  if (!data || data->Gem() < cost) return;
  data->SetGem(static_cast<std::int64_t>(data->Gem()) - cost);
  if (cost > 0) Analytics::LogEvent("spend_gem", {{"source", "retry"}, {"amount", std::to_string(cost)}});
  ActiveSecondChance(false);
  auto* session = GameController::TryInstance();
  Analytics::LogEvent("continues_gem", {{std::to_string(session ? session->retryCount : 0), "1"}});
}

void SecondChanceState::OnClickWatchAds() {
  if (answered_) return;
  if (Button* video = videoRewardBtn.Get()) video->SetInteractable(false);
  Ref<SecondChanceState> self = this;
  ScreenServices::ShowVideo(adsName, [self] {
    // The reward may arrive after the screen has gone or the offer has been answered. The same
    // test is repeated after the delay, because a purchase can slip in during that 0.1 s.
    if (!self || self->answered_) return;
    Analytics::LogEvent("ad_viewed", {{"placement", adsName}});
    self->StartRoutine(AfterRealtime(RealSeconds(kVideoRewardDelay), [self] {
      if (!self || self->answered_) return;
      ScreenServices::VideoCompleted(adsName);
      self->ActiveSecondChance(true);
    }));
  });
}

void SecondChanceState::ActiveSecondChance(bool isAdsReward) {
  if (answered_) return;
  // Set before the session is touched, so a call that comes back here during the changes below
  // finds the answer already given.
  answered_ = true;
  if (GameController* session = GameController::TryInstance()) {
    // The calls below may end the session, so it is asked for again through this Ref instead of
    // the raw pointer.
    const Ref<GameController> keep = session;
    if (session->LimitReach()) {
      if (isAdsReward)
        session->AddCustomerAndTime(level_rules::kVideoContinueGuests, level_rules::kVideoContinueSeconds);
      else
        session->AddCustomerAndTime(level_rules::kGemContinueGuests, level_rules::kGemContinueSeconds);
    }
    // Tested separately from the limit and after the extra guests and time were added, so one
    // answer can deal with both causes.
    if (keep && keep->IsConditionViolate()) {
      // The gem offer's text promises a candy and a hat, which go through the HUD's own handlers.
      // The video offer promises only to continue and skips them.
      if (!isAdsReward)
        if (PlayState* hud = playState.Get()) {
          hud->OnClickMagicBtn(-1);
          hud->OnClickCandyBtn(-1);
        }
      if (keep) keep->SecondChance();
    }
  }
  Leave(false);
}

void SecondChanceState::OnClickClose() {
  if (answered_) return;
  // Raised while the confirmation is open, so the offer cannot be bought behind it. The first
  // callback keeps the flag and leaves; the second lowers it, and the offer can be answered again.
  answered_ = true;
  ReputationConfirmEvent::AskThen(
      gameObject(), reputationConfirm.Get(),
      [self = Ref<SecondChanceState>(this)] {
        if (self) self->Leave(true);
      },
      [self = Ref<SecondChanceState>(this)] {
        if (self) self->answered_ = false;
      });
}

void SecondChanceState::Leave(bool declined) {
  PlayDisappear();
  Ref<SecondChanceState> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kLeaveSeconds), [self, declined] {
    if (!self) return;
    // The session or the message listeners hear of the outcome only after the closing animation
    // has had its time, and before the machine exits this state.
    if (declined) {
      if (auto* session = GameController::TryInstance()) session->OnPlayerCloseSecondChancePanel();
    } else {
      screen_tools::Send(PellMessageType::OnGamePlay);
    }
    if (ScreenStateMachine* machine = self->OwnMachine()) machine->ExitState();
  }));
}

}  // namespace hotel
