/*
 * Drives the in-level display from the running session. OnEnter copies the level, lays out its
 * badges and starts the game loop the first time; Update then calls Refresh about once per second
 * of game time and RollCounter each frame. Refresh writes the clock, guest count and bar directly
 * but only sets a target for the objective counter, which RollCounter approaches in real time. The
 * mask's original size must be taken before Refresh first narrows it, since later widths are
 * computed from it.
 */
#include "screens/level/PlayState.h"

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "core/MessageManager.h"
#include "data/BoostData.h"
#include "data/DataController.h"
#include "data/Utils.h"
#include "gameplay/CustomerFactory.h"
#include "gameplay/HandItemSlot.h"
#include "machines/BoostEffects.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/Text.h"
#include "screens/level/ScreenTools.h"

namespace hotel {
namespace {

constexpr double kRefreshSeconds = 1;
constexpr float kConditionGap = 8;  // reference pixels between two condition badges

// Without a data controller the stock reads as 0, so a button with requirement 0 does nothing.
int Stock(BoostType type) {
  auto* data = DataController::TryInstance();
  return data ? data->GetBoostQuantity(static_cast<int>(type)) : 0;
}

}  // namespace

// Infinite, NaN and negative times become 0 before the cast, since converting a non-finite float
// to int is undefined. Fractions are cut off: 65.9 shows as 65 seconds.
std::string PlayState::ClockText(float remainSeconds) {
  const float left = std::isfinite(remainSeconds) ? std::max(0.f, remainSeconds) : 0.f;
  return Utils::FormatTimeSecond(static_cast<int>(left));
}

void PlayState::Awake() {
  // With a holder assigned, ShowHands toggles that single object and no slots need collecting.
  if (handSlots) return;
  // The hand display is the hand slots' objects, wherever the level put them.
  std::vector<HandItemSlot*> slots;
  if (Scene* scene = gameObject().scene()) scene->FindComponents(slots, true);
  for (HandItemSlot* slot : slots) handObjects_.emplace_back(&slot->gameObject());
}

void PlayState::Start() {
  if (!maskMeasured_)
    if (auto* rect = mask ? mask->GetComponent<RectTransform>() : nullptr) {
      originMaskWidth = rect->sizeDelta.x;
      originMaskHeight = rect->sizeDelta.y;
      maskMeasured_ = true;
    }
  // Set back by a full interval, so the first refresh comes as soon as game time moves on instead
  // of a second later.
  timeStamp = Time::time() - kRefreshSeconds;
}

void PlayState::OnEnable() {
  // Paired with the removal in OnDisable, so the bus does not keep a disabled screen as a
  // subscriber.
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(PellMessageType::OnCompleteTutorial, this);
}

void PlayState::OnDisable() {
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(PellMessageType::OnCompleteTutorial, this);
}

void PlayState::OnEnter() {
  gameController = GameController::TryInstance();
  customerFactory = CustomerFactory::TryInstance();
  if (const LevelData* level = screen_tools::CurrentLevel()) currentLevel = *level;
  else if (gameController)
    currentLevel = gameController->currentLevel;

  screen_tools::SetSprite(objectiveIcon.Get(), objectiveSprites, currentLevel.objectiveId);
  screen_tools::SetText(objective.Get(), std::to_string(currentLevel.objective));
  // The level's conditions line up from the right edge, whichever ids it lists.
  float right = 0;
  // Walks from the last badge to the first, moving left by each width plus the gap. Three listed
  // badges 60 wide land at 0, -68 and -136; unlisted ones are hidden and take no space.
  for (std::size_t i = conditions.size(); i-- > 0;) {
    const bool listed = screen_tools::ListsCondition(currentLevel, static_cast<int>(i));
    screen_tools::SetActive(conditions[i].Get(), listed);
    auto* rect = conditions[i] ? conditions[i]->GetComponent<RectTransform>() : nullptr;
    if (!listed || !rect) continue;
    rect->anchoredPosition.x = right;
    right -= rect->sizeDelta.x + kConditionGap;
  }

  if (mask) {
    screen_tools::SetActive(mask->GetChild(0), true);
    screen_tools::SetActive(mask->GetChild(1), false);
  }

  // Coming back from the pause screen enters this state again, and the flag keeps the session's
  // loop from being started a second time.
  if (!isPlaying) {
    isPlaying = true;
    if (GameController* session = gameController.Get()) session->StartGameLoop();
  }
  ShowHands(true);
}

void PlayState::OnExit() { ShowHands(false); }

void PlayState::ShowHands(bool visible) {
  if (GameObject* holder = handSlots.Get()) {
    screen_tools::SetActive(holder, visible);
    return;
  }
  for (const Ref<GameObject>& hand : handObjects_) screen_tools::SetActive(hand.Get(), visible);
}

void PlayState::Update() {
  if (Time::time() - timeStamp > kRefreshSeconds) Refresh();
  RollCounter();
}

// Interpolates from the value shown when the gain changed. Going from 10 to 20, a quarter of a
// second gives t = 0.5 and shows 15. At t = 1 the exact target is assigned, so the equality test
// above ends the roll.
void PlayState::RollCounter() {
  const float target = static_cast<float>(gainTarget_);
  if (shownGain_ == target) return;
  const double now = Time::realtimeSinceStartup();
  const double t = std::clamp((now - rollStart_) / kRollSeconds, 0.0, 1.0);
  shownGain_ = t >= 1 ? target : rollFrom_ + (target - rollFrom_) * static_cast<float>(t);
  screen_tools::SetText(objectiveProgress.Get(), std::to_string(static_cast<int>(std::lround(shownGain_))));
}

void PlayState::Refresh() {
  timeStamp = Time::time();
  GameController* session = gameController.Get();
  if (!session) return;

  const float remain = session->RemainTime();
  screen_tools::SetText(timeCountDown.Get(), ClockText(remain));

  const int spawned = customerFactory ? customerFactory->totalSpawnedCustomer : 0;
  // Guests still to come, held at 0 if more have spawned than the session's total; without a
  // factory none count as spawned.
  screen_tools::SetText(customerCountDown.Get(), std::to_string(std::max(0, session->TotalCustomers() - spawned)));

  const int gain = session->GetObjectiveGain();
  const int target = session->currentLevel.objective;
  if (gain != gainTarget_) {
    gainTarget_ = gain;
    // A gain that arrives during a roll continues from the number now on screen, so the counter
    // does not jump.
    rollFrom_ = shownGain_;
    rollStart_ = Time::realtimeSinceStartup();
  }
  // A bar never grows past its frame, and a level with nothing to reach shows it full.
  const float reached = target > 0 ? std::clamp(static_cast<float>(gain) / static_cast<float>(target), 0.f, 1.f) : 1.f;
  if (auto* rect = mask ? mask->GetComponent<RectTransform>() : nullptr) {
    // Covers a refresh that runs before Start has measured the mask. Once the flag is set, the
    // narrowed width is never taken for the original.
    if (!maskMeasured_) {
      originMaskWidth = rect->sizeDelta.x;
      originMaskHeight = rect->sizeDelta.y;
      maskMeasured_ = true;
    }
    // Scaled from the original width, not the current one, so repeated refreshes do not compound:
    // 15 of 20 gives 0.75 of the full bar each time.
    rect->sizeDelta = {originMaskWidth * reached, originMaskHeight};
  }

  const float total = session->TotalTime();
  // With 30 of 120 seconds left, 0.75 of the time is used and the hand stands at -270 degrees. A
  // total of 0 counts as fully used, which also avoids dividing by zero.
  const float used = total > 0 ? std::clamp(1.f - remain / total, 0.f, 1.f) : 1.f;
  if (Image* face = clockForeground.Get()) face->SetFillAmount(used);
  if (RectTransform* hand = clockHand.Get()) hand->rotation = used * -360.f;

  if (mask && gain >= target) {
    GameObject* full = mask->GetChild(1);
    // The full bar's own active flag records that the goal was announced, so later refreshes do
    // not repeat the sound.
    if (full && !full->activeSelf()) {
      AudioOut::Play(objtiveCompletedClip);
      screen_tools::SetActive(full, true);
      screen_tools::SetActive(mask->GetChild(0), false);
    }
  }
}

void PlayState::OnClickPause() {
  if (ScreenStateMachine* machine = Machine()) machine->ChangeState("PauseState");
}

void PlayState::OnClickMagicBtn(int requirement) {
  // The stock must be strictly above the requirement: 0 needs at least one boost, while -1 lets
  // the effect run even with none. The candy button follows the same rule.
  if (Stock(BoostType::Magic) <= requirement) return;
  ApplyMagic(hatProp.Get());
  AudioOut::Play(useItemClip);
}

void PlayState::OnClickCandyBtn(int requirement) {
  if (Stock(BoostType::Candy) <= requirement) return;
  ApplyCandy(candyProp.Get());
  AudioOut::Play(useItemClip);
}

void PlayState::Handle(const Message& message) {
  // The message type is checked because this handler reacts to the end of the tutorial alone.
  if (message.type == PellMessageType::OnCompleteTutorial) screen_tools::SetActive(pauseBtn.Get(), true);
}

}  // namespace hotel
