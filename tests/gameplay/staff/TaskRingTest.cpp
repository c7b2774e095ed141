/*
 * Exercises the assistant's ring of commands: taps queue steps, frames let the loop take them one
 * by one, and labels on the places show each task's position. A step holds the loop until its done
 * flag is set, so the tests steer progress through that flag. The game start message sets the loop
 * going, and the game end message empties the ring and stops it. The slot count is the product of
 * the two numbers given to AddAssistant, and one tap takes two slots.
 */
#include <gtest/gtest.h>

#include "gameplay/staff/AssistantWorld.h"

namespace hotel::test {
namespace {

class TaskRing : public AssistantWorld {
 protected:
  // One tap on a place: a move carrying its label, then the work there.
  std::pair<std::shared_ptr<Step>, std::shared_ptr<Step>> Tap(CommandIndexTag* place) {
    // Only the move carries the place, so the label vanishes once the move is over, while the work
    // is still running.
    auto move = std::make_shared<Step>(place, "Move");
    auto work = std::make_shared<Step>(nullptr, "Work");
    // Tap expects a free pair of slots, so tests that probe a full ring call CanAddCommand or
    // AddCommand themselves.
    EXPECT_TRUE(assistant->CanAddCommand());
    assistant->AddCommand(move);
    assistant->AddCommand(work);
    return {move, work};
  }
};

TEST_F(TaskRing, FourSlotsHoldTwoTasksAndLabelsFollowTheOrder) {
  AddAssistant(4, 1);
  CommandIndexTag* a = AddTag("A");
  CommandIndexTag* b = AddTag("B");
  auto [moveA, workA] = Tap(a);
  auto [moveB, workB] = Tap(b);
  EXPECT_EQ(a->shownText(), "1");
  EXPECT_EQ(b->shownText(), "2");
  EXPECT_FALSE(assistant->CanAddCommand()) << "a third task does not fit";
  EXPECT_TRUE(assistant->HasAnyCommand());

  Send(PellMessageType::OnGameStart);  // the loop pops the first move at once
  EXPECT_EQ(assistant->activeCommand, moveA);
  EXPECT_EQ(moveA->executed, 1);
  EXPECT_EQ(a->shownText(), "1");
  EXPECT_EQ(b->shownText(), "2");
  EXPECT_FALSE(assistant->CanAddCommand()) << "the slot after the free one is still taken";

  moveA->done = true;  // arrived: the work starts and the label goes
  Frames(1);
  EXPECT_EQ(assistant->activeCommand, workA);
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_EQ(b->shownText(), "1");
  EXPECT_TRUE(assistant->CanAddCommand());
  Frames(3);
  EXPECT_EQ(assistant->activeCommand, workA) << "the work runs until the machine is done";
}

TEST_F(TaskRing, TwoTapsOnOnePlaceWhileAnotherTaskRunsReadTwoPlusThree) {
  // 4 x 2 gives eight slots, enough for the three taps here.
  AddAssistant(4, 2);
  CommandIndexTag* a = AddTag("A");
  CommandIndexTag* b = AddTag("B");
  auto [moveA, workA] = Tap(a);
  Send(PellMessageType::OnGameStart);
  ASSERT_EQ(assistant->activeCommand, moveA);
  auto [moveB1, workB1] = Tap(b);
  EXPECT_EQ(b->shownText(), "2");
  auto [moveB2, workB2] = Tap(b);
  EXPECT_EQ(a->shownText(), "1");
  EXPECT_EQ(b->shownText(), "2+3");

  // Through the tasks one by one: B shows what is left of its queue.
  moveA->done = true;
  Frames(1);
  EXPECT_EQ(b->shownText(), "1+2");
  workA->done = true;
  Frames(1);
  EXPECT_EQ(assistant->activeCommand, moveB1);
  // A move that is running but not finished still counts, so B's label stays the same although its
  // first move has left the queue.
  EXPECT_EQ(b->shownText(), "1+2");
  moveB1->done = true;
  Frames(1);
  EXPECT_EQ(b->shownText(), "1");
  workB1->done = true;
  // With both steps marked done in advance, two frames carry the loop past them to workB2.
  moveB2->done = true;
  Frames(2);
  EXPECT_EQ(assistant->activeCommand, workB2);
  EXPECT_FALSE(b->gameObject().activeSelf()) << "the last task there was taken off the ring";
}

TEST_F(TaskRing, AFullSlotDropsTheCommand) {
  AddAssistant(1, 2);  // one task
  Tap(AddTag("A"));
  auto extra = std::make_shared<Step>();
  EXPECT_FALSE(assistant->CanAddCommand());
  assistant->AddCommand(extra);
  Send(PellMessageType::OnGameStart);
  for (int i = 0; i < 3; ++i) {
    // The cast holds because each command queued here is a Step. Finishing whatever is active lets
    // the ring drain, so the extra step would have run had it been stored.
    if (assistant->activeCommand) static_cast<Step*>(assistant->activeCommand.get())->done = true;
    Frames(1);
  }
  EXPECT_EQ(extra->executed, 0);
  EXPECT_FALSE(assistant->HasAnyCommand());
}

TEST_F(TaskRing, TheLevelEndEmptiesTheRingAndStopsTheLoop) {
  AddAssistant(4, 1);
  auto [moveA, workA] = Tap(AddTag("A"));
  Send(PellMessageType::OnGameStart);
  Tap(AddTag("B"));
  Send(PellMessageType::OnGameEnd);
  EXPECT_EQ(assistant->activeCommand, nullptr);
  EXPECT_FALSE(assistant->HasAnyCommand());
  auto late = std::make_shared<Step>();
  assistant->AddCommand(late);
  Frames(3);
  EXPECT_EQ(late->executed, 0) << "no loop runs after the end";
  EXPECT_EQ(workA->executed, 0);
}

TEST_F(TaskRing, HasAnyCommandCountsQueuedAndUnfinishedWork) {
  AddAssistant(4, 1);
  EXPECT_FALSE(assistant->HasAnyCommand());
  auto [move, work] = Tap(AddTag("A"));
  Send(PellMessageType::OnGameStart);
  move->done = true;
  Frames(1);
  EXPECT_EQ(assistant->activeCommand, work);
  EXPECT_TRUE(assistant->HasAnyCommand()) << "working";
  work->done = true;
  // No frame runs after the flag is set: a finished command no longer counts even while it is
  // still the active one.
  EXPECT_FALSE(assistant->HasAnyCommand());
}

}  // namespace
// A scene's ring size is a number from a file: nonsense is clamped, never allocated.
TEST_F(TaskRing, AnOutOfRangeRingSizeFromASceneIsClampedWithAWarning) {
  // The second product is 3000000000, above the int limit of 2147483647, so it must be capped
  // without being computed as an int. Zero and -21 still leave one slot, and 6 x 2 = 12 passes
  // unchanged.
  struct Case {
    int length, ratio;
    std::size_t slots;
  } const cases[] = {
      {1000000000, 1, CharacterBase::kMaxCommandRing},
      {1500000000, 2, CharacterBase::kMaxCommandRing},  // the product overflows an int
      {0, 1, 1},
      {-7, 3, 1},
      {6, 2, 12},
  };
  for (const auto& c : cases) {
    AssistantCharacter* a = AddAssistant(c.length, c.ratio);
    EXPECT_EQ(a->commands.size(), c.slots) << c.length << " x " << c.ratio;
  }
}

}  // namespace hotel::test
