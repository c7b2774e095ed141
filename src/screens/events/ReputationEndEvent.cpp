/*
 * Shows the result of a reputation event and lets the player share it. The opener writes the stars
 * and the hotel to static slots; OnEnter reads them, resets the panel and starts a routine that
 * reveals the stars one by one. Closing, by button or some seconds after a successful share, plays
 * the animation and then leaves the state, and OnExit frees the place in the pop-up queue.
 * Routines and callbacks hold a Ref and test it, since they can outlast the panel.
 */
#include "screens/events/ReputationEndEvent.h"

#include <algorithm>

#include "events/EventsController.h"
#include "events/ReputationEvent.h"
#include "platform/Analytics.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Settings.h"
#include "platform/ui/ScreenStateMachine.h"
#include "screens/events/EventLabels.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/CurrencyState.h"

namespace hotel {
namespace {

// Returns null past the end, so a scene with fewer highlights than stars still plays through.
GameObject* At(const std::vector<Ref<GameObject>>& list, std::size_t i) {
  return i < list.size() ? list[i].Get() : nullptr;
}

}  // namespace

// Static because the request is made before the screen is entered. The value stays after use, so
// an opener has to set it each time.
int& ReputationEndEvent::RequestedMilestone() {
  static int m = 0;
  return m;
}

int& ReputationEndEvent::RequestedHotel() {
  static int h = 0;
  return h;
}

// The same state object can be entered again, so flags left from the last visit are cleared; a
// `closing_` still set would make the close button dead.
void ReputationEndEvent::OnEnter() {
  event_labels::Localize(labels, labelKeys);
  closing_ = false;
  sharing_ = false;
  // Zero or less means no hotel was requested, and the one currently shown is used.
  hotel_ = RequestedHotel() > 0 ? RequestedHotel() : EventsController::CurrentShownHotel();
  InitPanel(RequestedMilestone());
  screen_tools::SetActive(shareBtn.Get(), true);
  screen_tools::SetText(shareNote.Get(), "");
  if (auto* bar = CurrencyState::TryInstance()) bar->ChangeState("", true);
  StartRoutine(ShowStars(this));
}

// Destroying the placeholder tells the lobby queue that this pop-up is over. It is empty when the
// screen was opened without a lobby.
void ReputationEndEvent::OnExit() {
  if (popupHolder) Destroy(popupHolder.Get());
  popupHolder.Reset();
}

// Without an event object the maximum is taken as 3. The request is clamped, so 5 becomes 3 and
// gives the winning text, while 2 gives the other one. Stars start hidden for ShowStars to reveal.
void ReputationEndEvent::InitPanel(int m) {
  const ReputationEvent* event = ReputationEvent::Find();
  const int max = event ? event->MaxMilestone() : 3;
  milestone = std::clamp(m, 0, max);
  screen_tools::SetText(
      description.Get(),
      milestone >= max
          ? Localization::Get(
                "reputation_win",
                "Congratulations! The world has recognize your hotel as one of the best around the globe. Great job!")
          : Localization::Get(
                "reputation_lose",
                "Nice try. Your hotel was recognized by many. Not as the best, but people still like it."));
  for (const auto& s : stars) screen_tools::SetActive(s.Get(), false);
  for (const auto& h : highlights) screen_tools::SetActive(h.Get(), false);
}

// Star i is due after 0.35 + 0.3 * i seconds, so the third comes at about 0.95 s, and its
// highlight 0.2 s later. Stars not earned stay off but take up the same time. `self` is tested
// after each wait because the panel may be gone by then.
Routine ReputationEndEvent::ShowStars(Ref<ReputationEndEvent> self) {
  co_await WaitRealtime(RealSeconds(kFirstStarSeconds));
  if (!self) co_return;
  for (std::size_t i = 0; i < self->stars.size(); ++i) {
    const bool earned = static_cast<int>(i) < self->milestone;
    screen_tools::SetActive(At(self->stars, i), earned);
    co_await WaitRealtime(RealSeconds(kStarSeconds));
    if (!self) co_return;
    screen_tools::SetActive(At(self->highlights, i), earned);
    co_await WaitRealtime(RealSeconds(kHighlightSeconds));
    if (!self) co_return;
  }
}

// The report belongs to the button alone; the automatic close after a share calls Close directly
// and does not log it.
void ReputationEndEvent::OnClickClose() {
  if (closing_) return;
  Analytics::LogEvent("ere_close_result", {{"source", ReputationEvent::Source(hotel_)}});
  Close();
}

void ReputationEndEvent::Close() {
  if (closing_) return;
  closing_ = true;
  PlayDisappear();
  // Undoes the ChangeState made in OnEnter; the `closing_` test keeps this to once per opening.
  if (auto* bar = CurrencyState::TryInstance()) bar->ReturnToPreviousState();
  StartRoutine(CloseLater(this, kCloseSeconds));
}

Routine ReputationEndEvent::CloseLater(Ref<ReputationEndEvent> self, double delay) {
  co_await WaitRealtime(RealSeconds(delay));
  if (!self) co_return;
  // The machine may have moved on during the wait, and ExitState would then close some other
  // screen.
  if (ScreenStateMachine* m = self->Machine(); m && self->IsCurrent()) m->ExitState();
}

// Names the folder rather than the file, taken from the picture if there is one and from the text
// file otherwise.
std::string ReputationEndEvent::ShareNoteText(const ShareSheet::Outcome& outcome) {
  if (outcome.result != ShareSheet::Result::Shared)
    return Localization::Get("reputation_share_failed", "Could not save the share. Try again.");
  const std::string where =
      (outcome.pictureFile.empty() ? outcome.textFile : outcome.pictureFile).parent_path().string();
  std::string note = Localization::Format(Localization::Get("reputation_share_saved", "Saved in {0}"), {where});
  if (outcome.onClipboard)
    note += "\n" + Localization::Get("reputation_share_clipboard", "The text is on your clipboard.");
  return note;
}

void ReputationEndEvent::OnClickShare() {
  auto* events = EventsController::TryInstance();
  // `sharing_` blocks a second share until the outcome arrives, and a closing panel starts none.
  if (!events || sharing_ || closing_) return;
  sharing_ = true;
  screen_tools::SetActive(shareBtn.Get(), false);
  const std::string subject =
      Localization::Get("reputation_share_title", "Reputation to uphold - Can you reach the star?");
  const std::string text = Localization::Get(
      "reputation_share_content",
      "What would you do if you owned your Zuzar Azorur? Are you ready to be renowned across the world?");
  Ref<ReputationEndEvent> self = this;
  // Copied so that the report can still name the hotel when the panel is already gone.
  const int hotel = hotel_;
  events->ShareToFacebook(
      subject, text, Settings::Current().storeUrl, true,
      [self, hotel] {
        Analytics::LogEvent("ere_share_result", {{"source", ReputationEvent::Source(hotel)}});
        // The player reads where the files went before the panel goes.
        if (self)
          self->StartRoutine(AfterRealtime(RealSeconds(kSharedReadSeconds), [self] {
            if (self) self->Close();
          }));
      },
      [self](const ShareSheet::Outcome& outcome) {
        if (!self) return;
        self->sharing_ = false;
        screen_tools::SetText(self->shareNote.Get(), ShareNoteText(outcome));
        // The button returns only after a failure, to allow another try; after a success it stays
        // hidden until the panel is next opened.
        if (outcome.result != ShareSheet::Result::Shared) screen_tools::SetActive(self->shareBtn.Get(), true);
      });
}

}  // namespace hotel
