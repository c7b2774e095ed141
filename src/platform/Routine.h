#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/Time.h"

namespace hotel {

class Component;

// A timed routine: a C++20 coroutine owned by a component and resumed only by the
// engine's scheduler. A Routine is lazy: it runs when a component starts it (at once, up
// to its first wait) or when another routine awaits it (the awaiting routine resumes
// when it ends).
//
// Lifetimes, the one contract for every routine:
// - A routine may use `this` (its owner) and the owner's members freely, before and
//   after any wait, with no self-check: it is stopped when its owner's object is
//   deactivated or destroyed and then never resumes, and nothing is freed before the
//   end of the frame. A callback run by a routine of the component (AfterRealtime,
//   AfterGameTime, a work precondition) may capture `this` for the same reason.
// - Every other object may be gone after a wait: take it as a value or a Ref<T> (never a
//   reference or a raw pointer kept across a co_await) and resolve it again after each
//   co_await. A callback that outlives the routine (a command, a tween, a UI event)
//   holds Ref<T>, never `this`.
// - GCC 12: a lambda written inside a co_await expression and converted there to a
//   std::function parameter (of WaitUntil, AfterRealtime, AfterGameTime,
//   MachineBase::ProcessWork or any routine) is destroyed twice, which corrupts what
//   it captures. Name the std::function in the routine first, or start the routine
//   with StartRoutine instead of awaiting it. scripts/check-routines.sh refuses it.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    std::coroutine_handle<> continuation;
    Routine get_return_object() {
      ++made;
      return Routine(Handle::from_promise(*this));
    }
    // Routine frames made so far in this process, awaited ones included: each is new
    // memory, so a frame that makes one is not a steady frame.
    static inline std::uint64_t made = 0;
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return Done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    handle_.promise().continuation = parent;
    return handle_;
  }
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine, for stopping it.
struct RoutineHandle {
  std::uint64_t id = 0;
  bool Valid() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for.
enum class WaitKind : std::uint8_t { None, NextFrame, GameTime, RealTime, EndOfFrame, Until };

// Resumes routines at the points of the frame where their waits end.
class RoutineScheduler {
 public:
  // On a cache line of its own, with what the frame walk reads of every awake routine
  // in the first line; what a resume, a start or a stop needs comes after.
  struct alignas(64) Entry {
    bool running = false;
    bool stopped = false;
    bool finished = false;
    bool asleep = false;  // waiting on a clock: in a sleepers' heap, not visited per frame
    WaitKind wait = WaitKind::None;
    std::int64_t suspendedFrame = 0;
    double until = 0;
    bool (*test)(void*) = nullptr;  // or a plain test of one object (WaitUntilTest)
    void* testSubject = nullptr;
    Ref<Component> owner;
    const std::function<bool()>* predicate = nullptr;  // lives in the waiting routine
    std::uint64_t id = 0;
    Component* ownerKey = nullptr;  // identity only, for stopping by owner
    std::coroutine_handle<> root;
    std::coroutine_handle<> resumePoint;
  };

  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t Count() const;

  // Frame points: after Update (frame and time waits), and after drawing.
  void ResumeFrameWaits();
  void ResumeEndOfFrameWaits();

  // Used by the wait awaitables: the routine being resumed now.
  static Entry* Current();
  // Routines started so far (a started routine's frame is new memory).
  std::uint64_t StartedCount() const { return nextId_ - 1; }
  // Routine frames made so far, awaited ones included.
  static std::uint64_t MadeCount() { return Routine::promise_type::made; }

  // A routine waiting for a clock to reach `until`.
  struct Sleeper {
    double until;
    Entry* entry;
  };

 private:
  void Resume(Entry& entry);
  bool RunTest(Entry& entry);
  // Runs `body` with `entry` as the running routine, as a resume does.
  template <class Body>
  void RunAs(Entry& entry, Body&& body);
  void Finish(Entry& entry);
  void Compact();
  // Moves the sleepers of `heap` that are due at `clockNow` into woken_.
  void Wake(std::vector<Sleeper>& heap, double clockNow, std::int64_t frame);
  std::vector<std::unique_ptr<Entry>> entries_;  // every routine, in the order started
  // What the frame walk visits: every routine not asleep, in the order started. Routines
  // waiting on a clock sleep in a heap by the time they are due instead, and join the
  // walk in their place on the frame they are due, so the order of resumption is the
  // same as walking every routine.
  std::vector<Entry*> awake_;
  std::vector<Sleeper> gameSleepers_, realSleepers_;
  std::vector<Entry*> endOfFrame_;  // routines waiting for the end of the frame
  // Buffers of the walks, kept so that a frame allocates nothing.
  std::vector<Entry*> woken_, visit_;
  std::vector<Sleeper> notYet_;
  std::size_t finishedSinceCompact_ = 0;
  std::uint64_t nextId_ = 1;
  int depth_ = 0;
};

namespace detail {
void SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double until,
                    const std::function<bool()>* predicate = nullptr);
void SuspendCurrentOnTest(std::coroutine_handle<> h, bool (*test)(void*), void* subject);
}

// co_await NextFrame(): resume in the next frame, after Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { detail::SuspendCurrent(h, WaitKind::NextFrame, 0); }
  void await_resume() const noexcept {}
};

// co_await WaitSeconds(GameSeconds(s)): s seconds of game time (frozen at time scale 0).
struct WaitSeconds {
  explicit WaitSeconds(GameSeconds s) : seconds(s.value) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// co_await WaitRealtime(RealSeconds(s)): s seconds of real time, whatever the time scale.
struct WaitRealtime {
  explicit WaitRealtime(RealSeconds s) : seconds(s.value) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// co_await WaitEndOfFrame(): resume after this frame is drawn.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { detail::SuspendCurrent(h, WaitKind::EndOfFrame, 0); }
  void await_resume() const noexcept {}
};

// co_await WaitUntil(ready): resume after Update of the first frame in which `ready`
// holds (at once when it already holds). `ready` must be a named std::function that
// lives in the routine (the GCC 12 rule above; here the compiler refuses a temporary):
//   std::function<bool()> ready = [customer] { ... };
//   co_await WaitUntil(ready);
struct WaitUntil {
  explicit WaitUntil(const std::function<bool()>& ready) : predicate(&ready) {}
  explicit WaitUntil(std::function<bool()>&&) = delete;
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, std::function<bool()>>>>
  explicit WaitUntil(F&&) = delete;
  const std::function<bool()>* predicate;
  bool await_ready() const { return *predicate && (*predicate)(); }
  void await_suspend(std::coroutine_handle<> h) { detail::SuspendCurrent(h, WaitKind::Until, 0, predicate); }
  void await_resume() const noexcept {}
};

// co_await WaitUntilTest(test, subject): as WaitUntil, for a test of one object that a
// routine would otherwise poll every frame. The frame walk asks the test itself, without
// resuming the routine or reading its frame; the routine resumes in its place in the walk
// of the first frame in which test(subject) holds. The test may also be the routine's
// per-frame step: it runs as the routine (stopping the routine from it ends the wait).
struct WaitUntilTest {
  using Test = bool (*)(void* subject);
  WaitUntilTest(Test t, void* s) : test(t), subject(s) {}
  Test test;
  void* subject;
  bool await_ready() const { return test(subject); }
  void await_suspend(std::coroutine_handle<> h) const { detail::SuspendCurrentOnTest(h, test, subject); }
  void await_resume() const noexcept {}
};

}  // namespace hotel

namespace hotel {

// Runs `action` after a delay, as a routine of the component that starts it (so it
// never runs once that component's object is gone or inactive). Start it; awaiting it
// with a lambda written in the co_await falls under the GCC 12 rule above.
Routine AfterRealtime(RealSeconds delay, std::function<void()> action);
Routine AfterGameTime(GameSeconds delay, std::function<void()> action);

}  // namespace hotel
