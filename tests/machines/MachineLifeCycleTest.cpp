/*
 * Follows a machine from waking in a level through start, pause, resume and end. Waking settles
 * the lock, the base work time and the upgrade flag, so each test sets the level and item level
 * before adding the machine. Level messages then start the upgrade effect, compute the real work
 * duration and open the machine to taps. A small counting machine tests the timed work routine
 * shared through the base class, apart from any real product.
 */
#include <gtest/gtest.h>

#include "data/BoostData.h"
#include "machines/KebabMachine.h"
#include "machines/MachineWorld.h"
#include "machines/RestRoom.h"
#include "platform/selection/Selectable.h"

namespace hotel::test {
namespace {

constexpr int kGrill = 1303;
constexpr int kKebab = 1110;

class MachineLifeCycleTest : public MachineWorld {
 protected:
  MachineLifeCycleTest() {
    AddItem(kKebab);
    AddFactories();
    AddAssistant();
    // The grill unlocks at level 3 and has one work time per upgrade level. Its item starts at
    // upgrade level 1, which gives 4 s.
    AddMachineData(kGrill, 3, {4, 3.5f, 3, 2.5f, 2});
  }
  KebabMachine* AddGrill(Vec3 at = {2, 0, 0}) {
    return AddMachine<KebabMachine>("Grill", kGrill, at, [](KebabMachine& k) { k.itemId = kKebab; });
  }
  // An empty slot is null, and one tap fills two slots. The tests count before another frame runs,
  // so the loop has not yet taken anything from the ring.
  int PendingCommands() const {
    int n = 0;
    for (auto& c : assistant->commands) n += c != nullptr;
    return n;
  }
};

// The flag is raised only when the level equals the unlock level of 3. Below it (2) and beyond it
// (7) nothing is stored, and the reader's default of -1 comes back.
struct UnlockCase {
  int level;
  bool unlocked;
  int flagAfterSetUp;  // -1: never written
};

class UnlockTest : public MachineLifeCycleTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, LooksWorkTimeAndUpgradeFlagFollowTheLevel) {
  const UnlockCase c = GetParam();
  SetLevel(c.level);
  KebabMachine* grill = AddGrill();
  EXPECT_EQ(grill->isMachineUnlocked, c.unlocked);
  EXPECT_EQ(LockedLook(grill), !c.unlocked);
  EXPECT_EQ(UnlockedLook(grill), c.unlocked);
  // A locked machine keeps a base of 2 s, as does one without a table record. An unlocked one
  // reads 4 s from its row.
  EXPECT_FLOAT_EQ(grill->workDurationBase, c.unlocked ? 4.0f : 2.0f);
  EXPECT_EQ(Flag(kGrill), c.flagAfterSetUp);

  // A locked machine ignores taps.
  StartLevel();
  grill->OnSelect();
  EXPECT_EQ(PendingCommands(), c.unlocked ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, UnlockTest,
                         ::testing::Values(UnlockCase{2, false, -1}, UnlockCase{3, true, 1}, UnlockCase{7, true, -1}));

TEST_F(MachineLifeCycleTest, UpgradeEffectPlaysOnceAQuarterSecondAfterTheUnlockingLevelStarts) {
  SetLevel(3);
  KebabMachine* grill = AddGrill();
  ASSERT_EQ(Flag(kGrill), 1);
  StartLevel();
  EXPECT_EQ(Flag(kGrill), 0);  // cleared as the effect is started
  // 0.2 s and 0.3 s bracket the quarter second. At 0.4 s the scale is above 1, and by 0.9 s it is
  // back to 1.
  RunFor(0.2);
  EXPECT_EQ(Count("Burst"), 0);
  EXPECT_FLOAT_EQ(grill->transform().localScale.x, 1.0f);
  RunFor(0.1);
  EXPECT_EQ(Count("Burst"), 1);
  RunFor(0.1);
  EXPECT_GT(grill->transform().localScale.x, 1.0f);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(grill->transform().localScale.x, 1.0f);
  RunFor(1.0);
  EXPECT_EQ(Count("Burst"), 0);

  // The next level start has nothing to greet.
  StartLevel();
  RunFor(0.5);
  EXPECT_EQ(Count("Burst"), 0);

  // Playing the unlocking level again raises the flag again.
  grill->gameObject().SetActive(false);
  // Switching the object on again repeats its set-up, and the level is still the unlocking one, so
  // the flag returns to 1.
  grill->gameObject().SetActive(true);
  EXPECT_EQ(Flag(kGrill), 1);
}

TEST_F(MachineLifeCycleTest, AFlagFromAFinishedUpgradeIsGreetedOnALaterLevel) {
  SetLevel(8);
  KebabMachine* grill = AddGrill();
  // Level 8 is past the unlock level, so set-up raises no flag itself. It is written after the
  // machine wakes, and the level start still finds it.
  SetFlag(kGrill, 1);
  StartLevel();
  RunFor(0.3);
  EXPECT_EQ(Count("Burst"), 1);
  EXPECT_EQ(Flag(kGrill), 0);
  (void)grill;
}

// The speed boost halves the time and the help takes off a percentage: 4 s less 20% is 3.2 s, and
// half of that is 1.6 s. Only the boost decides which clock is shown.
struct DurationCase {
  bool workSpeed;
  int workTimeMult;
  float expected;
};

class WorkDurationTest : public MachineLifeCycleTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(WorkDurationTest, BoostAndHelpScaleTheBaseAndPickTheClock) {
  const DurationCase c = GetParam();
  SetLevel(4);
  // Boosts and helper row must be in place before the level starts, since the duration is computed
  // from them then.
  if (c.workSpeed) levels->boosts = {BoostType::WorkSpeed};
  SetHelper(c.workTimeMult, 0);
  KebabMachine* grill = AddGrill();
  StartLevel();
  EXPECT_FLOAT_EQ(grill->workDuration, c.expected);
  EXPECT_EQ(grill->workClock.Get(), c.workSpeed ? grill->workClockBoost.Get() : grill->workClockNormal.Get());
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkDurationTest,
                         ::testing::Values(DurationCase{false, 0, 4.0f}, DurationCase{true, 0, 2.0f},
                                           DurationCase{false, 20, 3.2f}, DurationCase{true, 20, 1.6f}));

TEST_F(MachineLifeCycleTest, WorkDurationIsRecomputedAtEveryResume) {
  SetLevel(4);
  KebabMachine* grill = AddGrill();
  StartLevel();
  EXPECT_FLOAT_EQ(grill->workDuration, 4.0f);
  Send(PellMessageType::OnGamePause);
  levels->boosts = {BoostType::WorkSpeed};
  EXPECT_FLOAT_EQ(grill->workDuration, 4.0f);  // not while paused
  // Changing the boost list does nothing by itself; the resume message makes the machine read it
  // again and switch its clock.
  Send(PellMessageType::OnGamePlay);
  EXPECT_FLOAT_EQ(grill->workDuration, 2.0f);
  EXPECT_EQ(grill->workClock.Get(), grill->workClockBoost.Get());
}

class WorkTimeLevelTest : public MachineLifeCycleTest, public ::testing::WithParamInterface<std::pair<int, float>> {};

TEST_P(WorkTimeLevelTest, WorkTimesAreIndexedByUpgradeLevelMinusOne) {
  SetLevel(4);
  // This overwrites the level 1 set by the fixture and must come before AddGrill, which reads it.
  // Level 2 takes index 1 of the table, 3.5 s, and level 5 takes index 4, 2 s.
  SetItemLevel(kGrill, GetParam().first);
  EXPECT_FLOAT_EQ(AddGrill()->workDurationBase, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Levels, WorkTimeLevelTest,
                         ::testing::Values(std::pair{1, 4.0f}, std::pair{2, 3.5f}, std::pair{5, 2.0f}));

TEST_F(MachineLifeCycleTest, TapsWaitForPlayAndForRoomInTheRing) {
  SetLevel(4);
  KebabMachine* grill = AddGrill();
  grill->OnSelect();
  EXPECT_EQ(PendingCommands(), 0);  // not in play yet
  StartLevel();
  Send(PellMessageType::OnGamePause);
  grill->OnSelect();
  EXPECT_EQ(PendingCommands(), 0);
  Send(PellMessageType::OnGamePlay);
  grill->OnSelect();
  grill->OnSelect();
  // Two taps of a move and a work each fill all four slots, so the third tap must leave the count
  // as it is.
  EXPECT_EQ(PendingCommands(), 4);
  grill->OnSelect();  // a ring of two tasks is full
  EXPECT_EQ(PendingCommands(), 4);
}

TEST_F(MachineLifeCycleTest, AMachineWithoutATableRecordStaysPlayable) {
  KebabMachine* stray = AddMachine<KebabMachine>("Stray", 9999, {1, 0, 0});
  EXPECT_TRUE(stray->isMachineUnlocked);
  EXPECT_FLOAT_EQ(stray->workDurationBase, 2.0f);
}

TEST_F(MachineLifeCycleTest, ATapOnTheMachinesObjectReachesItsTapHandler) {
  SetLevel(4);
  KebabMachine* grill = AddGrill();
  auto* selectable = grill->gameObject().AddComponent<Selectable>();
  StartLevel();
  selectable->Select();
  EXPECT_EQ(PendingCommands(), 2);
  grill->SetEnabled(false);  // a disabled machine hears no taps
  selectable->Select();
  EXPECT_EQ(PendingCommands(), 2);
}

// A machine using the common timed work, as the queue machines do.
class CountingMachine : public MachineBase {
 public:
  bool ready = true;
  int completions = 0;
  void Work() override {
    // The routine receives a function, not a value, so it sees what ready holds when it asks.
    StartRoutine(ProcessWork([this] { return ready; }));
  }
  // Called both by the routine at its end and from outside to cut the work short. Time left over
  // means the work was cut short, so the work pose is ended here. Zeroing the time lets the
  // routine finish on its next frame, which then calls this again.
  void CompleteWork() override {
    if (timeRemain > 0) PlayAssistant(CharacterBase::IDLE);
    timeRemain = 0;
    ++completions;
  }
  void OnEnable() override {
    // The subscription made here is paired with the one dropped in OnDisable, so a disabled
    // machine hears no level messages.
    SubscribeLevelMessages();
    SetUpUnlock();
  }
  void OnDisable() override { messages.Unsubscribe(); }
};

TEST_F(MachineLifeCycleTest, CommonWorkFillsFaceOneAndCompletesOnce) {
  SetLevel(4);
  auto* m = AddMachine<CountingMachine>("Counting", kGrill, {1, 0, 0});
  StartLevel();
  m->Work();
  EXPECT_FALSE(m->isWorkDone);
  EXPECT_FLOAT_EQ(m->timeRemain, 4.0f);
  EXPECT_EQ(AssistantAnim(), "Work");
  RunFor(2.0);
  RoundClockController* clock = m->workClock.Get();
  // Half of the 4 s work has passed, so the face at index 1 is half full; another 2.1 s takes it
  // past the end.
  EXPECT_EQ(clock->currentActiveClock, 1);
  EXPECT_NEAR(clock->CurrentFill(), 0.5f, 0.02f);
  RunFor(2.1);
  EXPECT_EQ(m->completions, 1);
  EXPECT_TRUE(m->isWorkDone);
  EXPECT_FALSE(clock->IsActive());
}

TEST_F(MachineLifeCycleTest, CommonWorkEndsAtOnceWithoutItsPreconditionAndMagicEndsItOnTheNextFrame) {
  SetLevel(4);
  auto* m = AddMachine<CountingMachine>("Counting", kGrill, {1, 0, 0});
  StartLevel();
  m->ready = false;
  m->Work();
  // A failed precondition marks the work done without calling CompleteWork, so nothing is counted
  // as produced.
  EXPECT_TRUE(m->isWorkDone);
  EXPECT_EQ(m->completions, 0);

  m->ready = true;
  m->Work();
  RunFor(1.0);
  m->CompleteWork();  // the magic boost
  EXPECT_EQ(AssistantAnim(), "Idle");
  EXPECT_FALSE(m->isWorkDone);
  Frames(1);
  // One count comes from the direct call and one from the routine.
  EXPECT_EQ(m->completions, 2);  // the routine still ends with its own completion
  EXPECT_TRUE(m->isWorkDone);
}

TEST_F(MachineLifeCycleTest, TheEndOfTheLevelStopsTheWorkAndHidesTheClock) {
  SetLevel(4);
  auto* m = AddMachine<CountingMachine>("Counting", kGrill, {1, 0, 0});
  StartLevel();
  m->Work();
  RunFor(1.0);
  ASSERT_TRUE(m->workClock->IsActive());
  Send(PellMessageType::OnGameEnd);
  EXPECT_FALSE(m->workClock->IsActive());
  // 1 s + 4 s exceeds the 4 s of work, so a routine that had survived the end would have completed
  // by now.
  RunFor(4.0);
  EXPECT_EQ(m->completions, 0);
}

}  // namespace
}  // namespace hotel::test
