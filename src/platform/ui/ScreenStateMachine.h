#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/ui/UiEvent.h"

namespace hotel {

class ScreenState;

// Screens as the states of a machine: the child objects of the machine's object that
// carry a ScreenState are its states, by name and by index among them. One state is
// shown at a time (or none).
//
// Changing state: the current screen plays "Disappear"; when its disappear duration has
// passed (real time, so this works at time scale 0), it gets OnExit and is deactivated,
// its name goes on the history, and the new screen is activated, plays "Appear" and gets
// OnEnter. With nothing shown, or a screen whose disappear already ran out, the change
// happens at once, inside the call.
//
// Requests during a change: the running disappear is not cut short; the latest request
// made before it ends is the one carried out (earlier ones are dropped). A request made
// from OnExit or OnEnter is carried out right after that change completes. Asking for
// the screen already shown does nothing; asking for the one that is disappearing shows
// it again once the disappear ends.
//
// The machine advances its changes in Update, so a change waits while the machine's own
// object is inactive.
class ScreenStateMachine : public Component {
 public:
  std::string machineName;   // the name for Find; empty: the object's name
  std::string defaultState;  // shown when the machine wakes; empty: none
  int historyLimit = 32;     // oldest entries drop off beyond this

  HOTEL_FIELDS(machineName, defaultState, historyLimit)

  // A machine by name ("SubCanvas"): of those woken and not destroyed, the most recent
  // one whose object is active, else the most recent one. Null when none.
  static ScreenStateMachine* Find(std::string_view name);
  static std::vector<ScreenStateMachine*> All();
  const std::string& Name() const;

  // False (logged) for a name that is not a state of this machine. An empty name
  // leaves the current state and shows none.
  bool ChangeState(const std::string& name);
  bool ChangeStateByIndex(int index);
  void ExitState();
  // Goes back to the most recent screen left (without adding to the history). False
  // when the history holds no screen that still exists.
  bool ReturnToPrevious();
  void ClearHistory() { history_.clear(); }
  const std::vector<std::string>& History() const { return history_; }

  // The screen shown, also while it disappears; empty when none.
  const std::string& CurrentStateName() const;
  ScreenState* CurrentState() const;
  bool IsTransitioning() const { return transitioning_; }
  // Where the running change goes (empty for none); empty when no change runs.
  std::string PendingStateName() const;

  ScreenState* GetState(std::string_view name) const;
  ScreenState* GetStateByIndex(int index) const;
  std::vector<ScreenState*> States() const;

  // After every completed change: (previous name, new name), either may be empty.
  UiEvent<const std::string&, const std::string&> onStateChanged;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Request {
    Ref<ScreenState> target;
    bool none = false;  // leave to no screen
    bool push = true;   // record the screen left in the history
  };
  void Submit(Request request);
  void Handover(Request request);
  void Push(const std::string& name);

  Ref<ScreenState> current_;
  std::vector<std::string> history_;
  bool transitioning_ = false;
  double deadline_ = 0;
  Request pending_;
  bool inHandover_ = false;
  std::optional<Request> queued_;
};

}  // namespace hotel
