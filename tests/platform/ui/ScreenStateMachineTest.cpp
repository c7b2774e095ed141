/*
 * Drives ScreenStateMachine through screen changes and checks the hooks it calls, the names it
 * reports and which screen objects are active. MakeMachine builds a canvas with one child per
 * state; JournalScreen and WakeNote write to the fixture's journal j, so a test can compare the
 * exact order of awake, exit and enter lines. Frames steps the engine, and the counts imply 60
 * steps a second: 15 make up the 0.25 s disappear. Opening the default screen already writes
 * lines, which many tests drop with j.Take() before the part they check.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/UiTestSupport.h"

namespace hotel::test {
namespace {

using Lines = std::vector<std::string>;

// A screen that writes its hooks, and what its animator plays, to the journal.
class JournalScreen : public ScreenState {
 public:
  // The hooks use this without a null check, so it has to be set before the first one runs.
  // MakeMachine does so while the canvas is still inactive.
  Journal* journal = nullptr;
  std::function<void()> onEnter;
  void OnEnter() override {
    journal->Add(StateName() + " enter, " + AnimatorState());
    if (onEnter) onEnter();
  }
  void OnExit() override { journal->Add(StateName() + " exit, " + AnimatorState()); }
  // Read at the moment of the hook: "Disappear" in an exit line shows that this was still the
  // animator's state when OnExit ran.
  std::string AnimatorState() const {
    auto* a = gameObject().GetComponent<Animator>();
    return a ? a->CurrentStateName() : "-";
  }
};

// Notes when its object's components wake, to see them awake before OnEnter.
struct WakeNote : Component {
  Journal* journal = nullptr;
  // Awake runs once, when the object first becomes active. A screen not shown yet has no awake
  // line, and one shown twice has a single line.
  void Awake() override { journal->Add(gameObject().name + " awake"); }
};

class Screens : public UiFixture {
 protected:
  // A level canvas: Canvas > {TargetState, PlayState, PauseState, QuitState, WinState}.
  ScreenStateMachine* MakeMachine(const std::string& name, const std::string& defaultState,
                                  std::vector<std::string> states) {
    GameObject* canvas = Make(name);
    // Kept off while it is put together, so that nothing wakes before its fields and journal
    // pointers are set, and the machine finds its children in place when it opens the default
    // screen.
    canvas->SetActive(false);
    canvas->AddComponent<Canvas>();
    auto* machine = canvas->AddComponent<ScreenStateMachine>();
    machine->defaultState = defaultState;
    canvas->CreateChild("Background");  // not a state
    for (const std::string& s : states) {
      GameObject* o = canvas->CreateChild(s);
      o->AddComponent<WakeNote>()->journal = &j;
      auto* anim = o->AddComponent<Animator>();
      anim->states = {{"Appear", 0.25f, false, ""}, {"Disappear", 0.25f, false, ""}};
      o->AddComponent<JournalScreen>()->journal = &j;
    }
    // Wakes the machine, which enters the default screen inside this call and leaves the other
    // states switched off, before their components could wake.
    canvas->SetActive(true);
    return machine;
  }
  JournalScreen* ScreenOf(ScreenStateMachine* m, const std::string& name) {
    return dynamic_cast<JournalScreen*>(m->GetState(name));
  }
};

TEST_F(Screens, TheDefaultScreenOpensWhenTheMachineWakesWithItsComponentsAwake) {
  auto* m = MakeMachine("Canvas", "TargetState", {"TargetState", "PlayState", "PauseState"});
  EXPECT_EQ(j.Take(), (Lines{"TargetState awake", "TargetState enter, Appear"}));
  EXPECT_EQ(m->CurrentStateName(), "TargetState");
  EXPECT_FALSE(m->GetState("PlayState")->gameObject().activeSelf());
  EXPECT_FALSE(m->GetState("PauseState")->gameObject().activeSelf());
  EXPECT_TRUE(m->gameObject().Find("Background")->activeSelf()) << "children that are no states are left alone";
  EXPECT_EQ(m->States().size(), 3u);
  // Indices count states only: Background is the canvas's first child, yet index 1 is the second
  // name passed in.
  EXPECT_EQ(m->GetStateByIndex(1)->StateName(), "PlayState");
  EXPECT_TRUE(m->History().empty());
}

TEST_F(Screens, AChangeHidesTheOldScreenAfterItsDisappearThenShowsTheNewOneOnRealTime) {
  auto* m = MakeMachine("Canvas", "PlayState", {"PlayState", "PauseState"});
  j.Take();
  Time::SetTimeScale(0);  // a pause screen freezes the game
  EXPECT_TRUE(m->ChangeState("PauseState"));
  EXPECT_TRUE(m->IsTransitioning());
  EXPECT_EQ(m->CurrentStateName(), "PlayState") << "the old screen is current while it disappears";
  EXPECT_EQ(m->PendingStateName(), "PauseState");
  EXPECT_EQ(ScreenOf(m, "PlayState")->AnimatorState(), "Disappear");
  EXPECT_TRUE(ScreenOf(m, "PlayState")->IsDisappearing());
  // 14 frames are about 0.233 s, just short of 0.25 s; the next one completes the change. No hook
  // has run so far, because OnExit comes at the end of the disappear and not at its start.
  Frames(14);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_FALSE(m->GetState("PauseState")->gameObject().activeSelf());
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"PlayState exit, Disappear", "PauseState awake", "PauseState enter, Appear"}));
  EXPECT_EQ(m->CurrentStateName(), "PauseState");
  EXPECT_FALSE(m->IsTransitioning());
  EXPECT_FALSE(m->GetState("PlayState")->gameObject().activeSelf());
  EXPECT_TRUE(m->GetState("PauseState")->IsAppearing());
  EXPECT_EQ(m->History(), (std::vector<std::string>{"PlayState"}));
  // The screens animate on real time too.
  Frames(15);
  EXPECT_TRUE(m->GetState("PauseState")->gameObject().GetComponent<Animator>()->IsFinished());
  EXPECT_FALSE(m->GetState("PauseState")->IsAppearing());
}

TEST_F(Screens, DisappearDurationsAreSetPerScreen) {
  auto* m = MakeMachine("Canvas", "WinState", {"WinState", "PlayState"});
  // 0.15 s is 9 frames: 8 give about 0.133 s and leave WinState current.
  m->GetState("WinState")->disappearDuration = 0.15f;
  j.Take();
  m->ChangeState("PlayState");
  Frames(8);
  EXPECT_EQ(m->CurrentStateName(), "WinState");
  Frames(1);
  EXPECT_EQ(m->CurrentStateName(), "PlayState");
  m->GetState("PlayState")->disappearDuration = 0;
  m->ChangeState("WinState");
  EXPECT_EQ(m->CurrentStateName(), "WinState") << "no disappear: at once, inside the call";
}

TEST_F(Screens, ReturnToPreviousWalksBackThroughTheHistory) {
  auto* m = MakeMachine("Canvas", "PlayState", {"PlayState", "PauseState", "QuitState"});
  m->ChangeState("PauseState");
  Frames(15);
  m->ChangeState("QuitState");
  Frames(15);
  // Holds the screens left behind, oldest first, without the current one. ReturnToPrevious takes
  // entries off the end: PauseState first, then PlayState, and the third call finds none.
  EXPECT_EQ(m->History(), (std::vector<std::string>{"PlayState", "PauseState"}));
  j.Take();
  EXPECT_TRUE(m->ReturnToPrevious());
  Frames(15);
  EXPECT_EQ(m->CurrentStateName(), "PauseState");
  EXPECT_EQ(m->History(), (std::vector<std::string>{"PlayState"})) << "going back adds nothing";
  EXPECT_TRUE(m->ReturnToPrevious());
  Frames(15);
  EXPECT_EQ(m->CurrentStateName(), "PlayState");
  EXPECT_FALSE(m->ReturnToPrevious()) << "an empty history leaves the screen as it is";
  Frames(30);
  EXPECT_EQ(m->CurrentStateName(), "PlayState");
  EXPECT_FALSE(m->IsTransitioning());
  EXPECT_EQ(j.Take(), (Lines{"QuitState exit, Disappear", "PauseState enter, Appear", "PauseState exit, Disappear",
                             "PlayState enter, Appear"}));
}

TEST_F(Screens, TheLatestRequestDuringADisappearWins) {
  auto* m = MakeMachine("Canvas", "PlayState", {"PlayState", "PauseState", "QuitState", "WinState"});
  j.Take();
  m->ChangeState("PauseState");
  Frames(5);
  // A later request replaces the pending name but leaves the running time alone. Frames count from
  // the first request: 5 + 5 + 4 = 14 is too early, one more makes 15.
  m->ChangeState("QuitState");
  Frames(5);
  m->ChangeState("WinState");
  EXPECT_EQ(m->PendingStateName(), "WinState");
  Frames(4);
  EXPECT_EQ(m->CurrentStateName(), "PlayState") << "the running disappear is not restarted";
  Frames(1);
  // PauseState and QuitState were replaced while pending and so were not switched on: they have no
  // lines here and no place in the history.
  EXPECT_EQ(j.Take(), (Lines{"PlayState exit, Disappear", "WinState awake", "WinState enter, Appear"}));
  EXPECT_EQ(m->History(), (std::vector<std::string>{"PlayState"}));
}

TEST_F(Screens, AskingForTheShownScreenDoesNothingAskingForTheDisappearingOneShowsItAgain) {
  auto* m = MakeMachine("Canvas", "PlayState", {"PlayState", "PauseState"});
  j.Take();
  m->ChangeState("PlayState");
  EXPECT_FALSE(m->IsTransitioning());
  Frames(30);
  EXPECT_TRUE(j.lines.empty());

  m->ChangeState("PauseState");
  Frames(5);
  // The disappear under way is not cancelled: after 5 + 10 = 15 frames PlayState exits and enters
  // again.
  m->ChangeState("PlayState");
  Frames(10);
  EXPECT_EQ(j.Take(), (Lines{"PlayState exit, Disappear", "PlayState enter, Appear"}));
  EXPECT_EQ(m->CurrentStateName(), "PlayState");
  EXPECT_TRUE(m->GetState("PlayState")->gameObject().activeSelf());
  EXPECT_TRUE(m->History().empty()) << "a screen shown again is not history";
}

TEST_F(Screens, AScreenThatPlayedItsDisappearItselfHandsOverAtOnce) {
  // "Play Disappear; 250 ms later change to PlayState", written in the screen.
  struct Closer : Component {
    Journal* journal = nullptr;
    // The reference is taken by value, so the suspended routine holds its own copy. The test after
    // the wait ends the routine if the machine is gone by then.
    Routine Close(Ref<ScreenStateMachine> m) {
      m->GetState("PauseState")->PlayDisappear();
      co_await WaitRealtime(RealSeconds(0.25));
      if (!m) co_return;
      // PlayDisappear started the disappear 0.25 s earlier, so its time is used up and the change
      // finishes inside this call.
      m->ChangeState("PlayState");
      journal->Add("after the call: " + m->CurrentStateName());
    }
  };
  auto* m = MakeMachine("Canvas", "PauseState", {"PlayState", "PauseState"});
  j.Take();
  Time::SetTimeScale(0);
  auto* closer = Make("closer")->AddComponent<Closer>();
  closer->journal = &j;
  closer->StartRoutine(closer->Close(m));
  // 20 frames, about 0.333 s, leave room for one wait of 0.25 s; two would need 30.
  Frames(20);
  EXPECT_EQ(j.Take(), (Lines{"PauseState exit, Disappear", "PlayState awake", "PlayState enter, Appear",
                             "after the call: PlayState"}))
      << "one wait of 0.25 s in all, not two";
}

TEST_F(Screens, ARequestFromAHookRunsAfterTheChangeItInterrupts) {
  auto* m = MakeMachine("Canvas", "", {"StepOne", "StepTwo", "StepThree"});
  EXPECT_EQ(m->CurrentStateName(), "") << "no default: nothing shown";
  for (ScreenState* s : m->States()) EXPECT_FALSE(s->gameObject().activeSelf());
  // Asks for StepTwo from inside StepOne's OnEnter, while the outer ChangeState is still running.
  // The request is kept as pending, and StepOne gets its full disappear before StepTwo is entered.
  ScreenOf(m, "StepOne")->onEnter = [m] { m->ChangeState("StepTwo"); };
  m->ChangeState("StepOne");
  EXPECT_EQ(j.Take(), (Lines{"StepOne awake", "StepOne enter, Appear"}));
  EXPECT_EQ(m->CurrentStateName(), "StepOne");
  EXPECT_EQ(m->PendingStateName(), "StepTwo");
  Frames(15);
  EXPECT_EQ(m->CurrentStateName(), "StepTwo");
}

TEST_F(Screens, LeavingToNoScreenByIndexAndUnknownNames) {
  auto* m = MakeMachine("Canvas", "TargetState", {"TargetState", "PlayState"});
  std::vector<std::string> changes;
  m->onStateChanged.Add([&](const std::string& from, const std::string& to) { changes.push_back(from + ">" + to); });
  EXPECT_TRUE(m->ChangeStateByIndex(1));
  Frames(15);
  EXPECT_EQ(m->CurrentStateName(), "PlayState");
  EXPECT_FALSE(m->ChangeState("Nope"));
  EXPECT_FALSE(m->ChangeStateByIndex(5));
  EXPECT_FALSE(m->IsTransitioning());
  m->ExitState();
  Frames(15);
  EXPECT_EQ(m->CurrentStateName(), "");
  EXPECT_EQ(m->CurrentState(), nullptr);
  EXPECT_FALSE(m->GetState("PlayState")->gameObject().activeSelf());
  EXPECT_EQ(changes, (std::vector<std::string>{"TargetState>PlayState", "PlayState>"}));
  // ExitState put PlayState into the history too, so this goes there and not to TargetState.
  EXPECT_TRUE(m->ReturnToPrevious());
  EXPECT_EQ(m->CurrentStateName(), "PlayState") << "from no screen the change is immediate";
}

TEST_F(Screens, MachinesAreFoundByName) {
  auto* level = MakeMachine("Canvas", "PlayState", {"PlayState"});
  auto* sub = MakeMachine("SubCanvas", "", {"RefillEnergyState"});
  auto* named = MakeMachine("Other", "", {"WinState"});
  // Set after the machine woke, so Find has to go by the name held at the lookup. From here on the
  // object's own name no longer matches.
  named->machineName = "MainMachine";
  EXPECT_EQ(ScreenStateMachine::Find("Canvas"), level);
  EXPECT_EQ(ScreenStateMachine::Find("SubCanvas"), sub);
  EXPECT_EQ(ScreenStateMachine::Find("MainMachine"), named);
  EXPECT_EQ(ScreenStateMachine::Find("Other"), nullptr);
  EXPECT_EQ(level->GetState("PlayState")->Machine(), level);
  EXPECT_TRUE(level->GetState("PlayState")->IsCurrent());
  Destroy(&sub->gameObject());
  Frames(1);
  EXPECT_EQ(ScreenStateMachine::Find("SubCanvas"), nullptr);
}

TEST_F(Screens, AChangeWaitsWhileTheMachinesObjectIsOff) {
  auto* m = MakeMachine("Canvas", "PlayState", {"PlayState", "PauseState"});
  m->ChangeState("PauseState");
  m->gameObject().SetActive(false);
  // Twice the disappear time passes and nothing changes. Once the object is on again a single
  // frame is enough, so no new wait of 0.25 s begins.
  Frames(30);
  EXPECT_EQ(m->CurrentStateName(), "PlayState");
  m->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(m->CurrentStateName(), "PauseState");
}

}  // namespace
}  // namespace hotel::test
