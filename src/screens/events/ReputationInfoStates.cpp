/*
 * Runs two small popups, a one-message notice and a paged tutorial. Callers fill a static request
 * before the change of state; entering takes it and resets it, so an opening without one gets the
 * defaults. Closing plays an animation and leaves after a delay, and the tutorial can hand over to
 * the event panel instead of leaving.
 */
#include "screens/events/ReputationInfoStates.h"

#include <utility>

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/ui/ScreenStateMachine.h"
#include "screens/events/EventLabels.h"
#include "screens/events/ReputationEventPanel.h"
#include "screens/level/ScreenTools.h"

namespace hotel {

// ---- notice ----

ReputationNoticeState::Request& ReputationNoticeState::Requested() {
  static Request r;
  return r;
}

void ReputationNoticeState::OnEnter() {
  event_labels::Localize(labels, labelKeys);
  closing_ = false;
  const Request r = std::exchange(Requested(), Request{});
  screen_tools::SetText(heading.Get(), r.firstTime
                                           ? Localization::Get("reputation_noti_first_title", "A new event is coming!")
                                           : Localization::Get("reputation_noti_title", "Reputation event"));
  screen_tools::SetText(message.Get(), r.text);
  screen_tools::SetActive(firstTimeLine.Get(), r.firstTime);
}

void ReputationNoticeState::OnExit() {
  if (popupHolder) Destroy(popupHolder.Get());
  popupHolder.Reset();
}

void ReputationNoticeState::OnClickClose() {
  if (closing_) return;
  closing_ = true;
  PlayDisappear();
  Ref<ReputationNoticeState> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kCloseSeconds), [self] {
    // Another screen may have become current during the delay, and it must not be closed in this
    // one's place.
    if (self && self->IsCurrent())
      if (ScreenStateMachine* m = self->Machine()) m->ExitState();
  }));
}

// ---- tutorial ----

ReputationTutorialState::Request& ReputationTutorialState::Requested() {
  static Request r;
  return r;
}

void ReputationTutorialState::OnEnter() {
  event_labels::Localize(labels, labelKeys);
  closing_ = false;
  const Request r = std::exchange(Requested(), Request{});
  backToEvent_ = r.backToEvent;
  screen_tools::SetText(heading.Get(),
                        r.firstTime ? Localization::Get("reputation_tut_first_title", "New: the reputation event!")
                                    : Localization::Get("reputation_tut_title", "How the reputation event works"));
  ShowPage(0);
}

void ReputationTutorialState::OnExit() {
  if (popupHolder) Destroy(popupHolder.Get());
  popupHolder.Reset();
}

void ReputationTutorialState::ShowPage(int page) {
  page_ = page;
  for (std::size_t i = 0; i < pages.size(); ++i) screen_tools::SetActive(pages[i].Get(), static_cast<int>(i) == page);
  // With 3 pages, page 2 gives 3 >= 3 and reads "Got it!". An empty list counts as last too, so
  // the first tap closes.
  const bool last = page + 1 >= static_cast<int>(pages.size());
  screen_tools::SetText(nextLabel.Get(), last ? Localization::Get("reputation_tut_done", "Got it!")
                                              : Localization::Get("reputation_tut_next", "Next"));
}

// Steps through the pages up to the last, then closes; closing_ ignores taps during the delay, so
// the exit cannot be scheduled twice.
void ReputationTutorialState::OnClickNext() {
  if (closing_) return;
  if (page_ + 1 < static_cast<int>(pages.size())) {
    ShowPage(page_ + 1);
    return;
  }
  closing_ = true;
  PlayDisappear();
  Ref<ReputationTutorialState> self = this;
  const int back = backToEvent_;
  StartRoutine(AfterRealtime(RealSeconds(kCloseSeconds), [self, back] {
    if (!self || !self->IsCurrent()) return;
    ScreenStateMachine* m = self->Machine();
    if (!m) return;
    if (back) {
      // The panel takes this request on entering, so it has to be set before the change; without
      // it the panel would show the current hotel's event.
      ReputationEventPanel::Requested() = back;
      m->ChangeState("EventState");
    } else {
      m->ExitState();
    }
  }));
}

}  // namespace hotel
