/*
 * Checks the round clock by itself, without a guest: which face is shown, how it comes in, and how
 * it hides. The second argument of SetFillAmount selects the form: a bool says whether something
 * is cooking and lets the clock pick the face, while an int names the face directly. Hiding runs
 * on real time and ignores fills until it is done.
 */
#include <gtest/gtest.h>

#include "gameplay/RoundClockController.h"
#include "gameplay/guests/GuestWorld.h"

namespace hotel::test {
namespace {

class RoundClock : public GuestWorld {
 protected:
  RoundClock() {
    // This clock is the root of its own template, so its face paths carry no clock name.
    Template* t = library->Add("Clock", ClockJson("Clock", false));
    clock = t->Instantiate(*scene, {})->GetComponent<RoundClockController>();
  }
  GameObject* Face(int i) const { return clock->clocks[static_cast<std::size_t>(i)].Get(); }
  std::string FaceState(int i) const { return Face(i)->GetComponent<Animator>()->CurrentStateName(); }
  float Fill(int i) const { return clock->clockFillLayers[static_cast<std::size_t>(i)]->FillAmount(); }
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (int i = 0; i < 3; ++i) out.push_back(Face(i)->activeSelf());
    return out;
  }
  RoundClockController* clock = nullptr;
};

TEST_F(RoundClock, TheCookingFormPicksItsFaceAndOnlyTheFinishedFaceComesInQuietly) {
  struct Case {
    float fill;
    bool cooking;
    int face;
    bool appears;
  };
  // While cooking, face 0 is used whatever the fill. Otherwise 0.5 and 0.75 give face 1 and 0.8
  // gives face 2, which is shown without the Appear animation and leaves IsActive false.
  for (const Case& c : {Case{0.8f, false, 2, false}, Case{0.5f, false, 1, true}, Case{0.75f, false, 1, true},
                        Case{0.9f, true, 0, true}, Case{0.1f, true, 0, true}}) {
    SCOPED_TRACE(std::to_string(c.fill) + (c.cooking ? " cooking" : " done"));
    clock->HideClock();
    // Longer than the quarter second a hide takes, so no face is left from the previous case.
    RunFor(0.3);
    ASSERT_EQ(clock->currentActiveClock, -1);
    // Clears animation states left over from the last case, so "Appear" can only come from the
    // call under test.
    for (int i = 0; i < 3; ++i) Face(i)->GetComponent<Animator>()->Play("Idle");

    clock->SetFillAmount(c.fill, c.cooking);
    EXPECT_EQ(clock->currentActiveClock, c.face);
    EXPECT_TRUE(Face(c.face)->activeSelf());
    EXPECT_EQ(clock->IsActive(), c.appears);
    EXPECT_EQ(FaceState(c.face) == "Appear", c.appears);
    EXPECT_FLOAT_EQ(Fill(c.face), c.fill);
  }
}

TEST_F(RoundClock, SwitchingFacesTurnsThePreviousOneOff) {
  clock->SetFillAmount(0.2f, 0);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  // The same face again only changes its fill.
  clock->SetFillAmount(0.4f, 0);
  EXPECT_FLOAT_EQ(Fill(0), 0.4f);
  clock->SetFillAmount(0.6f, 2);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(FaceState(2), "Appear");
  EXPECT_FLOAT_EQ(Fill(2), 0.6f);
  EXPECT_FLOAT_EQ(clock->CurrentFill(), 0.6f);
}

TEST_F(RoundClock, HidingTakesAQuarterSecondOfRealTimeAndSwallowsFillsMeanwhile) {
  clock->HideClock();  // nothing shown: harmless
  clock->SetFillAmount(0.3f, 1);
  ASSERT_TRUE(clock->IsActive());
  Time::SetTimeScale(0);  // a frozen game does not hold the hide up
  clock->HideClock();
  EXPECT_FALSE(clock->IsActive());
  EXPECT_EQ(FaceState(1), "Disappear");
  Frames(6);  // 0.1 s
  EXPECT_TRUE(Face(1)->activeSelf()) << "still playing its way out";
  // This fill comes 0.1 s into the hide and must be dropped; the clock is still gone at 0.3 s.
  clock->SetFillAmount(0.5f, 1);
  Frames(12);  // 0.3 s in all
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(clock->currentActiveClock, -1);
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace hotel::test
