/*
 * Shows the result of a won level, counts the reward up and leaves for another scene. OnEnter
 * resets the card and calls InitiatePanel(1); a watched video later calls InitiatePanel(2), which
 * replaces the single reward with the doubled one. InitiatePanel hands the payable total to
 * LevelDataController at once, while the fields of this screen only follow the numbers on show.
 * The button handlers share one press timer and leave through LeaveFor.
 */
#include "screens/level/WinState.h"

#include <algorithm>

#include "core/GameController.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "platform/Analytics.h"
#include "platform/Localization.h"
#include "platform/Time.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/level/ScreenServices.h"
#include "screens/level/ScreenTools.h"

namespace hotel {
namespace {

constexpr float kCountDelay = 0.25f;
constexpr float kTotalSeconds = 1.25f;
constexpr float kPartSeconds = 1.f;
constexpr float kCentreSeconds = 0.25f;
constexpr float kCentreDelay = 0.15f;
constexpr double kOpenSoundDelay = 0.25;  // real time

Text* BonusLabel(GameObject* marker) {
  GameObject* child = marker ? marker->GetChild(2) : nullptr;
  return child ? child->GetComponent<Text>() : nullptr;
}

}  // namespace

int WinState::Reward(int coins, int likes, int happy, int served, int conditionCount, int multiplier) {
  // Likes are worth 2 and happy or served guests 5 each. With 120 coins, 10 likes, 4 happy, 6
  // served and no conditions, the base is 120 + 20 + 50 = 190, and a multiplier of 2 makes it 380.
  // The sum is done in 64 bits so it can be clamped to the int range instead of overflowing.
  const long long base = static_cast<long long>(coins) + 2LL * likes + 5LL * (static_cast<long long>(happy) + served) +
                         static_cast<long long>(level_rules::kConditionBonus) * conditionCount;
  const long long total = static_cast<long long>(multiplier) * base;
  return static_cast<int>(std::clamp<long long>(total, 0, std::numeric_limits<int>::max()));
}

void WinState::OnEnter() {
  // The counts in InitiatePanel start from these fields, so a new showing has to begin at zero.
  totalCoin = likeToCoin = happyToCoin = servedToCoin = 0;
  if (const LevelData* level = screen_tools::CurrentLevel()) currentLevel = *level;
  screen_tools::SetText(levelText.Get(), Localization::Get("level", "Level") + " " + std::to_string(currentLevel.id) +
                                             " " + Localization::Get("completed", "Completed"));
  screen_tools::SetText(coinGain.Get(), "0");
  screen_tools::SetText(likeGain.Get(), "0");
  screen_tools::SetText(happyGain.Get(), "0");
  screen_tools::SetText(serveGain.Get(), "0");

  for (std::size_t i = 0; i < conditions.size(); ++i) {
    GameObject* marker = conditions[i].Get();
    if (!marker) continue;
    const bool listed = screen_tools::ListsCondition(currentLevel, static_cast<int>(i));
    for (const auto& child : marker->children()) screen_tools::SetActive(child.get(), listed);
    screen_tools::SetText(BonusLabel(marker), "");
    screen_tools::SetSprite(marker->GetComponent<Image>(), conditionOffSprites, static_cast<int>(i));
    // A condition the level does not have leaves no empty frame behind.
    if (Image* frame = marker->GetComponent<Image>()) frame->SetEnabled(listed);
  }
  const auto* session = GameController::TryInstance();
  screen_tools::SetText(goalText.Get(),
                        screen_tools::GoalLine(currentLevel, session ? session->GetObjectiveGain() : 0));
  screen_tools::SetText(placeText.Get(), screen_tools::LevelPlace(currentLevel));

  // Must follow the copy of the level and the zeroed counters, since it reads both.
  InitiatePanel(1);

  // Without the button there is no offer, even if a video is ready; the continue button then moves
  // to the centre.
  const bool offered = x2RewardBtn && ScreenServices::VideoReady(adsName);
  if (Button* x2 = x2RewardBtn.Get()) {
    x2->SetInteractable(true);
    screen_tools::SetActive(&x2->gameObject(), offered);
  }
  if (offered) Analytics::LogEvent("ad_offer", {{"placement", adsName}});
  else
    CentreContinue();

  Ref<WinState> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kOpenSoundDelay), [self] {
    if (!self) return;
    AudioOut::Play(self->openClip);
    Analytics::TrackLevel("win", 0);
    Analytics::LogEvent("level_tracking", {{"action", "win"}});
    ScreenServices::OfferInterstitial(1);
  }));
}

void WinState::InitiatePanel(int m) {
  auto* session = GameController::TryInstance();
  const int coins = session ? session->coinGain : 0;
  const int likes = session ? session->likeGain : 0;
  const int happy = session ? session->happyGain : 0;
  const int served = session ? session->servedGain : 0;
  const int count = static_cast<int>(currentLevel.conditions.size());
  // The multiplier covers the whole sum, so a second call with 2 gives the full doubled total, not
  // an amount to add to the first.
  const int total = Reward(coins, likes, happy, served, count, m);

  // A recount (the doubled reward) takes over from the running one.
  for (Tween& t : counting_) t.Kill();
  counting_.clear();
  Ref<WinState> self = this;
  auto count_to = [this, self](Text* label, int from, int to, float seconds, int WinState::*shown) {
    counting_.push_back(Tween::Count(this, from, to, seconds, [self, label = Ref<Text>(label), shown](int v) {
      if (!self) return;
      // The field records the number now on show, so a recount continues from there: 190 runs on
      // to 380, and a count cut off at 100 goes on from 100. Until the count ends, the field is
      // not the final amount.
      self.Get()->*shown = v;
      if (label) label->SetText(std::to_string(v));
    }));
    counting_.back().SetDelay(kCountDelay).SetEase(Ease::Linear).SetRealtime();
  };
  // The coin label counts to the whole reward, not just the coins. The three below show their own
  // share, found by calling Reward with the other inputs at zero: 10 likes give 20.
  count_to(coinGain.Get(), totalCoin, total, kTotalSeconds, &WinState::totalCoin);
  count_to(likeGain.Get(), likeToCoin, Reward(0, likes, 0, 0, 0, m), kPartSeconds, &WinState::likeToCoin);
  count_to(happyGain.Get(), happyToCoin, Reward(0, 0, happy, 0, 0, m), kPartSeconds, &WinState::happyToCoin);
  count_to(serveGain.Get(), servedToCoin, Reward(0, 0, 0, served, 0, m), kPartSeconds, &WinState::servedToCoin);

  for (std::size_t i = 0; i < conditions.size(); ++i) {
    GameObject* marker = conditions[i].Get();
    if (!marker) continue;
    const bool listed = screen_tools::ListsCondition(currentLevel, static_cast<int>(i));
    for (const auto& child : marker->children()) screen_tools::SetActive(child.get(), listed);
    Ref<Text> bonus = BonusLabel(marker);
    // The bonus runs from 0 to one bonus for m = 1, and from one to two for m = 2. Markers of
    // unlisted conditions count too, but their label is one of the children hidden above.
    counting_.push_back(Tween::Count(this, (m - 1) * conditionBonusMultiplier, m * conditionBonusMultiplier,
                                     kPartSeconds, [bonus](int v) {
                                       if (bonus) bonus->SetText(std::to_string(v));
                                     }));
    counting_.back().SetDelay(kCountDelay).SetEase(Ease::Linear).SetRealtime();
    screen_tools::SetSprite(marker->GetComponent<Image>(), listed ? conditionSprites : conditionOffSprites,
                            static_cast<int>(i));
  }

  if (auto* levels = LevelDataController::TryInstance()) {
    // Stored without waiting for the animation, so leaving early does not lose part of the reward.
    levels->latestPassLevel = currentLevel;
    levels->totalCoinGain = total;
  }
}

void WinState::CentreContinue() {
  if (Button* c = continueBtn.Get())
    screen_tools::MoveToHorizontalCentre(c->gameObject().GetComponent<RectTransform>(), kCentreSeconds, kCentreDelay);
}

bool WinState::AcceptPress() {
  const double now = Time::time();
  // One time stamp serves all the buttons, so a press on one also blocks the others for the
  // interval. A refused press does not extend it.
  if (now - timeStamp < kPressInterval) return false;
  timeStamp = now;
  return true;
}

void WinState::ClickAd() {
  if (!AcceptPress()) return;
  Button* x2 = x2RewardBtn.Get();
  if (!x2) return;
  // Stays disabled until the next OnEnter, so the video cannot be started again from this showing.
  x2->SetInteractable(false);
  Ref<WinState> self = this;
  ScreenServices::ShowVideo(adsName, [self] {
    if (!self) return;
    Analytics::LogEvent("ad_viewed", {{"placement", self->adsName}});
    // This wait runs on game time, unlike the screen's other waits and counts, and so depends on
    // the time scale.
    self->StartRoutine(AfterGameTime(GameSeconds(kRewardDelay), [self] {
      if (!self) return;
      self->CentreContinue();
      if (Button* b = self->x2RewardBtn.Get()) screen_tools::SetActive(&b->gameObject(), false);
      ScreenServices::VideoCompleted(self->adsName);
      self->InitiatePanel(2);
    }));
  });
}

// Starts the closing animation and loads the scene once it has had its time. If the screen goes
// away before that, no load is requested.
void WinState::LeaveFor(const std::string& sceneName, bool saveFirst) {
  PlayDisappear();
  Ref<WinState> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kLeaveSeconds), [self, sceneName, saveFirst] {
    if (self) ScreenServices::LoadScene(sceneName, saveFirst);
  }));
}

// Pays nothing itself: latestPassLevel and totalCoinGain stay set in LevelDataController, and no
// save is requested.
void WinState::ClickContinue() {
  if (!AcceptPress()) return;
  LeaveFor("Menu", false);
}

// Pays the reward here instead of leaving it to the lobby, and logs the coins only if
// PayLevelReward reports success. Without level tables or game data the payment is skipped, but
// the scene still changes.
void WinState::OnClickTutorialContinue(const std::string& sceneName) {
  if (!AcceptPress()) return;
  auto* levels = LevelDataController::TryInstance();
  auto* data = DataController::TryInstance();
  if (levels && data && data->gameData) {
    // The mark, the coins and the heart in one save, as the lobby pays them.
    if (levels->latestPassLevel &&
        data->PayLevelReward(levels->latestPassLevel->chapter, levels->latestPassLevel->id, levels->totalCoinGain))
      Analytics::LogEvent("earn_coin", {{"source", "level"}, {"amount", std::to_string(levels->totalCoinGain)}});
    // Cleared so that the same win is not left waiting to be paid a second time.
    levels->latestPassLevel.reset();
    // The next level is a fixed lookup, independent of the level just won. If the table lacks it,
    // currentLevel stays as it is.
    if (const LevelData* next = levels->GetLevelData(1, 2)) levels->currentLevel = *next;
  }
  LeaveFor(sceneName, true);
}

// Like ClickContinue it leaves the reward unpaid, but it goes to the given scene and asks for a
// save first.
void WinState::OnClickMenuTutorialContinue(const std::string& sceneName) {
  if (!AcceptPress()) return;
  LeaveFor(sceneName, true);
}

}  // namespace hotel
