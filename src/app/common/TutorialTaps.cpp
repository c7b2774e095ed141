/*
 * Answers tutorial dialogs and machine cards in the player's place, at once in TapTutorialStep or
 * after a wait in CloseUnansweredTutorial. Both try a waiting step before a card, so one call
 * answers at most one of them.
 */
#include "app/common/TutorialTaps.h"

#include "app/common/LevelRunner.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "tutorials/MachineIntro.h"
#include "tutorials/TutorialOverlay.h"
#include "tutorials/TutorialSteps.h"

namespace hotel::app {
namespace {

TutorialStep* WaitingStep() {
  TutorialStep* step = TutorialOverlay::ShowingStep();
  return step && step->WaitsForTap() && !step->IsAppearing() ? step : nullptr;
}

}  // namespace

bool TapTutorialStep(LevelRunner& runner) {
  if (TutorialStep* step = WaitingStep()) {
    // When the pointer, its area or its button is missing, or the press is refused, the step
    // itself is answered instead.
    if (auto* pointer = step->gameObject().GetComponentInChildren<TutorialPointer>())
      if (GameObject* area = pointer->tapArea.Get())
        if (auto* button = area->GetComponent<Button>(); button && button->Press()) return true;
    step->AnswerTap();
    return true;
  }
  if (MachineIntroCard* card = MachineIntroCard::Showing()) {
    card->OnClickClose();
    return true;
  }
  return false;
}

void CloseUnansweredTutorial(LevelRunner& runner, const Player& player) {
  static Ref<Object> seen;
  static double since = 0;
  TutorialStep* step = WaitingStep();
  if (step && player.WillAnswer(step->gameObject().name)) return;
  Object* waiting = step;
  if (!waiting) waiting = MachineIntroCard::Showing();
  if (!waiting) {
    seen.Reset();
    return;
  }
  const double now = Time::realtimeSinceStartup();
  // Another object restarts the wait, so two dialogs in a row each get the full second.
  if (seen.Get() != waiting) {
    seen = waiting;
    since = now;
    return;
  }
  if (now - since < kUnansweredSeconds) return;
  // Forgotten before answering, so an object that stays up gets a fresh wait instead of a tap on
  // each call.
  seen.Reset();
  if (auto* step = dynamic_cast<TutorialStep*>(waiting)) step->AnswerTap();
  else if (auto* card = dynamic_cast<MachineIntroCard*>(waiting))
    card->OnClickClose();
}

}  // namespace hotel::app
