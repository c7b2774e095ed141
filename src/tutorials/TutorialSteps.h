#pragma once
#include <string>
#include <vector>

#include "core/IMessageHandle.h"
#include "core/PellMessageType.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/anim/Animator.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

// A step of a tutorial overlay: a state of the overlay's screen machine. A step ends by
// showing the next sibling step, or by leaving the machine when it is the last one.
class TutorialStep : public ScreenState {
 public:
  // The step after this one, or none (the overlay is over).
  void MoveOn();
  // The player or a bot may tap to end it now (a dialog still waiting for its tap).
  virtual bool WaitsForTap() const { return false; }
  // Ends the step as the player's tap on it would, without passing the tap on.
  virtual void AnswerTap() {}
};

// A dialog that freezes the game until the player taps.
class GreetingTutorialState : public TutorialStep {
 public:
  std::string key;
  Ref<Text> dialog;
  float delay = 0;  // seconds of real time between the tap and the next step
  std::vector<Ref<GameObject>> childs;
  Ref<Animator> childAnimator;
  bool hasClickChangeState = false;

  HOTEL_FIELDS_WITH_BASE(ScreenState, key, dialog, delay, childs, childAnimator, hasClickChangeState)

  void OnEnter() override;
  void OnClickChangeState();
  bool WaitsForTap() const override { return IsCurrent() && !hasClickChangeState && !clicking_; }
  void AnswerTap() override { OnClickChangeState(); }

 private:
  static Routine FinishTap(Ref<GreetingTutorialState> self, bool waitAnimator);
  bool clicking_ = false;
};

// A speech bubble shown for `delay` seconds of real time while the game runs on.
class BubbleTutorialState : public TutorialStep {
 public:
  std::string key;
  Ref<Text> dialog;
  float delay = 3;
  std::vector<Ref<GameObject>> childs;
  double timeStamp = 0;  // real time when it showed

  HOTEL_FIELDS_WITH_BASE(ScreenState, key, dialog, delay, childs)

  void OnEnter() override;

 private:
  static Routine Finish(Ref<BubbleTutorialState> self, double delay);
};

// Waits for a message of the bus, then `delay` seconds of real time.
class DelayTutorialState : public TutorialStep, public IMessageHandle {
 public:
  PellMessageType messageType = PellMessageType::OnCustomerBecameFirst;
  float delay = 0;

  HOTEL_FIELDS_WITH_BASE(ScreenState, messageType, delay)

  void OnEnter() override;
  void OnDisable() override;
  void Handle(const Message& message) override;

 private:
  void Unsubscribe();
  bool subscribed_ = false;
  bool heard_ = false;
};

// Waits until the level shows a situation the next step explains (a guest waiting to
// pay, a dirty room), polled each frame, then `delay` seconds of real time. Unlike a
// message, a situation that already holds when the step shows is not missed.
class SituationTutorialState : public TutorialStep {
 public:
  // "guest_at_checkin", "guest_at_checkout", "room_dirty", "room_ordering", "hands_full"
  std::string situation;
  float delay = 0;

  HOTEL_FIELDS_WITH_BASE(ScreenState, situation, delay)

  void OnEnter() override { met_ = false; }
  void Update() override;
  // The named situation holds in the running level (false for an unknown name).
  static bool Holds(const std::string& situation);

 private:
  bool met_ = false;
};

// The text of `key` in the player's language, the key itself when the table lacks it.
std::string TutorialText(const std::string& key);
// Shows the text (hidden when it has at most one character).
void ShowTutorialText(Text* dialog, const std::string& key);

}  // namespace hotel
