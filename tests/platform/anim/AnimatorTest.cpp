/*
 * Steps animators through a test world and checks timing, state changes, callbacks and activation.
 * The fixture gives an animator a shared table of states and journals completions, which tests
 * read back after running a number of frames. The expected numbers rest on steps of 1/60 s, so a
 * 0.25 s state takes 15 frames. Time scale and the log sink are set through static calls rather
 * than on the animators.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/Tween.h"
#include "support/World.h"

namespace hotel::test {
namespace {

using Lines = std::vector<std::string>;

// The fields serve as name, length in seconds, looping flag and following state. The lengths make
// 60, 15, 15, 30 and 60 frames, and the frame counts in the tests depend on them. Only Open names
// a successor, so the other one-shot states hold their last frame.
std::vector<AnimatorStateData> ClockStates() {
  return {{"Idle", 1.0f, true, ""},
          {"Appear", 0.25f, false, ""},
          {"Disappear", 0.25f, false, ""},
          {"Open", 0.5f, false, "IdleOpen"},
          {"IdleOpen", 1.0f, true, ""}};
}

class Animators : public WorldTest {
 protected:
  Animators() { TweenSystem::Of(engine); }
  template <class T = Animator>
  T* MakeAnimator(const std::string& name = "anim") {
    auto* a = Make(name)->AddComponent<T>();
    a->states = ClockStates();
    a->onStateComplete.Add([this](const std::string& s) { j.Add("done " + s); });
    return a;
  }
};

TEST_F(Animators, ANonLoopingStateEndsByHoldingItsLastFrame) {
  Animator* a = MakeAnimator();
  a->Play("Appear");
  EXPECT_EQ(a->CurrentStateName(), "Appear");
  EXPECT_TRUE(a->IsPlaying("Appear"));
  Frames(10);
  EXPECT_NEAR(a->NormalizedTime(), 10.f / 15, 1e-4f);
  EXPECT_TRUE(j.lines.empty());
  Frames(5);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_TRUE(a->IsFinished());
  EXPECT_EQ(a->NormalizedTime(), 1.f);
  EXPECT_EQ(a->CurrentStateName(), "Appear") << "held, not cleared";
  EXPECT_EQ(j.Take(), (Lines{"done Appear"}));
  Frames(60);
  EXPECT_TRUE(j.lines.empty()) << "completes once";
  EXPECT_EQ(a->NormalizedTime(), 1.f);
  a->Play("Appear");
  EXPECT_TRUE(a->IsPlaying()) << "playing a finished state again starts it over";
  EXPECT_EQ(a->NormalizedTime(), 0.f);
}

TEST_F(Animators, AStateWithANextGoesOnToItAndLoopsWrap) {
  Animator* a = MakeAnimator();
  a->Play("Open");
  Frames(30);
  EXPECT_EQ(j.Take(), (Lines{"done Open"}));
  EXPECT_EQ(a->CurrentStateName(), "IdleOpen");
  EXPECT_TRUE(a->IsPlaying());
  Frames(60);
  EXPECT_EQ(a->LoopCount(), 1);
  EXPECT_EQ(j.Take(), (Lines{"done IdleOpen"})) << "a looping pass ends at each wrap";
  EXPECT_TRUE(a->IsPlaying());
  // Half a pass in, the state time is well away from zero, so a restart by the next Play would
  // show.
  Frames(30);
  const float t = a->StateTime();
  a->Play("IdleOpen");
  EXPECT_EQ(a->StateTime(), t) << "a looping state already playing carries on";
}

TEST_F(Animators, GameTimeAnimatorsStopAtTimeScaleZeroUnscaledOnesDoNot) {
  Animator* game = MakeAnimator("game");
  Animator* real = MakeAnimator("real");
  real->unscaledTime = true;
  Time::SetTimeScale(0);
  game->Play("Appear");
  real->Play("Appear");
  Frames(15);
  EXPECT_TRUE(game->IsPlaying());
  EXPECT_EQ(game->NormalizedTime(), 0.f);
  EXPECT_TRUE(real->IsFinished());
  Time::SetTimeScale(2);
  // Eight frames at scale 2 add 16/60 s, about 0.267, which passes the 0.25 s length; seven would
  // give only 0.233.
  Frames(8);
  EXPECT_TRUE(game->IsFinished()) << "scaled: 8 frames at double speed";
}

TEST_F(Animators, SpeedPauseAndBools) {
  Animator* a = MakeAnimator();
  a->speed = 0.5f;
  a->Play("Appear");
  // At half speed 15 frames add 0.125 s, half of Appear, so it needs 30 unpaused frames in all.
  Frames(15);
  EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-4f);
  a->SetPaused(true);
  Frames(30);
  EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-4f);
  a->SetPaused(false);
  Frames(15);
  EXPECT_TRUE(a->IsFinished());

  EXPECT_FALSE(a->GetBool("LeftHand")) << "an unset bool reads false";
  a->SetBool("LeftHand", true);
  a->SetBool("RightHand", false);
  EXPECT_TRUE(a->GetBool("LeftHand"));
  EXPECT_FALSE(a->GetBool("RightHand"));
  // RightHand counts too: a bool set to false is stored, not dropped.
  EXPECT_EQ(a->Bools().size(), 2u);
}

TEST_F(Animators, TheDefaultStateStartsOnEachActivationUnlessAPlayCameFirst) {
  GameObject* o = Make("face");
  // Switched off before the component is added, so the states and the default are in place at the
  // first activation.
  o->SetActive(false);
  auto* a = o->AddComponent<Animator>();
  a->states = ClockStates();
  a->defaultState = "Idle";
  o->SetActive(true);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  a->Play("Appear");
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  o->SetActive(false);
  // The earlier play, made while active, gave way to the default at the next activation; this one
  // is made while off and must win over it.
  a->Play("Disappear");
  o->SetActive(true);
  EXPECT_EQ(a->CurrentStateName(), "Disappear") << "a play while off is kept";
  o->SetActive(false);
  // Thirty frames are twice Disappear's length, so it could not still be playing had it advanced.
  Frames(30);
  EXPECT_TRUE(a->IsPlaying()) << "an inactive animator does not advance";
}

TEST_F(Animators, AnUndeclaredStateEndsAtOnceAndIsReportedOnce) {
  int warnings = 0;
  // The sink refers to the local counter, so the previous sink must be put back before the test
  // returns.
  auto previous = Log::SetSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
  Animator* a = MakeAnimator();
  a->Play("Shake");
  a->Play("Shake");
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(a->StateLength("Shake"), 0.f);
  Frames(1);
  EXPECT_TRUE(a->IsFinished());
  EXPECT_EQ(a->CurrentStateName(), "Shake");
  EXPECT_EQ(j.Take(), (Lines{"done Shake"}));
  Log::SetSink(previous);
}

TEST_F(Animators, ACompletionListenerMayPlayAnotherStateInsteadOfTheNext) {
  Animator* a = MakeAnimator();
  // Open's declared successor is IdleOpen, and it must not overwrite a Play made from inside the
  // completion.
  a->onStateComplete.Add([a](const std::string& s) {
    if (s == "Open") a->Play("Disappear");
  });
  a->Play("Open");
  Frames(30);
  EXPECT_EQ(a->CurrentStateName(), "Disappear");
}

TEST_F(Animators, SkeletonsWearSkinsAndCallBackPerAnimation) {
  auto* s = MakeAnimator<SkeletonAnimation>("box");
  s->SetSkin("2");
  EXPECT_EQ(s->Skin(), "2");
  Animator* asAnimator = s;
  EXPECT_EQ(asAnimator, s->gameObject().GetComponent<Animator>()) << "a skeleton is found as an animator";

  int opened = 0, dropped = 0, idles = 0;
  s->AddCompleteListener("IdleOpen", [&] { ++idles; });
  // Only 5 of Appear's 15 frames run before Open replaces it, so this callback is discarded, while
  // the listener added by name stays for later passes.
  s->Play("Appear", false, [&] { ++dropped; });
  Frames(5);
  s->Play("Open", false, [&] { ++opened; });
  EXPECT_EQ(s->AnimationName(), "Open");
  Frames(30);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(dropped, 0) << "a one-shot callback goes with its animation";
  EXPECT_EQ(s->AnimationName(), "IdleOpen");
  Frames(120);
  EXPECT_EQ(idles, 2) << "a per-animation listener runs at every pass";

  // The loop flag given at play time wins over the declared one.
  s->Play("Idle", false);
  // Idle is declared looping, so it finishes after its 60 frames only because false was passed.
  Frames(60);
  EXPECT_TRUE(s->IsFinished());
  s->SetAnimationName("Idle");
  EXPECT_TRUE(s->IsPlaying());
  const float t = s->StateTime();
  s->SetAnimationName("Idle");
  EXPECT_EQ(s->StateTime(), t) << "setting the same name again does not restart";
}

TEST_F(Animators, ListenersBoundToAnOwnerGoWithIt) {
  auto* s = MakeAnimator<SkeletonAnimation>("box");
  GameObject* owner = Make("owner");
  auto* host = owner->AddComponent<Animator>();
  int calls = 0;
  s->AddCompleteListener("Appear", host, [&] { ++calls; });
  s->Play("Appear");
  Frames(15);
  EXPECT_EQ(calls, 1);
  // The listener is tied to a component of this object, not to the skeleton, which lives on and
  // completes Appear a second time.
  Destroy(owner);
  Frames(1);
  s->Play("Appear");
  Frames(15);
  EXPECT_EQ(calls, 1);
}

// The system passes over animators that stand still; one set moving during the walk
// (by another's callback) still moves in that frame when it comes later in the walk, as
// it did when every animator was stepped.
TEST_F(Animators, AnAnimatorSetMovingMidWalkMovesThisFrameOnlyWhenItComesLater) {
  Animator* early = MakeAnimator("early");
  Animator* first = MakeAnimator("first");
  Animator* late = MakeAnimator("late");
  Frames(1);
  first->onStateComplete.Add([&](const std::string&) {
    early->Play("Appear");
    late->Play("Appear");
  });
  first->Play("Appear");
  // The walk goes in the order of creation. Appear ends on the 15th frame, in mid-walk: early has
  // been passed and keeps time zero, while late is still to come and gains 1/60 s.
  Frames(15);
  ASSERT_FALSE(first->IsPlaying());
  EXPECT_EQ(early->StateTime(), 0.f) << "walked past before it was played";
  EXPECT_NEAR(late->StateTime(), 1.f / 60, 1e-6f) << "played before the walk reached it";

  // Paused, stopped and played again: each change is seen by the next frame's walk.
  late->SetPaused(true);
  Frames(3);
  EXPECT_NEAR(late->StateTime(), 1.f / 60, 1e-6f);
  late->SetPaused(false);
  Frames(3);
  EXPECT_NEAR(late->StateTime(), 4.f / 60, 1e-6f);
  // Stop leaves the state time at 4/60 s; the Play after it begins again from zero, giving 2/60 s
  // after two frames.
  late->Stop();
  Frames(3);
  EXPECT_NEAR(late->StateTime(), 4.f / 60, 1e-6f);
  late->Play("Idle");
  Frames(2);
  EXPECT_NEAR(late->StateTime(), 2.f / 60, 1e-6f);
}

TEST_F(Animators, DestroyedAnimatorsLeaveTheSystem) {
  Animator* a = MakeAnimator();
  a->Play("Idle");
  auto* system = AnimatorSystem::Of(engine);
  EXPECT_EQ(system->Count(), 1u);
  Destroy(&a->gameObject());
  Frames(2);
  EXPECT_EQ(system->Count(), 0u);
}

}  // namespace
}  // namespace hotel::test
