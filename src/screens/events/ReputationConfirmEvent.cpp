/*
 * Asks the player to confirm before a win streak is given up. AskThen decides whether a warning is
 * needed; if not, it carries on at once, otherwise it creates the pop-up and stores the caller's
 * two callbacks in it. OnEnable fills the pop-up from the event's progress, and the first click on
 * either button settles the answer, runs its callback and removes the object.
 */
#include "screens/events/ReputationConfirmEvent.h"

#include <algorithm>

#include "events/EventsController.h"
#include "events/ReputationEvent.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Template.h"
#include "platform/anim/Animator.h"
#include "screens/events/EventLabels.h"
#include "screens/level/ScreenTools.h"

namespace hotel {

// During a level its chapter is the hotel number; the lobby's hotel counts only when no level is
// current.
int ReputationConfirmEvent::Hotel() {
  if (const LevelData* level = screen_tools::CurrentLevel()) return level->chapter;
  return EventsController::CurrentShownHotel();
}

// False when there is no events controller, no progress for this hotel's event, or the event is
// already done.
bool ReputationConfirmEvent::StreakAtStake() {
  auto* events = EventsController::TryInstance();
  const EventProgress* e = events ? events->GetEventProgressById(ReputationEvent::EventIdOf(Hotel())) : nullptr;
  return e && !e->isDone;
}

// Each case in which no warning can be shown runs `onConfirm`, so a missing template or component
// does not block the player from leaving. `onCancel` runs only from the pop-up's own button.
void ReputationConfirmEvent::AskThen(GameObject& host, Template* popup, std::function<void()> onConfirm,
                                     std::function<void()> onCancel) {
  if (!popup && Engine::HasCurrent()) popup = TemplateLibrary::Of(Engine::Current())->Find(kTemplate);
  if (!StreakAtStake() || !popup) {
    if (onConfirm) onConfirm();
    return;
  }
  GameObject* shown = popup->Instantiate(screen_tools::OverlayRoot(host), {});
  auto* warning = shown ? shown->GetComponent<ReputationConfirmEvent>() : nullptr;
  if (!warning) {
    if (shown) Destroy(shown);
    if (onConfirm) onConfirm();
    return;
  }
  warning->onConfirm = std::move(onConfirm);
  warning->onCancel = std::move(onCancel);
}

void ReputationConfirmEvent::OnEnable() {
  event_labels::Localize(labels, labelKeys);
  auto* events = EventsController::TryInstance();
  const ReputationEvent* event = ReputationEvent::Find();
  const EventProgress* e = events ? events->GetEventProgressById(ReputationEvent::EventIdOf(Hotel())) : nullptr;
  const int earned = e && event ? event->Stars(*e) : 0;
  const int progress = e ? std::max(0, e->progress) : 0;
  // With 2 stars earned, the first two objects are on and the rest off; `earned` also picks the
  // reward picture.
  for (std::size_t i = 0; i < stars.size(); ++i) screen_tools::SetActive(stars[i].Get(), static_cast<int>(i) < earned);
  screen_tools::SetSprite(reward.Get(), rewardSprite, earned);
  // The bar is full at 15 wins, so a streak of 6 fills it to 0.4.
  if (Image* bar = progressBar.Get()) bar->SetFillAmount(static_cast<float>(progress) / 15.f);
  screen_tools::SetText(
      streakText.Get(),
      Localization::Format(Localization::Get("reputation_warning", "Giving up ends your streak of {0} wins in a row."),
                           {std::to_string(progress)}));
  if (auto* animator = gameObject().GetComponent<Animator>()) animator->Play("Appear");
}

void ReputationConfirmEvent::PlayDisappear() {
  if (auto* animator = gameObject().GetComponent<Animator>()) animator->Play("Disappear");
}

// The callback waits 0.2 s for the animation, and the object goes 0.05 s after that.
void ReputationConfirmEvent::OnClickConfirm() {
  if (answered_) return;
  answered_ = true;
  PlayDisappear();
  Analytics::LogEvent("ere_cancel_keep", {{"source", ReputationEvent::Source(Hotel())}});
  Ref<ReputationConfirmEvent> self = this;
  StartRoutine(AfterRealtime(RealSeconds(kConfirmSeconds), [self] {
    if (!self) return;
    // Copied out, and the removal scheduled first, because the callback may leave the level and
    // destroy this pop-up while it runs.
    const auto run = self->onConfirm;
    Ref<GameObject> object = &self->gameObject();
    self->StartRoutine(AfterRealtime(RealSeconds(kDestroySeconds), [object] {
      if (object) Destroy(object.Get());
    }));
    if (run) run();
  }));
}

// Unlike confirming, the callback runs at once; only the removal waits, for 0.25 s.
void ReputationConfirmEvent::OnClickCancel() {
  if (answered_) return;
  answered_ = true;
  PlayDisappear();
  if (onCancel) onCancel();
  Ref<GameObject> object = &gameObject();
  StartRoutine(AfterRealtime(RealSeconds(kCancelSeconds), [object] {
    if (object) Destroy(object.Get());
  }));
}

}  // namespace hotel
