/*
 * Moves a set of child screens from one to the next, showing at most one as current. The public
 * change calls build a Request and pass it to Submit, which either runs Handover at once, parks
 * the request until the current screen's disappear is over, or queues it when a hook is running.
 * Update watches the deadline and starts the parked Handover. Handover does the actual switch:
 * exit, deactivate, record, activate, enter, notify. Awake also enters a list shared by the
 * machines, which Find and All read, and OnDestroy leaves it.
 */
#include "platform/ui/ScreenStateMachine.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ui/ScreenState.h"

namespace hotel {
namespace {
constexpr double kSlack = 1e-6;  // sums of frame steps fall a hair short of a duration

std::vector<Ref<ScreenStateMachine>>& Registry() {
  static std::vector<Ref<ScreenStateMachine>> machines;
  return machines;
}

// CurrentStateName returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNone;
}  // namespace

ScreenStateMachine* ScreenStateMachine::Find(std::string_view name) {
  auto& all = Registry();
  std::erase_if(all, [](const Ref<ScreenStateMachine>& m) { return !m; });
  ScreenStateMachine* fallback = nullptr;
  // Awake appends, so walking backwards meets the most recently woken machine first.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    ScreenStateMachine* m = it->Get();
    if (m->Name() != name) continue;
    if (m->gameObject().activeInHierarchy()) return m;
    if (!fallback) fallback = m;
  }
  return fallback;
}

std::vector<ScreenStateMachine*> ScreenStateMachine::All() {
  std::vector<ScreenStateMachine*> out;
  for (auto& m : Registry())
    if (m) out.push_back(m.Get());
  return out;
}

const std::string& ScreenStateMachine::Name() const { return machineName.empty() ? gameObject().name : machineName; }

std::vector<ScreenState*> ScreenStateMachine::States() const {
  std::vector<ScreenState*> out;
  for (auto& child : gameObject().children())
    if (auto* s = child->GetComponent<ScreenState>()) out.push_back(s);
  return out;
}

ScreenState* ScreenStateMachine::GetState(std::string_view name) const {
  // A child with the right name but no ScreenState is passed over, and a later namesake can still
  // match.
  for (auto& child : gameObject().children())
    if (child->name == name)
      if (auto* s = child->GetComponent<ScreenState>()) return s;
  return nullptr;
}

ScreenState* ScreenStateMachine::GetStateByIndex(int index) const {
  const auto all = States();
  // The index counts screens, not children: with a plain child first and two screens after it,
  // index 0 is the second child.
  return index >= 0 && static_cast<std::size_t>(index) < all.size() ? all[static_cast<std::size_t>(index)] : nullptr;
}

ScreenState* ScreenStateMachine::CurrentState() const { return current_.Get(); }

const std::string& ScreenStateMachine::CurrentStateName() const {
  const ScreenState* s = current_.Get();
  return s ? s->StateName() : kNone;
}

std::string ScreenStateMachine::PendingStateName() const {
  if (!transitioning_ || pending_.none) return {};
  const ScreenState* s = pending_.target.Get();
  return s ? s->StateName() : std::string();
}

bool ScreenStateMachine::ChangeState(const std::string& name) {
  if (name.empty()) {
    ExitState();
    return true;
  }
  ScreenState* s = GetState(name);
  if (!s) {
    Log::Warning("screen machine '" + Name() + "' has no state '" + name + "'");
    return false;
  }
  Submit({s, false, true});
  return true;
}

bool ScreenStateMachine::ChangeStateByIndex(int index) {
  ScreenState* s = GetStateByIndex(index);
  if (!s) {
    Log::Warning("screen machine '" + Name() + "' has no state at index " + std::to_string(index));
    return false;
  }
  Submit({s, false, true});
  return true;
}

void ScreenStateMachine::ExitState() { Submit({{}, true, true}); }

bool ScreenStateMachine::ReturnToPrevious() {
  // Names whose screen no longer exists are used up on the way: with A, B recorded and B gone, B
  // is dropped and A is shown. The request does not push, so repeated calls walk further back
  // instead of bouncing between two screens.
  while (!history_.empty()) {
    const std::string name = history_.back();
    history_.pop_back();
    if (ScreenState* s = GetState(name)) {
      Submit({s, false, false});
      return true;
    }
  }
  return false;
}

void ScreenStateMachine::Submit(Request r) {
  // A hook is on the stack and current_ may be half switched, so the request waits for Handover to
  // finish. A later one from the same hooks replaces it.
  if (inHandover_) {
    queued_ = r;
    return;
  }
  // Only the destination changes; deadline_ stays, so repeated requests cannot prolong the wait.
  if (transitioning_) {
    pending_ = r;
    return;
  }
  ScreenState* current = current_.Get();
  ScreenState* target = r.none ? nullptr : r.target.Get();
  if (!current) {
    if (target) Handover(r);
    return;
  }
  // A current screen that is already disappearing goes on past this test and is later handed over
  // to itself, which shows it again.
  if (current == target && !current->IsDisappearing()) return;
  if (!current->IsDisappearing()) current->PlayDisappear();
  // A screen that began its own disappear 0.1 s ago with a duration of 0.25 leaves 0.15 s to wait.
  const double remaining = current->DisappearRemaining();
  if (remaining <= kSlack) {
    Handover(r);
    return;
  }
  transitioning_ = true;
  pending_ = r;
  deadline_ = Time::realtimeSinceStartup() + remaining;
}

void ScreenStateMachine::Update() {
  if (!transitioning_ || Time::realtimeSinceStartup() + kSlack < deadline_) return;
  // Cleared before the handover, because requests made by its listeners or queued by its hooks go
  // through Submit and would otherwise be parked as if a change were still running.
  transitioning_ = false;
  Request r = pending_;
  pending_ = {};
  Handover(r);
}

void ScreenStateMachine::Push(const std::string& name) {
  history_.push_back(name);
  const std::size_t limit = static_cast<std::size_t>(std::max(1, historyLimit));
  // A limit below 1 counts as 1. If the limit was lowered to 3 while 5 names are held, the two
  // oldest go at once.
  if (history_.size() > limit) history_.erase(history_.begin(), history_.begin() + (history_.size() - limit));
}

void ScreenStateMachine::Handover(Request r) {
  // Destruction is deferred to the end of the frame, so the machine outlives the hooks;
  // the screens are re-read after each hook all the same.
  inHandover_ = true;
  ScreenState* old = current_.Get();
  ScreenState* target = r.none ? nullptr : r.target.Get();
  // Taken before OnExit, so the history and the listeners get the name the screen had when it was
  // left.
  const std::string oldName = old ? old->StateName() : std::string();
  const Ref<ScreenState> oldRef(old);
  const Ref<ScreenState> targetRef(target);

  if (old) {
    old->disappearing_ = false;
    old->OnExit();
    if (ScreenState* o = oldRef.Get()) o->gameObject().SetActive(false);
  }
  // Showing the same screen again records nothing, so going back does not lead to the screen
  // already shown.
  if (r.push && old && old != target) Push(oldName);
  // Set between exit and entry: OnExit still sees the old screen as current, while the new
  // screen's activation and OnEnter see the new one.
  current_ = targetRef;
  if (ScreenState* t = targetRef.Get()) {
    t->gameObject().SetActive(true);
    if (ScreenState* t2 = targetRef.Get()) t2->PlayAppear();
    if (ScreenState* t3 = targetRef.Get()) t3->OnEnter();
  }
  // Lowered before the event, so a change asked for by a listener is submitted directly instead of
  // queued.
  inHandover_ = false;
  onStateChanged.Invoke(oldName, CurrentStateName());
  if (queued_) {
    Request q = *queued_;
    // Emptied first, since Submit can run another Handover, which looks at the queue as well.
    queued_.reset();
    Submit(q);
  }
}

void ScreenStateMachine::Awake() {
  Registry().emplace_back(this);
  ScreenState* initial = defaultState.empty() ? nullptr : GetState(defaultState);
  if (!defaultState.empty() && !initial)
    Log::Warning("screen machine '" + Name() + "' has no default state '" + defaultState + "'");
  for (ScreenState* s : States())
    if (s != initial) s->gameObject().SetActive(false);
  if (!initial) return;
  // The machine wakes before its children: switching the first screen off and on wakes
  // that screen's components now, so that OnEnter finds them awake.
  initial->gameObject().SetActive(false);
  initial->gameObject().SetActive(true);
  // Called directly because nothing is shown yet: there is no disappear to wait for, and listeners
  // get an empty previous name.
  Handover({initial, false, false});
}

void ScreenStateMachine::OnDestroy() {
  std::erase_if(Registry(), [this](const Ref<ScreenStateMachine>& m) { return !m || m.Get() == this; });
}

}  // namespace hotel
