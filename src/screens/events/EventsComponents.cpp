/*
 * Registers the timed events' components and button actions, and gives the event logic the
 * functions that open its screens. Each of those goes through OpenInTurn, which takes a place in
 * the lobby's pop-up queue and opens the screen when that place comes up. Just before the change
 * of state, the request is written to the screen's static slot and the screen receives its queue
 * placeholder, which it must destroy to let the queue go on.
 */
#include "screens/events/EventsComponents.h"

#include <functional>
#include <string>

#include "events/EventsController.h"
#include "events/ReputationEvent.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/UiActions.h"
#include "screens/events/ReputationConfirmEvent.h"
#include "screens/events/ReputationEndEvent.h"
#include "screens/events/ReputationEventPanel.h"
#include "screens/events/ReputationInfoStates.h"
#include "screens/events/RewardBoxElement.h"
#include "screens/lobby/LobbyState.h"
#include "screens/lobby/PopupHolder.h"

namespace hotel {
namespace {

// Lets OpenInTurn hand the placeholder to screens that share no common base with a `popupHolder`.
// If the state found is of another type, the cast gives null and nothing is stored.
template <class State>
void GiveHolder(ScreenState& s, GameObject* holder) {
  if (auto* state = dynamic_cast<State*>(&s)) state->popupHolder = holder;
}

// Opens a lobby screen at its turn in the pop-up queue (right away without a lobby).
// `prepare` runs just before the screen opens; the screen ends the placeholder.
void OpenInTurn(const std::string& state, std::function<void()> prepare,
                std::function<void(ScreenState&, GameObject*)> giveHolder) {
  // Captures by value, since it may run long after OpenInTurn has returned.
  auto open = [state, prepare, giveHolder](GameObject* holder) {
    ScreenStateMachine* m = ScreenStateMachine::Find("SubCanvas");
    ScreenState* screen = m ? m->GetState(state) : nullptr;
    // Already up (or nowhere to show it): the queue must not wait for it.
    if (!screen || m->CurrentStateName() == state) {
      if (holder) Destroy(holder);
      return;
    }
    // Both steps must precede ChangeState: a screen such as ReputationEndEvent reads its request
    // in OnEnter, and OnExit needs the placeholder to release the queue. Preparing this late also
    // keeps a waiting pop-up from overwriting the request of one that opens earlier.
    if (prepare) prepare();
    giveHolder(*screen, holder);
    m->ChangeState(state);
  };
  LobbyState* lobby = LobbyState::Find();
  GameObject* h = lobby ? lobby->SpawnPopupHolder({}) : nullptr;
  auto* holder = h ? h->GetComponent<PopupHolder>() : nullptr;
  // Covers both no lobby and a spawned object without the PopupHolder component; either way the
  // screen opens now, with no placeholder to release.
  if (!holder) {
    open(nullptr);
    return;
  }
  // The Ref guards against a placeholder destroyed before its turn; `open` then receives null and
  // skips the hand-over.
  holder->onStart = [open, ref = Ref<GameObject>(h)] { open(ref.Get()); };
}

// Each view only captures its arguments and names a state. The state names must match those in the
// "SubCanvas" machine, because an unknown name just drops the request.
void InstallViews() {
  // Evaluated at each call, so the events follow the lobby as the player moves between hotels.
  EventsController::ShownHotel() = [] { return LobbyState::worldIndex; };
  ReputationViews& v = ReputationEvent::Views();
  v.showPanel = [](int eventId) {
    OpenInTurn(
        "EventState", [eventId] { ReputationEventPanel::Requested() = eventId; }, &GiveHolder<ReputationEventPanel>);
  };
  v.showEnd = [](int eventId, int stars) {
    OpenInTurn(
        "EventEndState",
        [eventId, stars] {
          // The stars and the hotel are stored together, so the end panel reports the hotel of
          // this event even if the lobby now shows another one.
          ReputationEndEvent::RequestedMilestone() = stars;
          ReputationEndEvent::RequestedHotel() = ReputationEvent::HotelOf(eventId);
        },
        &GiveHolder<ReputationEndEvent>);
  };
  v.showNotice = [](const std::string& text, bool firstTime) {
    OpenInTurn(
        "EventNoticeState",
        [text, firstTime] {
          ReputationNoticeState::Requested() = {text, firstTime};
        },
        &GiveHolder<ReputationNoticeState>);
  };
  v.showTutorial = [](bool firstTime) {
    OpenInTurn(
        "EventTutorialState",
        [firstTime] {
          ReputationTutorialState::Requested() = {firstTime, 0};
        },
        &GiveHolder<ReputationTutorialState>);
  };
}

// Buttons find their handlers by these strings, so renaming a method here does not rename the
// action a scene refers to.
void RegisterEventActions(UiActions& a) {
  a.RegisterMethod("ReputationEventPanel.OnClickCloseBtn", &ReputationEventPanel::OnClickCloseBtn);
  a.RegisterMethod("ReputationEventPanel.OnClickPlay", &ReputationEventPanel::OnClickPlay);
  a.RegisterMethod("ReputationEventPanel.OnClickTutorial", &ReputationEventPanel::OnClickTutorial);
  // The button passes its box number as text; -1 is the fallback for an argument that gives no
  // number.
  a.RegisterMethod<ReputationEventPanel>(
      "ReputationEventPanel.OnClickRewardBox",
      [](ReputationEventPanel& p, const std::string& arg) { p.OnClickRewardBox(UiActions::IntArgument(arg, -1)); });
  a.RegisterMethod("ReputationEndEvent.OnClickClose", &ReputationEndEvent::OnClickClose);
  a.RegisterMethod("ReputationEndEvent.OnClickShare", &ReputationEndEvent::OnClickShare);
  a.RegisterMethod("ReputationNoticeState.OnClickClose", &ReputationNoticeState::OnClickClose);
  a.RegisterMethod("ReputationTutorialState.OnClickNext", &ReputationTutorialState::OnClickNext);
  a.RegisterMethod("ReputationConfirmEvent.OnClickConfirm", &ReputationConfirmEvent::OnClickConfirm);
  a.RegisterMethod("ReputationConfirmEvent.OnClickCancel", &ReputationConfirmEvent::OnClickCancel);
}

}  // namespace

void RegisterEventsComponents(ComponentRegistry& registry) {
  registry.Register<EventsController>("EventsController");
  registry.Register<ReputationEvent>("ReputationEvent");
  registry.Register<ReputationEventPanel>("ReputationEventPanel");
  registry.Register<RewardBoxElement>("RewardBoxElement");
  registry.Register<ReputationEndEvent>("ReputationEndEvent");
  registry.Register<ReputationNoticeState>("ReputationNoticeState");
  registry.Register<ReputationTutorialState>("ReputationTutorialState");
  registry.Register<ReputationConfirmEvent>("ReputationConfirmEvent");
  RegisterEventActions(UiActions::Global());
  // The events show their screens through these; the registration is the one moment
  // both sides exist before any scene runs.
  InstallViews();
}

}  // namespace hotel
