/*
 * Checks the coroutines that components start: when they resume, what ends them and when their
 * locals are freed. StartRoutine runs the body at once up to its first wait; after that the engine
 * walks the waiting routines once per frame, between Update and LateUpdate, in the order they were
 * started. The bodies write to the journal j, and a Guard among their locals adds a "freed" line,
 * so a test can see both the progress and the moment a frame goes. Frames are 1/60 s long.
 */
#include <gtest/gtest.h>

#include "support/World.h"

namespace hotel::test {
namespace {

using Lines = std::vector<std::string>;

class Host : public Component {};

// Counts destruction of a routine's locals, to see a stopped routine's frame go.
struct Guard {
  Journal* j;
  std::string name;
  // Runs when the body ends and also when a routine is stopped at a wait, since destroying the
  // coroutine destroys its locals.
  ~Guard() { j->Add(name + " freed"); }
};

Routine Steps(Journal* j) {
  j->Add("a");
  co_await NextFrame();
  j->Add("b");
  co_await NextFrame();
  j->Add("c");
}

Routine GameWait(Journal* j, double seconds) {
  co_await WaitSeconds(GameSeconds(seconds));
  // Records the game time at which the wait ended, so the test can check it.
  j->Add("game " + std::to_string(Time::time()));
}

Routine RealWait(Journal* j, double seconds) {
  co_await WaitRealtime(RealSeconds(seconds));
  j->Add("real");
}

Routine Child(Journal* j) {
  Guard g{j, "child"};
  j->Add("child start");
  co_await NextFrame();
  j->Add("child end");
}

Routine Parent(Journal* j) {
  Guard g{j, "parent"};
  j->Add("parent start");
  // The child starts inside this call, without waiting for a frame, and the parent goes on in the
  // same frame in which the child ends.
  co_await Child(j);
  j->Add("parent after child");
  co_await NextFrame();
  j->Add("parent end");
}

Routine Forever(Journal* j) {
  Guard g{j, "forever"};
  // Has no end of its own, so a "forever freed" line proves that it was stopped from outside.
  for (;;) {
    j->Add("tick");
    co_await NextFrame();
  }
}

class Routines : public WorldTest {
 protected:
  // Member initialisers run after the WorldTest base is built, which Make needs.
  Host* host = Make("host")->AddComponent<Host>();
};

TEST_F(Routines, RunAtOnceToTheFirstWaitThenOncePerFrame) {
  host->StartRoutine(Steps(&j));
  EXPECT_EQ(j.Take(), (Lines{"a"}));
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"b"}));
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"c"}));
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(Routines, ResumeAfterUpdateInTheFrameOrder) {
  struct Updater : Component {
    Journal* j;
    explicit Updater(Journal* jj) : j(jj) {}
    void Update() override { j->Add("update"); }
    void LateUpdate() override { j->Add("late"); }
  };
  auto* u = Make("u")->AddComponent<Updater>(&j);
  struct Local {
    // A static member, because a function can't be defined inside a test body. What it uses comes
    // in as parameters, which the coroutine keeps in its own frame; captures of a lambda would not
    // be kept that way.
    static Routine R(Journal* j) {
      co_await NextFrame();
      j->Add("routine");
      co_await WaitEndOfFrame();
      j->Add("end of frame");
    }
  };
  u->StartRoutine(Local::R(&j));
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"update", "routine", "late", "end of frame"}));
}

TEST_F(Routines, GameWaitFreezesAtTimeScaleZeroWhileRealWaitRunsOn) {
  host->StartRoutine(GameWait(&j, 0.5));
  host->StartRoutine(RealWait(&j, 0.5));
  Time::SetTimeScale(0);
  // One second of real time passes, enough for the real wait of 0.5 s, while game time stays at 0.
  Frames(60);
  EXPECT_EQ(j.Take(), (Lines{"real"}));
  Time::SetTimeScale(1);
  // 29 frames are 0.483 s, just short. The two that follow pass 0.5 s even if rounding delays the
  // wait by a frame.
  Frames(29);
  EXPECT_TRUE(j.lines.empty()) << "0.5 s of game time has not passed yet";
  Frames(2);
  ASSERT_EQ(j.lines.size(), 1u);
  // rfind with position 0 tests for a prefix, so the digits after "0.5" may vary.
  EXPECT_EQ(j.lines[0].rfind("game 0.5", 0), 0u) << j.lines[0];
}

TEST_F(Routines, AwaitingAnotherRoutineResumesWhenItEnds) {
  host->StartRoutine(Parent(&j));
  EXPECT_EQ(j.Take(), (Lines{"parent start", "child start"}));
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"child end", "child freed", "parent after child"}));
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"parent end", "parent freed"}));
}

TEST_F(Routines, EndWithTheirObjectDeactivatedOrDestroyed) {
  host->StartRoutine(Parent(&j));
  j.Take();
  // Deactivating stops the routine inside this call, without a frame. The awaited child is freed
  // before the parent that waits for it.
  host->gameObject().SetActive(false);
  EXPECT_EQ(j.Take(), (Lines{"child freed", "parent freed"})) << "stopping frees the awaited child too";
  host->gameObject().SetActive(true);
  Frames(3);
  EXPECT_TRUE(j.Take().empty()) << "a stopped routine does not come back";

  host->StartRoutine(Forever(&j));
  // Destruction waits for the end of the frame, so the routine gets one more tick after the one
  // from its start.
  Destroy(&host->gameObject());
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"tick", "tick", "forever freed"})) << "runs in its last frame, then goes";
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(Routines, StopByHandleOrAllAtOnceAndRefuseOnInactiveObjects) {
  auto a = host->StartRoutine(Forever(&j));
  host->StartRoutine(Steps(&j));
  j.Take();
  // Frees the stopped routine at once and leaves the other one of the same host running, which the
  // "b" shows.
  host->StopRoutine(a);
  EXPECT_FALSE(engine.Routines().IsRunning(a));
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"forever freed", "b"}));
  host->StopAllRoutines();
  Frames(2);
  EXPECT_TRUE(j.Take().empty());

  host->gameObject().SetActive(false);
  // The handle is invalid and the missing "a" shows that the body never began: calling Steps
  // creates the coroutine but runs nothing.
  EXPECT_FALSE(host->StartRoutine(Steps(&j)).Valid());
  EXPECT_TRUE(j.Take().empty());
}

TEST_F(Routines, DisablingTheComponentAloneKeepsThemRunning) {
  host->StartRoutine(Forever(&j));
  j.Take();
  host->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"tick"}));
}

TEST_F(Routines, ARoutineMayStopItselfOrDestroyItsOwner) {
  struct Local {
    static Routine SelfStop(Ref<Host> host, Journal* j) {
      Guard g{j, "self"};
      co_await NextFrame();
      // A routine can't be freed while its own body is running. The stop takes effect at the next
      // wait, so the line after it still runs and "never" does not.
      host->StopAllRoutines();
      j->Add("still runs to its next wait");
      co_await NextFrame();
      j->Add("never");
    }
  };
  host->StartRoutine(Local::SelfStop(host, &j));
  Frames(2);
  EXPECT_EQ(j.Take(), (Lines{"still runs to its next wait", "self freed"}));
}

TEST_F(Routines, WaitUntilChecksEachFrameAndPassesAtOnceWhenTrue) {
  bool open = false;
  struct Local {
    static Routine R(Journal* j, bool* flag) {
      std::function<bool()> isOpen = [flag] { return *flag; };
      co_await WaitUntil(isOpen);
      j->Add("opened");
      std::function<bool()> always = [] { return true; };
      // A condition that already holds doesn't suspend, so both lines fall into the same frame.
      co_await WaitUntil(always);
      j->Add("no wait");
    }
  };
  host->StartRoutine(Local::R(&j, &open));
  Frames(3);
  EXPECT_TRUE(j.lines.empty());
  open = true;
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"opened", "no wait"}));
}

// A wait on a plain test ends exactly where polling every frame would have: in the walk
// of the frame in which the test first holds at the routine's place, so a flag set by a
// routine earlier in the walk ends it in that frame, one set later in the next.
TEST_F(Routines, AWaitOnATestEndsWhereAFramePollWould) {
  // The test is a plain function with a pointer to its data, so the Gate must outlive the wait.
  // asked counts the calls.
  struct Gate {
    bool open = false;
    int asked = 0;
    static bool IsOpen(void* self) {
      auto* g = static_cast<Gate*>(self);
      ++g->asked;
      return g->open;
    }
  };
  struct Local {
    static Routine OpenAt(Journal* j, Gate* gate, int frame, std::string name) {
      for (int i = 0; i < frame; ++i) co_await NextFrame();
      gate->open = true;
      j->Add(name + " opens");
    }
    static Routine Waits(Journal* j, Gate* gate, std::string name) {
      co_await WaitUntilTest(&Gate::IsOpen, gate);
      j->Add(name + " passes");
    }
  };
  Gate early, late;
  // The start order sets the place in the walk. In frame 3 "early" opens its gate before its
  // waiter is asked, so that one passes at once; "before late" is asked before "late" opens and
  // passes in frame 4.
  host->StartRoutine(Local::OpenAt(&j, &early, 3, "early"));
  host->StartRoutine(Local::Waits(&j, &early, "after early"));
  host->StartRoutine(Local::Waits(&j, &late, "before late"));
  host->StartRoutine(Local::OpenAt(&j, &late, 3, "late"));
  Frames(2);
  EXPECT_TRUE(j.Take().empty());
  EXPECT_EQ(early.asked, 3) << "asked once on start, then once a frame";
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"early opens", "after early passes", "late opens"}));
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"before late passes"}));
  Frames(2);
  EXPECT_EQ(early.asked, 4) << "not asked once it passed";
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

// A test that is the routine's own step runs as the routine: once a frame in its place,
// and a stop from inside it ends the routine before anything after the wait runs.
TEST_F(Routines, AStepRunByTheWalkRunsAsItsRoutine) {
  struct Counter {
    Component* host;
    RoutineHandle self;
    int steps = 0;
    static bool Step(void* p) {
      auto* c = static_cast<Counter*>(p);
      ++c->steps;
      // Stops the routine and then returns true in the same call; the stop must win, or "after the
      // wait" would be logged.
      if (c->steps == 3) c->host->StopRoutine(c->self);
      return c->steps >= 3;
    }
  };
  struct Local {
    static Routine R(Journal* j, Counter* c) {
      co_await WaitUntilTest(&Counter::Step, c);
      j->Add("after the wait");
    }
  };
  Counter counter{host, {}};
  // The first step runs inside StartRoutine, before self is assigned. That is harmless because the
  // handle is first used in step 3, two frames later.
  counter.self = host->StartRoutine(Local::R(&j, &counter));
  EXPECT_EQ(counter.steps, 1) << "the first step runs at once";
  Frames(4);
  EXPECT_EQ(counter.steps, 3);
  EXPECT_TRUE(j.Take().empty()) << "stopped from its own step";
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

Routine Sleeps(Journal* j, std::string name, double first, double second) {
  Guard g{j, name};
  co_await WaitSeconds(GameSeconds(first));
  j->Add(name + " 1");
  co_await WaitSeconds(GameSeconds(second));
  j->Add(name + " 2");
}

Routine Ticks(Journal* j, std::string name, int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  j->Add(name);
}

TEST_F(Routines, RoutinesDueInTheSameFrameResumeInTheOrderStarted) {
  host->StartRoutine(Sleeps(&j, "late", 0.5, 0));
  host->StartRoutine(Ticks(&j, "ticks", 30));
  host->StartRoutine(Sleeps(&j, "early", 0.25, 0.25));
  host->StartRoutine(RealWait(&j, 0.5));
  auto stopped = host->StartRoutine(Sleeps(&j, "stopped", 0.1, 0));
  host->StopRoutine(stopped);
  EXPECT_EQ(j.Take(), (Lines{"stopped freed"})) << "a waiting routine stopped is freed at once";
  // 15 frames are 0.25 s, the first wait of "early"; its second one counts from here and so is due
  // at frame 30.
  Frames(15);
  EXPECT_EQ(j.Take(), (Lines{"early 1"}));
  Frames(14);
  EXPECT_TRUE(j.Take().empty());
  // Frame 30 is due for all four. They resume in the order of their start, whatever the kind or
  // length of their wait.
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"late 1", "ticks", "early 2", "early freed", "real"}));
  // The second wait of "late" lasts 0 s but began during the walk, so it ends one frame later.
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"late 2", "late freed"})) << "a wait begun in the walk ends in a later frame";
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(Routines, AWaitBegunInUpdateEndsInTheNextFrameAtTheEarliest) {
  struct Starter : Component {
    Journal* j;
    explicit Starter(Journal* jj) : j(jj) {}
    void Update() override {
      if (started) return;
      started = true;
      // Update comes before the walk in the same frame, yet even a wait of 0 s is not ended by
      // that walk, and neither is the one of a single frame.
      StartRoutine(Sleeps(j, "zero", 0, 0));
      StartRoutine(Sleeps(j, "step", 1.0 / 60.0, 0));
    }
    bool started = false;
  };
  Make("starter")->AddComponent<Starter>(&j);
  Frames(1);
  EXPECT_TRUE(j.Take().empty());
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"zero 1", "step 1"}));
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"zero 2", "zero freed", "step 2", "step freed"}));
}

TEST_F(Routines, WhatAWaitCapturesIsReleasedExactlyOnce) {
  auto owned = std::make_shared<int>(1);
  struct Local {
    static Routine R(std::shared_ptr<int> held, bool* go) {
      std::function<bool()> ready = [held, go] { return *go && *held == 1; };
      co_await WaitUntil(ready);
    }
  };
  bool go = false;
  host->StartRoutine(Local::R(owned, &go));
  // A higher count would mean that the call left a further copy behind.
  EXPECT_EQ(owned.use_count(), 3) << "the test, the routine's copy and the predicate's";
  go = true;
  Frames(1);
  // Back to the test's own pointer: the frame and the predicate have both let go. A leak would
  // leave more than 1.
  EXPECT_EQ(owned.use_count(), 1);
}

}  // namespace
}  // namespace hotel::test
