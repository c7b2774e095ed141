/*
 * Implements the kinds of tutorial step: a dialog that stops the game clock until tapped, a timed
 * bubble, a wait for a bus message and a wait for a situation in the level. Each resets itself in
 * `OnEnter`, waits in its own way and ends through `MoveOn`, which selects the next state of the
 * machine or leaves it. The waits run on real time, because a dialog sets the time scale to zero.
 * They hold a `Ref` to the step and check it after waiting, since the step may be destroyed
 * meanwhile.
 */
#include "tutorials/TutorialSteps.h"

#include "core/MessageManager.h"
#include "gameplay/AssistantCharacter.h"
#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "machines/RestRoom.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/ScreenStateMachine.h"

namespace hotel {
namespace {

// Real seconds the children stay active after a tap, so that the "Disappear" animation can be seen
// before they are hidden.
constexpr double kChildDisappearSeconds = 0.25;

// Counts the bytes that do not have the UTF-8 continuation form 10xxxxxx. "é" is two bytes but
// counts as 1, so a single accented letter is hidden just like a single plain one.
std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void ShowAll(const std::vector<Ref<GameObject>>& objects, bool shown) {
  for (const auto& o : objects)
    if (GameObject* g = o.Get()) g->SetActive(shown);
}

// Appends to `out` from every loaded scene, so the caller passes an empty vector.
template <class T>
void FindInScenes(std::vector<T*>& out) {
  for (Scene* scene : Engine::Current().Scenes().LoadedScenes()) scene->FindComponents(out);
}

}  // namespace

std::string TutorialText(const std::string& key) { return Localization::Get(key, key); }

void ShowTutorialText(Text* dialog, const std::string& key) {
  if (!dialog) return;
  const std::string text = TutorialText(key);
  dialog->SetText(text);
  dialog->gameObject().SetActive(CodePoints(text) > 1);
}

// Finds this step's own place in the machine's list. With three states, the one at index 1 leads
// to index 2, and the one at index 2 leaves the machine, which the overlay takes as the end. A
// step without a machine, or not in its list, does nothing.
void TutorialStep::MoveOn() {
  ScreenStateMachine* machine = Machine();
  if (!machine) return;
  const auto states = machine->States();
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i] != this) continue;
    if (i + 1 < states.size()) machine->ChangeStateByIndex(static_cast<int>(i + 1));
    else
      machine->ExitState();
    return;
  }
}

// ---- dialog ----

void GreetingTutorialState::OnEnter() {
  // Both flags are cleared so the same step can be shown and tapped again.
  hasClickChangeState = false;
  clicking_ = false;
  ShowTutorialText(dialog.Get(), key);
  if (Animator* a = childAnimator.Get()) a->Play("Appear");
  Time::SetTimeScale(0);
  ShowAll(childs, true);
  // The dialog may be among the children; its own rule wins.
  ShowTutorialText(dialog.Get(), key);
}

void GreetingTutorialState::OnClickChangeState() {
  // `clicking_` covers the time between the tap and the hiding, when `hasClickChangeState` is
  // still false; without it a second tap would start a second routine and skip a step.
  if (!IsCurrent() || hasClickChangeState || clicking_) return;
  clicking_ = true;
  Animator* a = childAnimator.Get();
  if (a) a->Play("Disappear");
  StartRoutine(FinishTap(this, a != nullptr));
}

// With an animator and a delay of 0.5 the next step comes 0.75 s after the tap, without an
// animator after 0.5 s.
Routine GreetingTutorialState::FinishTap(Ref<GreetingTutorialState> self, bool waitAnimator) {
  if (waitAnimator) co_await WaitRealtime(RealSeconds(kChildDisappearSeconds));
  if (!self) co_return;
  self->hasClickChangeState = true;
  ShowAll(self->childs, false);
  // The clock restarts before the delay, so the game runs during it. It must also come before
  // `MoveOn`: a following dialog stops the clock on entering, and restarting it afterwards would
  // undo that.
  Time::SetTimeScale(1);
  const double wait = self->delay;
  if (wait > 0) co_await WaitRealtime(RealSeconds(wait));
  if (self) self->MoveOn();
}

// ---- bubble ----

void BubbleTutorialState::OnEnter() {
  timeStamp = Time::realtimeSinceStartup();
  ShowAll(childs, true);
  ShowTutorialText(dialog.Get(), key);
  // The delay is handed over now, so changing the field later does not alter a bubble already
  // showing.
  StartRoutine(Finish(this, delay));
}

Routine BubbleTutorialState::Finish(Ref<BubbleTutorialState> self, double delay) {
  co_await WaitRealtime(RealSeconds(delay));
  if (!self) co_return;
  ShowAll(self->childs, false);
  self->MoveOn();
}

// ---- wait for a message ----

void DelayTutorialState::OnEnter() {
  heard_ = false;
  // A step entered again while still subscribed is not added to the bus twice.
  if (auto* bus = MessageManager::Instance(); bus && !subscribed_) {
    bus->AddSubcriber(messageType, this);
    subscribed_ = true;
  }
}

void DelayTutorialState::OnDisable() { Unsubscribe(); }

void DelayTutorialState::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(messageType, this);
}

void DelayTutorialState::Handle(const Message& message) {
  // Messages that arrive while another step is current are ignored and do not count as heard.
  if (message.type != messageType || heard_ || !IsCurrent()) return;
  // The first message is enough; the flag keeps another one from starting a second wait and a
  // second `MoveOn`.
  heard_ = true;
  Unsubscribe();
  // Whole milliseconds, as the delay is given.
  const double wait = static_cast<double>(static_cast<long long>(delay * 1000.0)) / 1000.0;
  Ref<DelayTutorialState> self = this;
  StartRoutine(AfterRealtime(RealSeconds(wait), [self] {
    if (self) self->MoveOn();
  }));
}

// ---- wait for a situation ----

bool SituationTutorialState::Holds(const std::string& situation) {
  // May be null, in which case both guest situations simply do not hold.
  auto* factory = CustomerFactory::TryInstance();
  if (situation == "guest_at_checkin") return factory && factory->FirstWaitingCustomer();
  if (situation == "guest_at_checkout") return factory && factory->FirstWaitingOutCustomer();
  if (situation == "room_dirty" || situation == "room_ordering") {
    std::vector<RestRoom*> rooms;
    FindInScenes(rooms);
    for (RestRoom* r : rooms) {
      if (!r->gameObject().activeInHierarchy()) continue;
      if (situation == "room_dirty" && r->state == RoomState::Dirt) return true;
      if (situation == "room_ordering" && r->state == RoomState::Occupied && r->currentActiveOrder > 0) return true;
    }
    return false;
  }
  if (situation == "hands_full") {
    std::vector<AssistantCharacter*> staff;
    FindInScenes(staff);
    // One assistant with full hands is enough; clerks are left out.
    for (AssistantCharacter* a : staff)
      if (!a->IsClerk() && !a->CanHoldItem()) return true;
    return false;
  }
  return false;
}

void SituationTutorialState::Update() {
  // Nothing is tested until the step has finished appearing, so even a situation that already
  // holds does not cut the appearance short.
  if (met_ || !IsCurrent() || IsAppearing()) return;
  if (!Holds(situation)) return;
  // Set before the wait, or each following frame would start another one. The situation is not
  // tested again afterwards, so the step moves on even if it has passed.
  met_ = true;
  Ref<SituationTutorialState> self = this;
  StartRoutine(AfterRealtime(RealSeconds(delay), [self] {
    if (self) self->MoveOn();
  }));
}

}  // namespace hotel
