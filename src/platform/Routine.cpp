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
  e->test = nullptr;
  e->suspendedFrame = Time::frameCount();
}

void SuspendCurrentOnTest(std::coroutine_handle<> h, bool (*test)(void*), void* subject) {
  SuspendCurrent(h, WaitKind::Until, 0);
  if (auto* e = RoutineScheduler::Current()) {
    e->test = test;
    e->testSubject = subject;
  }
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

namespace {
// The top of a sleepers' heap is the one due first.
bool DueLater(const RoutineScheduler::Sleeper& a, const RoutineScheduler::Sleeper& b) { return a.until > b.until; }
bool StartedBefore(const RoutineScheduler::Entry* a, const RoutineScheduler::Entry* b) { return a->id < b->id; }
}  // namespace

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
  awake_.push_back(&ref);
  RoutineHandle handle{ref.id};
  // A routine started in a frame first runs at once, up to its first wait.
  Resume(ref);
  return handle;
}

template <class Body>
void RoutineScheduler::RunAs(Entry& entry, Body&& body) {
  Entry* saved = currentEntry;
  currentEntry = &entry;
  entry.running = true;
  ++depth_;
  body();
  --depth_;
  entry.running = false;
  currentEntry = saved;
}

void RoutineScheduler::Resume(Entry& entry) {
  if (entry.stopped || entry.finished) return;
  entry.wait = WaitKind::None;
  RunAs(entry, [&entry] { entry.resumePoint.resume(); });
  if (entry.root.done() || entry.stopped) {
    Finish(entry);
    return;
  }
  switch (entry.wait) {
    case WaitKind::GameTime:
    case WaitKind::RealTime: {
      // A time that never compares as due (NaN) is left to the walk, which never resumes it.
      if (entry.until != entry.until) break;
      auto& heap = entry.wait == WaitKind::GameTime ? gameSleepers_ : realSleepers_;
      entry.asleep = true;
      heap.push_back({entry.until, &entry});
      std::push_heap(heap.begin(), heap.end(), DueLater);
      break;
    }
    case WaitKind::EndOfFrame:
      endOfFrame_.push_back(&entry);
      break;
    default:
      break;
  }
}

// A test may act as the routine's own step: it runs as the routine would (the routine
// current, its stop taking effect once the test returns).
bool RoutineScheduler::RunTest(Entry& entry) {
  bool passed = false;
  RunAs(entry, [&] { passed = entry.test(entry.testSubject); });
  if (entry.stopped) {
    Finish(entry);
    return false;
  }
  return passed;
}

void RoutineScheduler::Finish(Entry& entry) {
  if (entry.finished) return;
  entry.finished = true;
  entry.stopped = true;
  entry.predicate = nullptr;
  entry.test = nullptr;
  if (entry.root) entry.root.destroy();
  entry.root = {};
  ++finishedSinceCompact_;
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

void RoutineScheduler::Wake(std::vector<Sleeper>& heap, double clockNow, std::int64_t frame) {
  notYet_.clear();
  while (!heap.empty() && clockNow + kTimeSlack >= heap.front().until) {
    std::pop_heap(heap.begin(), heap.end(), DueLater);
    const Sleeper s = heap.back();
    heap.pop_back();
    Entry* e = s.entry;
    if (e->finished) {
      e->asleep = false;
      continue;
    }
    // Suspended in this frame already (before the walk): due from the next frame on.
    if (e->suspendedFrame >= frame) {
      notYet_.push_back(s);
      continue;
    }
    e->asleep = false;
    woken_.push_back(e);
  }
  for (const Sleeper& s : notYet_) {
    heap.push_back(s);
    std::push_heap(heap.begin(), heap.end(), DueLater);
  }
}

void RoutineScheduler::ResumeFrameWaits() {
  if (depth_ > 0) {
    // Its buffers are being walked: a frame inside a routine would corrupt the walk.
    Log::Error("routines' frame waits resumed from inside a routine; ignored");
    return;
  }
  const std::int64_t frame = Time::frameCount();
  const double now = Time::time();
  const double realNow = Time::realtimeSinceStartup();
  // Routines that fell asleep or finished since the last walk leave the awake list.
  std::erase_if(awake_, [](const Entry* e) { return e->asleep || e->finished; });
  woken_.clear();
  Wake(gameSleepers_, now, frame);
  Wake(realSleepers_, realNow, frame);
  std::sort(woken_.begin(), woken_.end(), StartedBefore);
  // The routines present now, in the order started; routines started meanwhile already
  // ran and join awake_ for the next frame.
  visit_.clear();
  std::merge(awake_.begin(), awake_.end(), woken_.begin(), woken_.end(), std::back_inserter(visit_), StartedBefore);
  awake_.swap(woken_);
  awake_.clear();
  // Entries and the objects their tests read lie apart in memory: loading a few ahead
  // overlaps their misses.
  constexpr std::size_t kAhead = 4;
  for (std::size_t at = 0; at < visit_.size(); ++at) {
    if (at + kAhead < visit_.size()) __builtin_prefetch(visit_[at + kAhead]);
    if (at + kAhead / 2 < visit_.size())
      if (const Entry* next = visit_[at + kAhead / 2]; next->test) __builtin_prefetch(next->testSubject);
    Entry& e = *visit_[at];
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
        if (e.test) {
          ready = RunTest(e);
          if (e.finished) continue;
        } else {
          ready = !e.predicate || !*e.predicate || (*e.predicate)();
        }
        break;
      case WaitKind::EndOfFrame:
      case WaitKind::None:
        break;
    }
    if (ready) Resume(e);
  }
  // Those still awake go first: every routine started during the walk came after them.
  const std::size_t started = awake_.size();
  for (Entry* e : visit_)
    if (!e->finished && !e->asleep) awake_.push_back(e);
  std::rotate(awake_.begin(), awake_.begin() + static_cast<std::ptrdiff_t>(started), awake_.end());
  if (depth_ == 0) Compact();
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
  if (endOfFrame_.empty()) {
    if (depth_ == 0) Compact();
    return;
  }
  visit_.clear();
  visit_.swap(endOfFrame_);
  std::sort(visit_.begin(), visit_.end(), StartedBefore);
  for (Entry* entry : visit_) {
    Entry& e = *entry;
    if (e.finished || e.stopped || e.wait != WaitKind::EndOfFrame) continue;
    if (e.running) {
      endOfFrame_.push_back(&e);
      continue;
    }
    if (!e.owner) {
      Finish(e);
      continue;
    }
    Resume(e);
  }
  if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  if (finishedSinceCompact_ == 0) return;
  finishedSinceCompact_ = 0;
  const auto gone = [](const Entry* e) { return e->finished && !e->running; };
  std::erase_if(awake_, gone);
  std::erase_if(endOfFrame_, gone);
  for (auto* heap : {&gameSleepers_, &realSleepers_}) {
    if (std::erase_if(*heap, [&](const Sleeper& s) { return gone(s.entry); }) > 0)
      std::make_heap(heap->begin(), heap->end(), DueLater);
  }
  std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) { return gone(e.get()); });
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
