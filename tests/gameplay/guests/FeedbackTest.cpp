/*
 * Checks the visual feedback around a guest: the happy mark, the rising coin amount, the icon and
 * bursts of a like, and the small sub-clock. Each test spawns a guest through the shared fixture,
 * triggers the effect directly or by starting and serving a wait, then steps game time to either
 * side of the moment when something should change. Effects at the scene's root are looked up by
 * object name.
 */
#include <gtest/gtest.h>

#include "gameplay/guests/GuestWorld.h"

namespace hotel::test {
namespace {

class Feedback : public GuestWorld {
 protected:
  // Objects at the scene's root whose name is `name`.
  int CountRoots(const std::string& name) const {
    int n = 0;
    // An object queued for destruction may still be listed among the roots, so it is skipped and
    // counts as gone.
    for (auto& r : scene->roots())
      if (r->name == name && !r->destroyQueued()) ++n;
    return n;
  }
  GameObject* Root(const std::string& name) const {
    for (auto& r : scene->roots())
      if (r->name == name && !r->destroyQueued()) return r.get();
    return nullptr;
  }
};

TEST_F(Feedback, TheHappyMarkShowsOnlyOnHappyLevelsWhileTheGuestStillLikesTheWait) {
  // Objective 2 brings the mark up; with 0 the same green wait must leave it hidden.
  for (int objective : {2, 0}) {
    SCOPED_TRACE(objective);
    SetLevel(2, 3, objective);
    CustomerController* g = SpawnGuest();
    Frames(1);
    GameObject* mark = g->happyStatus.Get();
    EXPECT_FALSE(mark->activeSelf()) << "hidden from the start";
    // The help table adds nothing here, so green lasts 2 s: the check at 1 s falls in green, the
    // one at 2.5 s in yellow.
    g->DoWait({2, 10, 8});
    RunFor(1);
    EXPECT_EQ(mark->activeSelf(), objective == 2);
    if (objective == 2) {
      EXPECT_FLOAT_EQ(mark->transform.localScale.x, 1.0f) << "the pop settles at full size";
    }
    RunFor(1.5);  // into the yellow phase
    EXPECT_FALSE(mark->activeSelf());
    g->StopWaiting(0);
  }
}

TEST_F(Feedback, TheCoinPopUpShowsTheAmountAndGoesAfterHalfASecond) {
  CustomerController* g = SpawnGuest({1, 1, 0});
  GameObject* text = g->coinTextObj.Get();
  GameObject* popup = text->parent();
  Frames(1);
  EXPECT_FALSE(popup->activeSelf());
  g->SpawnCoinEffect(40);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(text->GetComponent<Text>()->text, "40");
  // The guest stands at (1, 1, 0), so the popup starts offset from it by (0.5, 1, -0.1).
  EXPECT_EQ(popup->transform.position(), Vec3(1.5f, 2, -0.1f));
  RunFor(0.4);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_GT(popup->transform.position().y, 2.2f) << "rising";
  RunFor(0.2);
  EXPECT_FALSE(popup->activeSelf());
}

TEST_F(Feedback, ObjectiveIconsFlyOnlyForTheLevelsObjective) {
  GameObject* objective = Make("ObjectiveIcon");
  objective->transform.SetPosition({8, 6, -1});
  auto* shake = objective->AddComponent<Animator>();
  shake->states = {AnimatorStateData{"Idle", 1, true, ""}, AnimatorStateData{"Shake", 0.3f, false, ""}};
  auto* factory = Make("Factory")->AddComponent<CustomerFactory>();
  factory->objectiveIcon = objective;

  struct Case {
    int objective;
    int flying;
  };
  for (const Case& c : {Case{1, 1}, Case{0, 0}}) {
    SCOPED_TRACE(c.objective);
    SetLevel(2, 3, c.objective);
    // The session outlives each case, so the count restarts to make one like read as 1.
    session->likeGain = 0;
    shake->Play("Idle");
    CustomerController* g = SpawnGuest();
    g->DoWait({5, 10, 8});
    RunFor(1);
    g->StopWaiting(0);
    EXPECT_EQ(session->likeGain, 1) << "the like counts on every level";
    EXPECT_EQ(CountRoots("ThankBurst"), 1);
    EXPECT_EQ(CountRoots("LikeIcon"), c.flying);
    if (c.flying) {
      GameObject* icon = Root("LikeIcon");
      // At 0.25 s the icon is still in flight; by 0.55 s it has landed, leaving the hit burst and
      // the shaking objective.
      RunFor(0.25);
      ASSERT_TRUE(icon);
      EXPECT_FLOAT_EQ(icon->transform.position().z, -1) << "flies at the objective's depth";
      RunFor(0.3);
      EXPECT_EQ(CountRoots("LikeIcon"), 0);
      EXPECT_EQ(CountRoots("HitBurst"), 1);
      EXPECT_EQ(shake->CurrentStateName(), "Shake");
      RunFor(1.1);
      EXPECT_EQ(CountRoots("HitBurst"), 0) << "the hit burst goes after a second";
    }
    RunFor(2.1);
    EXPECT_EQ(CountRoots("ThankBurst"), 0) << "bursts go after two seconds";
  }
}

TEST_F(Feedback, TheSubClockFillsStepByStepAndHidesWhenFull) {
  library->Add("SubClock", ClockJson("SubClock", false));
  CustomerController* g = SpawnGuest({2, 0, 0});
  g->InitSubClock(library->Find("SubClock"));
  RoundClockController* sub = g->subClock.Get();
  ASSERT_TRUE(sub);
  EXPECT_EQ(&sub->gameObject().parent()->transform, &g->transform());
  EXPECT_EQ(sub->transform().position(), g->clock->transform().position()) << "where the clock in use is";
  // With four steps, the calls leave fills of 0/4, 1/4, 2/4 and 3/4. The first call only brings up
  // an empty face, and the fourth ends with the clock hidden although the fill reads 0.75.
  for (float expected : {0.0f, 0.25f, 0.5f, 0.75f}) {
    g->FillSubClock(4, 1);
    EXPECT_EQ(sub->currentActiveClock, 1);
    EXPECT_FLOAT_EQ(sub->CurrentFill(), expected);
  }
  EXPECT_FALSE(sub->IsActive()) << "full: hidden";
}

}  // namespace
}  // namespace hotel::test
