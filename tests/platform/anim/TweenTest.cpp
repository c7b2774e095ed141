/*
 * Runs tweens on objects and components in a test world and checks where the values stand after a
 * given number of frames. A tween is made by a static call, adjusted through chained setters and
 * advanced with the frames, on game time or real time, until it completes, is killed or loses its
 * target. The numbers rest on steps of 1/60 s. Handles tell whether a tween still runs, and the
 * system's active count shows whether one is left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/ui/Image.h"
#include "support/World.h"

namespace hotel::test {
namespace {

class Tweens : public WorldTest {
 protected:
  // Made before any frame, as the game's boot does.
  TweenSystem* system = TweenSystem::Of(engine);
  GameObject* obj = Make("obj");
};

TEST_F(Tweens, MoveReachesItsTargetInExactlyItsDuration) {
  obj->transform.localPosition = {0, 1, 0};
  Tween t = Tween::MoveTo(obj, {6, 1, 0}, 0.5f);
  EXPECT_TRUE(t.IsActive());
  Frames(15);
  EXPECT_NEAR(obj->transform.position().x, 3.f, 1e-4f) << "linear unless told otherwise";
  // The tween must still be active on frame 29 and done on frame 30, so a duration off by one
  // frame either way is caught.
  Frames(14);
  EXPECT_TRUE(t.IsActive());
  Frames(1);
  EXPECT_EQ(obj->transform.position(), Vec3(6, 1, 0)) << "the last step lands on the target exactly";
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(system->ActiveCount(), 0u);
}

TEST_F(Tweens, GameTimeTweensFreezeAtTimeScaleZeroWhileRealTimeOnesRun) {
  GameObject* other = Make("other");
  Time::SetTimeScale(0);
  Tween game = Tween::ScaleTo(obj, {2, 2, 2}, 0.5f);
  // OutBack passes the target on its way, so equality at the end shows that the last step lands on
  // the target itself.
  Tween real = Tween::ScaleTo(other, {2, 2, 2}, 0.5f).SetRealtime(true).SetEase(Ease::OutBack);
  Frames(30);
  EXPECT_EQ(obj->transform.localScale, Vec3(1, 1, 1));
  EXPECT_TRUE(game.IsActive());
  EXPECT_EQ(other->transform.localScale, Vec3(2, 2, 2));
  EXPECT_FALSE(real.IsActive());
  Time::SetTimeScale(1);
  Frames(30);
  EXPECT_EQ(obj->transform.localScale, Vec3(2, 2, 2));
}

TEST_F(Tweens, DelayedTweensReadTheirStartWhenTheyStartSoChainsAreSeamless) {
  // The bounce of an upgraded machine: three scale tweens chained by delays.
  const Vec3 s{2, 2, 1};
  obj->transform.localScale = s;
  // The first tween ends after 9 frames at 2 * 1.15 = 2.3. The second runs from 0.15 to 0.35 s and
  // the third from 0.3 to 0.45 s, so those two overlap for three frames and the scale is back at s
  // by frame 27.
  Tween::ScaleTo(obj, s * 1.15f, 0.15f).SetEase(Ease::OutQuad);
  Tween::ScaleTo(obj, s * 0.93f, 0.2f).SetDelay(0.15f).SetEase(Ease::InOutQuad);
  Tween::ScaleTo(obj, s, 0.15f).SetDelay(0.3f).SetEase(Ease::InQuad);
  Frames(9);
  EXPECT_NEAR(obj->transform.localScale.x, 2.3f, 1e-4f);
  float previous = obj->transform.localScale.x;
  float biggestStep = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    biggestStep = std::max(biggestStep, std::abs(obj->transform.localScale.x - previous));
    previous = obj->transform.localScale.x;
  }
  // Had the second tween taken its start when it was made, the scale would fall from 2.3 to about
  // 2 in one frame, a step of 0.3.
  EXPECT_LT(biggestStep, 0.1f) << "no jump back to the first start value";
  EXPECT_EQ(obj->transform.localScale, s);
  EXPECT_EQ(system->ActiveCount(), 0u);
}

TEST_F(Tweens, LoopsRestartOrYoyoAndCompleteOnceAfterTheLastPass) {
  struct Case {
    int loops;
    LoopType type;
    float end;
  };
  const Case cases[] = {
      {1, LoopType::Restart, 10}, {3, LoopType::Restart, 10}, {2, LoopType::Yoyo, 0}, {3, LoopType::Yoyo, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
    float value = -1;
    int completed = 0;
    Tween::Value(obj, 0, 10, 0.25f, [&](float v) { value = v; }).SetLoops(c.loops, c.type).OnComplete([&] {
      ++completed;
    });
    // One frame short of the end: three loops of 15 frames stop here at frame 44, and the
    // completion comes on frame 45.
    Frames(15 * c.loops - 1);
    EXPECT_EQ(completed, 0);
    Frames(1);
    // An even number of yoyo passes ends back at the start, so two give 0 and three give 10.
    EXPECT_EQ(value, c.end);
    EXPECT_EQ(completed, 1);
    Frames(30);
    EXPECT_EQ(completed, 1);
  }
  // Mid-pass values: a restart begins again at the start, a yoyo comes back.
  float restart = -1, yoyo = -1;
  Tween::Value(obj, 0, 10, 0.5f, [&](float v) { restart = v; }).SetLoops(2);
  Tween::Value(obj, 0, 10, 0.5f, [&](float v) { yoyo = v; }).SetLoops(2, LoopType::Yoyo);
  // After 45 frames both are halfway through their second 30-frame pass and read 5; six frames
  // later the restart stands near 7 and the yoyo near 3.
  Frames(45);
  EXPECT_NEAR(restart, 5, 1e-3);
  EXPECT_NEAR(yoyo, 5, 1e-3);
  Frames(6);
  EXPECT_GT(restart, 5);
  EXPECT_LT(yoyo, 5);
}

TEST_F(Tweens, EndlessLoopsNeverComplete) {
  bool completed = false;
  Tween t = Tween::ScaleTo(obj, {3, 3, 3}, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
  engine.RunFor(10);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_GE(obj->transform.localScale.x, 1.f);
  EXPECT_LE(obj->transform.localScale.x, 3.f);
}

TEST_F(Tweens, ATweenDiesQuietlyWithItsTarget) {
  auto* image = obj->AddComponent<Image>();
  GameObject* labelObject = Make("label");
  auto* label = labelObject->AddComponent<Image>();
  int completions = 0;
  Tween move = Tween::MoveTo(obj, {5, 0, 0}, 1).OnComplete([&] { ++completions; });
  Tween fade = Tween::FadeTo(image, 0, 1).OnComplete([&] { ++completions; });
  Tween count = Tween::Value(obj, 0, 1, 1, [&](float) {}).OnComplete([&] { ++completions; });
  Tween onlyTheComponent = Tween::FadeTo(label, 0, 1).OnComplete([&] { ++completions; });
  Frames(10);
  Destroy(obj);
  // Destroying obj ends the tweens bound to it and to its image; here only the label's component
  // goes, while its object stays.
  Destroy(label);
  Frames(1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(count.IsActive());
  EXPECT_FALSE(onlyTheComponent.IsActive());
  engine.RunFor(2);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(system->ActiveCount(), 0u);
  // Handles of dead tweens stay safe to use.
  move.SetEase(Ease::OutBack).SetDelay(1).Kill(true);
  // Kill(true) completes a live tween, but on a dead handle it must not run the callback.
  EXPECT_EQ(completions, 0);
}

TEST_F(Tweens, InactiveTargetsKeepTweening) {
  Tween t = Tween::ScaleTo(obj, {2, 2, 2}, 0.25f);
  obj->SetActive(false);
  Frames(15);
  EXPECT_EQ(obj->transform.localScale, Vec3(2, 2, 2));
  EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, KilledByTargetIdOrHandleWithOrWithoutTheirEnd) {
  auto* image = obj->AddComponent<Image>();
  GameObject* other = Make("other");
  Tween::ScaleTo(obj, {2, 2, 2}, 1);
  Tween::FadeTo(image, 0, 1);
  Tween spared = Tween::ScaleTo(other, {3, 3, 3}, 1);
  Frames(5);
  EXPECT_TRUE(Tween::IsTweening(image));
  // The two are the object's scale and its image's fade; spared belongs to another object and runs
  // on.
  EXPECT_EQ(Tween::KillAll(obj), 2) << "an object's kill takes its components' tweens too";
  EXPECT_FALSE(Tween::IsTweening(obj));
  EXPECT_TRUE(spared.IsActive());
  Frames(5);
  EXPECT_LT(obj->transform.localScale.x, 2.f) << "killed without completing: left where it was";

  bool done = false;
  Tween::ScaleTo(other, {4, 4, 4}, 1).SetId("pop").SetDelay(0.5f).OnComplete([&] { done = true; });
  EXPECT_EQ(Tween::KillById("pop", true), 1);
  EXPECT_TRUE(done) << "completing runs OnComplete at once";
  // Read before another frame runs, since spared is still moving the same scale towards 3.
  EXPECT_EQ(other->transform.localScale, Vec3(4, 4, 4)) << "and jumps to the end, even before the delay ran";
  EXPECT_EQ(Tween::KillById("pop"), 0);

  spared.Kill();
  EXPECT_FALSE(spared.IsActive());
  EXPECT_EQ(system->ActiveCount(), 0u);
}

TEST_F(Tweens, CountsWholeNumbersAndLandsOnTheTarget) {
  std::vector<int> shown;
  Tween::Count(obj, 0, 448, 1.25f, [&](int v) { shown.push_back(v); }).SetDelay(0.25f);
  Frames(14);
  EXPECT_TRUE(shown.empty()) << "nothing before the delay";
  // With the 14 frames before, this makes 90 frames or 1.5 s, the delay and the duration together.
  Frames(76);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), 0) << "the first step after the delay starts from the start value";
  EXPECT_EQ(shown.back(), 448);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

TEST_F(Tweens, CompletionsMayStartTheNextTweenAndDelayedCallsFireOnTime) {
  Tween::MoveTo(obj, {1, 0, 0}, 0.25f).OnComplete([o = obj] { Tween::MoveTo(o, {1, 1, 0}, 0.25f); });
  Frames(15);
  EXPECT_EQ(obj->transform.position(), Vec3(1, 0, 0));
  Frames(16);
  EXPECT_EQ(obj->transform.position(), Vec3(1, 1, 0));

  int fired = 0;
  Time::SetTimeScale(0);
  Tween::DelayedCall(obj, 1, [&] { ++fired; }).SetRealtime();
  // The calls add 1 and 10, so the sum tells which has fired: 1 after a real second at scale 0,
  // and 11 once game time has run a second too.
  Tween::DelayedCall(obj, 1, [&] { fired += 10; });
  Frames(59);
  EXPECT_EQ(fired, 0);
  Frames(1);
  EXPECT_EQ(fired, 1) << "the real-time call fires after 1 s; the game-time one waits";
  Time::SetTimeScale(1);
  Frames(60);
  EXPECT_EQ(fired, 11);
}

TEST_F(Tweens, ATweenMadeDuringAFrameStartsCountingInTheNext) {
  struct Starter : Component {
    Tween tween;
    void Update() override {
      // The handle's id is zero until a tween is made, which keeps Update from making one every
      // frame. The tween lasts two frames: x stays 0 in the frame that makes it, then reads 0.5
      // and 1.
      if (!tween.Id()) tween = Tween::LocalMoveTo(&gameObject(), {1, 0, 0}, 2.0f / 60);
    }
  };
  auto* starter = obj->AddComponent<Starter>();
  Frames(1);
  EXPECT_EQ(obj->transform.localPosition.x, 0.f);
  Frames(1);
  EXPECT_NEAR(obj->transform.localPosition.x, 0.5f, 1e-4f);
  Frames(1);
  EXPECT_EQ(obj->transform.localPosition.x, 1.f);
  EXPECT_FALSE(starter->tween.IsActive());
}

TEST_F(Tweens, NullTargetsAndBadNumbersAreHarmless) {
  EXPECT_FALSE(Tween::MoveTo(nullptr, {1, 1, 1}, 1).IsActive());
  EXPECT_FALSE(Tween::FadeTo(static_cast<Image*>(nullptr), 0, 1).IsActive());
  // NaN counts as no duration, and neither the negative delay nor the zero loops keep the tween
  // from reaching its target at the first step.
  Tween t = Tween::ScaleTo(obj, {2, 2, 2}, std::numeric_limits<float>::quiet_NaN()).SetDelay(-3).SetLoops(0);
  Frames(1);
  EXPECT_FALSE(t.IsActive()) << "no duration: done at the first step";
  EXPECT_EQ(obj->transform.localScale, Vec3(2, 2, 2));
}

}  // namespace
}  // namespace hotel::test
