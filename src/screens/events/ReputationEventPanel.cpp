/*
 * Drives the win-streak event screen from opening to closing. Entering takes a one-shot request
 * for an event, draws its state from the stored progress and, after a short wait, starts the
 * countdown and pays a star that is due. Payment runs as a timed sequence that ends in the reward
 * panel, whose callback marks the star collected and then redraws this screen or closes it. The
 * receiving_ and leaving_ flags keep payment, closing and the tutorial from overlapping.
 */
#include "screens/events/ReputationEventPanel.h"

#include <algorithm>
#include <utility>

#include "data/HotelDataController.h"
#include "data/Utils.h"
#include "events/EventsController.h"
#include "events/ReputationEvent.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenStateMachine.h"
#include "screens/events/EventLabels.h"
#include "screens/events/ReputationInfoStates.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"
#include "screens/lobby/LobbyState.h"
#include "screens/rewards/RewardPanel.h"

namespace hotel {
namespace {

std::string HotelName(int hotel) {
  auto* hotels = HotelDataController::TryInstance();
  const HotelData* h = hotels ? hotels->GetHotelDataById(hotel) : nullptr;
  return h ? h->hotelName : "Hotel " + std::to_string(hotel);
}

GameObject* At(const std::vector<Ref<GameObject>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].Get() : nullptr;
}

// Puts `mover` where `target` is (both children of the same parent in the scene).
void MoveOnto(GameObject* mover, GameObject* target) {
  if (!mover || !target) return;
  auto* from = mover->GetComponent<RectTransform>();
  auto* to = target->GetComponent<RectTransform>();
  if (from && to) from->anchoredPosition = to->anchoredPosition;
}

}  // namespace

int& ReputationEventPanel::Requested() {
  static int requested = 0;
  return requested;
}

const EventProgress* ReputationEventPanel::Record() const {
  auto* events = EventsController::TryInstance();
  return events ? events->GetEventProgressById(eventId) : nullptr;
}

// The limits are strict: exactly 86400 seconds still takes the hours form and exactly 3600 the
// minutes form. The last unit is padded to two digits, so 5 becomes "05" while 12 stays as it is.
std::string ReputationEventPanel::CountdownText(double left) {
  if (left <= 0) return Localization::Get("ended", "Ended");
  const auto s = static_cast<float>(left);
  auto two = [](int v) { return (v >= 0 && v < 10 ? "0" : "") + std::to_string(v); };
  if (left > 86400) return std::to_string(Utils::GetDays(s)) + "d " + two(Utils::GetHoursInDay(s)) + "h";
  if (left > 3600) return std::to_string(Utils::GetHours(s)) + "h " + two(Utils::GetMinutes(s)) + "m";
  return two(Utils::GetMinutes(s)) + "m";
}

void ReputationEventPanel::OnEnter() {
  event_labels::Localize(labels, labelKeys);
  leaving_ = false;
  receiving_ = false;
  // Taking the request also resets it to 0, so the next opening without one shows the current
  // hotel's event again.
  const int requested = std::exchange(Requested(), 0);
  InitPanel(requested ? requested : ReputationEvent::EventIdOf(EventsController::CurrentShownHotel()));
  if (auto* bar = CurrencyState::TryInstance()) bar->ChangeState("EmptyState", true);
  for (const auto& box : rewardBoxes) screen_tools::SetActive(box.Get(), false);
  // A star just earned pays as the panel opens; from now on, so a close cannot cut it off.
  dueStar_ = 0;
  const ReputationEvent* event = ReputationEvent::Find();
  if (const EventProgress* e = Record(); event && e && !e->isDone) {
    const int stars = event->Stars(*e);
    // A streak of 0 also divides evenly, so the star count must be above 0 too.
    if (e->progress % ReputationEvent::kWinsPerStar == 0 && stars > 0 && !ReputationEvent::IsCollected(*e, stars)) {
      dueStar_ = stars;
      // Set before the payment routine starts, so during the opening wait neither a close nor a
      // tap on a reward can get in.
      receiving_ = true;
    }
  }
  StartRoutine(StartLater(this));
}

void ReputationEventPanel::OnExit() {
  StopRoutine(countdown_);
  if (popupHolder) Destroy(popupHolder.Get());
  popupHolder.Reset();
}

void ReputationEventPanel::InitPanel(int id) {
  eventId = id;
  const int hotel = ReputationEvent::HotelOf(id);
  const ReputationEvent* event = ReputationEvent::Find();
  const EventProgress* e = Record();
  screen_tools::SetText(title.Get(), Localization::Format(Localization::Get("reputation_title", "Reputation of {0}"),
                                                          {HotelName(hotel)}));
  screen_tools::SetActive(starAnimation.Get(), false);
  screen_tools::SetActive(highlightParticle.Get(), false);
  // Past the early return below, both event and e are known to be non-null, and the rest reads
  // them without a test.
  const bool open = e && !e->isDone && event;
  screen_tools::SetActive(openView.Get(), open);
  screen_tools::SetActive(closedView.Get(), !open);
  if (!open) {
    std::string text;
    if (e && event) {
      text = Localization::Format(
          Localization::Get("reputation_over", "This hotel's event is over. You earned {0} of {1} stars."),
          {std::to_string(event->Stars(*e)), std::to_string(event->MaxMilestone())});
    } else if (const int left = event ? event->LevelUntilUnlockEvent() : 0;
               left > 0 && left != ReputationEvent::kNoEvent) {
      text = Localization::Format(
          Localization::Get("reputation_locked", "Win {0} more levels in {1} to open its reputation event."),
          {std::to_string(left), HotelName(hotel)});
    } else {
      text = Localization::Get("reputation_none", "This hotel has no reputation event yet.");
    }
    screen_tools::SetText(closedText.Get(), text);
    return;
  }
  const int stars = event->Stars(*e);
  const int collected = event->CollectedCount(*e);
  // Ten wins fill 0.61 of the bar and 14 fill 0.854; from 15 on it is set to full instead of
  // following the step.
  if (Image* fill = progressFill.Get())
    fill->SetFillAmount(e->progress > 14 ? 1.f : static_cast<float>(e->progress) * kBarStep);
  // The goal is the win count of the next star. With every star earned it would point one star too
  // far, so the clamp holds it at the last one.
  const int goal = std::clamp(stars * ReputationEvent::kWinsPerStar + ReputationEvent::kWinsPerStar, 0,
                              event->MaxMilestone() * ReputationEvent::kWinsPerStar);
  screen_tools::SetText(progressText.Get(), std::to_string(std::max(0, e->progress)) + "/" + std::to_string(goal));
  // A star has to be both earned and within the collected count: with 3 earned and 2 collected,
  // indexes 0 and 1 show and index 2 stays hidden until it is paid. The local count hides the
  // member list, hence this->.
  for (int i = 0; i < static_cast<int>(this->stars.size()); ++i)
    screen_tools::SetActive(At(this->stars, i), stars >= i + 1 && i < collected);
  std::string line;
  if (stars >= event->MaxMilestone()) {
    line = Localization::Get("reputation_all_stars", "Every star earned!");
  } else {
    const int more = std::max(1, (stars + 1) * ReputationEvent::kWinsPerStar - std::max(0, e->progress));
    line = Localization::Format(
        Localization::Get("reputation_hint",
                          "Win {0} more levels in a row for the next star. A loss sets the streak back to 0."),
        {std::to_string(more)});
  }
  screen_tools::SetText(hint.Get(), line);
}

Routine ReputationEventPanel::StartLater(Ref<ReputationEventPanel> self) {
  co_await WaitRealtime(RealSeconds(kStartSeconds));
  if (!self) co_return;
  self->UpdateRewardButtons();
  self->StopRoutine(self->countdown_);
  self->countdown_ = self->StartRoutine(Countdown(self));
  // Receive is started directly because ReceiveReward would refuse while receiving_ is set, as
  // OnEnter has done for this star.
  if (self->dueStar_ > 0) self->StartRoutine(Receive(self, std::exchange(self->dueStar_, 0)));
}

// The time left is worked out from the clock on every pass, so uneven waits do not add up. The
// routine ends after writing the ended text, or when the record is gone.
Routine ReputationEventPanel::Countdown(Ref<ReputationEventPanel> self) {
  while (self) {
    const EventProgress* e = self->Record();
    if (!e) co_return;
    const double left = e->firstSpawn + e->lifeTime - EventsController::Now();
    screen_tools::SetText(self->countdown.Get(), CountdownText(left));
    if (left <= 0) co_return;
    co_await WaitSeconds(GameSeconds(1));
  }
}

// Button i stands for star i + 1. With 2 stars earned and the first collected, button 0 is hidden,
// button 1 is highlighted and button 2 shows without a highlight.
void ReputationEventPanel::UpdateRewardButtons() {
  const ReputationEvent* event = ReputationEvent::Find();
  const EventProgress* e = Record();
  if (!event || !e) return;
  const int stars = event->Stars(*e);
  for (int i = 0; i < static_cast<int>(rewardButtons.size()); ++i) {
    const bool collected = ReputationEvent::IsCollected(*e, i + 1);
    screen_tools::SetActive(At(rewardButtons, i), !collected);
    screen_tools::SetActive(At(rewardHighlights, i), i < stars && !collected);
  }
}

// id counts from 0 and stars from 1. A tap that does not pay opens the matching bubble and closes
// the others; during a payment, ReceiveReward ignores a tap on an unpaid star.
void ReputationEventPanel::OnClickRewardBox(int id) {
  const ReputationEvent* event = ReputationEvent::Find();
  const EventProgress* e = Record();
  // An earned star whose reward is still out pays on a tap, so a reward the panel did
  // not pay by itself (the streak moved on since) is never stuck.
  if (event && e && !e->isDone && id >= 0 && id < event->Stars(*e) && !ReputationEvent::IsCollected(*e, id + 1)) {
    ReceiveReward(id + 1);
    return;
  }
  for (int i = 0; i < static_cast<int>(rewardBoxes.size()); ++i)
    if (i != id) screen_tools::SetActive(At(rewardBoxes, i), false);
  if (GameObject* box = At(rewardBoxes, id)) box->SetActive(true);
}

void ReputationEventPanel::ReceiveReward(int rewardIndex) {
  const ReputationEvent* event = ReputationEvent::Find();
  const EventProgress* e = Record();
  if (receiving_ || !event || !e || rewardIndex < 1 || rewardIndex > event->MaxMilestone() ||
      ReputationEvent::IsCollected(*e, rewardIndex))
    return;
  receiving_ = true;
  StartRoutine(Receive(this, rewardIndex));
}

Routine ReputationEventPanel::Receive(Ref<ReputationEventPanel> self, int rewardIndex) {
  co_await WaitRealtime(RealSeconds(kStarMoveSeconds));
  if (!self) co_return;
  // rewardIndex counts from 1, so star 1 sits at list index 0. The effect is moved before it is
  // shown, so that it does not appear in its old place first.
  MoveOnto(self->starAnimation.Get(), At(self->stars, rewardIndex - 1));
  screen_tools::SetActive(self->starAnimation.Get(), true);
  co_await WaitRealtime(RealSeconds(kHighlightSeconds));
  if (!self) co_return;
  MoveOnto(self->highlightParticle.Get(), At(self->stars, rewardIndex - 1));
  screen_tools::SetActive(self->highlightParticle.Get(), true);
  co_await WaitRealtime(RealSeconds(kRewardOpenSeconds));
  if (!self) co_return;
  const ReputationEvent* event = ReputationEvent::Find();
  const Pack* found = event ? event->RewardOf(rewardIndex) : nullptr;
  if (!found)
    Log::Warning("reputation star " + std::to_string(rewardIndex) + " has no reward in the table; it pays nothing");
  // Copied, so filling in the id leaves the event's table as it is. A missing reward still goes
  // through the panel as an empty pack, with the same callback marking the star.
  Pack pack = found ? *found : Pack{};
  if (pack.id.empty()) pack.id = "reputation";
  const int id = self->eventId;
  // The mark does not wait for this panel: the reward is granted by then.
  RewardPanel::Spawn(
      pack, true,
      [self, id, rewardIndex] {
        if (ReputationEvent* ev = ReputationEvent::Find()) ev->MarkCollected(id, rewardIndex);
        if (!self) return;
        // Cleared before the Leave call below, which would otherwise return at once and leave the
        // panel open.
        self->receiving_ = false;
        screen_tools::SetActive(self->starAnimation.Get(), false);
        screen_tools::SetActive(self->highlightParticle.Get(), false);
        if (!self->IsCurrent() || self->IsDisappearing()) return;
        const EventProgress* e = self->Record();
        // The last reward closed the event: this panel makes way for the closing one.
        if (!e || e->isDone) {
          self->Leave(kCloseSeconds, false);
          return;
        }
        self->InitPanel(id);
        self->UpdateRewardButtons();
      },
      true, false, "default", 2);
}

void ReputationEventPanel::Leave(double delay, bool thenPlay) {
  // A reward on its way is not cut off: closing would stop it before it pays.
  if (leaving_ || IsDisappearing() || receiving_) return;
  leaving_ = true;
  if (auto* bar = CurrencyState::TryInstance()) bar->ReturnToPreviousState();
  PlayDisappear();
  StartRoutine(LeaveLater(this, delay, thenPlay));
}

Routine ReputationEventPanel::LeaveLater(Ref<ReputationEventPanel> self, double delay, bool thenPlay) {
  co_await WaitRealtime(RealSeconds(delay));
  if (!self) co_return;
  // The state is left only if this panel is still current, so a screen that has taken its place is
  // not closed. Play comes after the exit, once this panel is out of the way.
  if (ScreenStateMachine* m = self->Machine(); m && self->IsCurrent()) m->ExitState();
  if (thenPlay)
    if (LobbyState* lobby = LobbyState::Find()) lobby->OnClickPlay();
}

void ReputationEventPanel::OnClickCloseBtn() { Leave(kCloseSeconds, false); }
void ReputationEventPanel::OnClickPlay() { Leave(kPlaySeconds, true); }

void ReputationEventPanel::OnClickTutorial() {
  if (leaving_ || IsDisappearing() || receiving_) return;
  // Filled in before the state change, because the tutorial takes its request on entering; the id
  // is what brings it back to this event.
  ReputationTutorialState::Requested() = {false, eventId};
  if (ScreenStateMachine* m = Machine()) m->ChangeState("EventTutorialState");
}

}  // namespace hotel
