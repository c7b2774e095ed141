#include "platform/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/Component.h"
#include "platform/Log.h"

namespace hotel {
namespace {
RoutineScheduler::Entry* currentEntry = nullptr;
// Clocks are sums of frame steps: a wait of exactly n steps must end on the n-th.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

RoutineScheduler::Entry* RoutineScheduler::Current() { return currentEntry; }

namespace detail {
void SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double until, const std::function<bool()>* predicate) {
  auto* e = RoutineScheduler::Current();
  if (!e) {
    // Awaited outside a started routine: nothing would ever resume it.
    Log::Error("a routine waited without being started by a component; it will not resume");
    return;
  }
  e->resumePoint = h;
  e->wait = kind;
  e->until = until;
  e->predicate = predicate;
  e->suspendedFrame = Time::frameCount();
}
}  // namespace detail

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
  detail::SuspendCurrent(h, WaitKind::GameTime, Time::time() + seconds);
}

void WaitRealtime::await_suspend(std::coroutine_handle<> h) const {
  detail::SuspendCurrent(h, WaitKind::RealTime, Time::realtimeSinceStartup() + seconds);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e->root && !e->finished) e->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid() || routine.Done()) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->ownerKey = owner;
  entry->root = routine.Release();
  entry->resumePoint = entry->root;
  Entry& ref = *entry;
  entries_.push_back(std::move(entry));
  RoutineHandle handle{ref.id};
  // A routine started in a frame first runs at once, up to its first wait.
  Resume(ref);
  return handle;
}

void RoutineScheduler::Resume(Entry& entry) {
  if (entry.stopped || entry.finished) return;
  Entry* saved = currentEntry;
  currentEntry = &entry;
  entry.running = true;
  entry.wait = WaitKind::None;
  ++depth_;
  entry.resumePoint.resume();
  --depth_;
  entry.running = false;
  currentEntry = saved;
  if (entry.root.done() || entry.stopped) Finish(entry);
}

void RoutineScheduler::Finish(Entry& entry) {
  if (entry.finished) return;
  entry.finished = true;
  entry.stopped = true;
  entry.predicate = nullptr;
  if (entry.root) entry.root.destroy();
  entry.root = {};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& e : entries_) {
    if (e->id != handle.id) continue;
    e->stopped = true;
    // A routine that stops itself is destroyed once it has suspended.
    if (!e->running) Finish(*e);
    return;
  }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (auto& e : entries_) {
    if (e->ownerKey != owner || e->finished) continue;
    e->stopped = true;
    if (!e->running) Finish(*e);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (auto& e : entries_)
    if (e->id == handle.id) return !e->finished;
  return false;
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->finished; }));
}

void RoutineScheduler::ResumeFrameWaits() {
  const std::int64_t frame = Time::frameCount();
  const double now = Time::time();
  const double realNow = Time::realtimeSinceStartup();
  // Walk by index over the entries present now; routines started meanwhile already ran.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.finished || e.stopped || e.running || e.suspendedFrame >= frame) continue;
    if (!e.owner) {
      Finish(e);
      continue;
    }
    bool ready = false;
    switch (e.wait) {
      case WaitKind::NextFrame:
        ready = true;
        break;
      case WaitKind::GameTime:
        ready = now + kTimeSlack >= e.until;
        break;
      case WaitKind::RealTime:
        ready = realNow + kTimeSlack >= e.until;
        break;
      case WaitKind::Until:
        ready = !e.predicate || !*e.predicate || (*e.predicate)();
        break;
      case WaitKind::EndOfFrame:
      case WaitKind::None:
        break;
    }
    if (ready) Resume(e);
  }
  if (depth_ == 0) Compact();
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.finished || e.stopped || e.running || e.wait != WaitKind::EndOfFrame) continue;
    if (!e.owner) {
      Finish(e);
      continue;
    }
    Resume(e);
  }
  if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->finished && !e->running; });
}

}  // namespace hotel

namespace hotel {

Routine AfterRealtime(RealSeconds delay, std::function<void()> action) {
  co_await WaitRealtime(delay);
  if (action) action();
}

Routine AfterGameTime(GameSeconds delay, std::function<void()> action) {
  co_await WaitSeconds(delay);
  if (action) action();
}

}  // namespace hotel
