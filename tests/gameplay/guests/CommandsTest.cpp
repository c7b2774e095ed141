/*
 * Tests the commands that drive hotel characters and the loop that runs them. The loop tests use a
 * character with an unbounded queue and commands that log their start frame, so timing is checked
 * in exact frames. Most other tests leave the loop out: they call Execute on an actor or guest by
 * hand, then ask IsCompleted, the two steps every command here offers. Time moves only when a test
 * runs frames, so everything between two such calls happens at a single moment.
 */
#include <gtest/gtest.h>

#include <deque>

#include "gameplay/CharacterBase.h"
#include "gameplay/Command.h"
#include "gameplay/CommandIndexTag.h"
#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "gameplay/guests/GuestWorld.h"
#include "machines/MachineBase.h"
#include "machines/MachineContracts.h"

namespace hotel::test {
namespace {

// A character with a plain queue, to watch the shared loop.
class LoopCharacter : public CharacterBase {
 public:
  std::deque<CommandPtr> pending;
  std::vector<std::string> animations;
  bool CanAddCommand() override { return true; }
  void AddCommand(CommandPtr c) override { pending.push_back(std::move(c)); }
  bool CanPopCommand() override { return !pending.empty(); }
  // Copies the front pointer before removing it, so the command outlives its place in the queue.
  // The deque must not be empty here, so callers ask CanPopCommand first.
  CommandPtr PopCommand() override {
    CommandPtr c = pending.front();
    pending.pop_front();
    return c;
  }
  // Folds the flip flag into the text, so one string comparison checks both the animation and its
  // direction.
  void PlayAnimation(const std::string& anim, bool isFlip) override {
    animations.push_back(anim + (isFlip ? " flipped" : ""));
  }
  void RunLoop() { StartPlayerLoop(); }
  void EndLoop() { StopPlayerLoop(); }
};

// Notes the frame it starts in; finished after `frames` frames (0: at once).
class FrameCommand : public Command {
 public:
  // The vector is borrowed and written in Execute, so it must live as long as a loop can still
  // start this command.
  FrameCommand(std::vector<std::int64_t>* starts, int frames) : starts_(starts), frames_(frames) {}
  void Execute(GameObject*) override {
    startFrame_ = Time::frameCount();
    starts_->push_back(startFrame_);
  }
  // Counts from the frame of Execute: with frames 5 and a start in frame 10, this turns true in
  // frame 15. With 0 it is true right after Execute.
  bool IsCompleted() override { return Time::frameCount() - startFrame_ >= frames_; }

 private:
  std::vector<std::int64_t>* starts_;
  int frames_;
  std::int64_t startFrame_ = 0;
};

// Work leaves isWorkDone false, so the job stays open until the test calls CompleteWork. That lets
// a test look at the command both during and after the work.
class FakeMachine : public MachineBase {
 public:
  int works = 0;
  void Work() override {
    ++works;
    isWorkDone = false;
  }
  void CompleteWork() override { isWorkDone = true; }
};

class FakeQueue : public Component, public IQueueMachine {
 public:
  std::vector<Ref<CustomerController>> line;
  // Returns the line itself by reference, so a guest added by a command shows up in the fake.
  std::vector<Ref<CustomerController>>& QueueCustomers() override { return line; }
};

class Commands : public GuestWorld {};

TEST_F(Commands, TheLoopStartsAtMostOneCommandPerFrame) {
  auto* c = Make("Actor")->AddComponent<LoopCharacter>();
  std::vector<std::int64_t> starts;
  // Commands of zero frames are complete as soon as they start, so any gap between their starts
  // comes from the loop and not from the commands.
  for (int i = 0; i < 3; ++i) c->AddCommand(std::make_shared<FrameCommand>(&starts, 0));
  c->RunLoop();  // runs at once up to its first wait: the first command starts now
  Frames(3);
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[1], starts[0] + 1);
  EXPECT_EQ(starts[2], starts[1] + 1);
}

TEST_F(Commands, TheLoopWaitsForTheActiveCommandAndPlaysIdleOnceEachTimeItRunsDry) {
  auto* c = Make("Actor")->AddComponent<LoopCharacter>();
  std::vector<std::int64_t> starts;
  c->AddCommand(std::make_shared<FrameCommand>(&starts, 5));
  c->RunLoop();
  // Four frames after its start a five-frame command is still running, so the loop must not have
  // gone idle yet.
  Frames(4);
  EXPECT_TRUE(c->animations.empty()) << "the running command is not finished yet";
  // Far more frames than needed: the queue stays empty for several of them, and a loop that played
  // "Idle" every frame would fail here.
  Frames(10);
  EXPECT_EQ(c->animations, std::vector<std::string>{"Idle"});
  // New work after an idle spell must wake the loop again, and its end counts as running dry a
  // second time, hence the second "Idle".
  c->AddCommand(std::make_shared<FrameCommand>(&starts, 0));
  Frames(10);
  EXPECT_EQ(starts.size(), 2u);
  EXPECT_EQ(c->animations, (std::vector<std::string>{"Idle", "Idle"}));
  c->EndLoop();
  c->AddCommand(std::make_shared<FrameCommand>(&starts, 0));
  Frames(3);
  EXPECT_EQ(starts.size(), 2u) << "a stopped loop starts nothing";
}

TEST_F(Commands, TheGuestRingDropsWhatDoesNotFitAndPopsInOrder) {
  CustomerController* guest = SpawnGuest();
  ASSERT_NE(guest, nullptr);
  guest->StopAllRoutines();  // the loop would pop what the test adds
  std::vector<CommandPtr> made;
  // The ring holds four commands. The fifth, at i = 4, is offered although CanAddCommand says no,
  // and the pops below show that it was dropped without pushing out an older one.
  for (int i = 0; i < 5; ++i) {
    made.push_back(std::make_shared<NullCommand>());
    EXPECT_EQ(guest->CanAddCommand(), i < 4) << i;
    guest->AddCommand(made.back());
  }
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(guest->CanPopCommand());
    EXPECT_EQ(guest->PopCommand(), made[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_FALSE(guest->CanPopCommand());
  // Popping an empty ring gives null and leaves it usable, as the next additions show.
  EXPECT_EQ(guest->PopCommand(), nullptr);

  // The ring wraps: after popping two, two more fit where the first ones were.
  guest->AddCommand(made[0]);
  guest->AddCommand(made[1]);
  EXPECT_EQ(guest->PopCommand(), made[0]);
  // One command, made[1], is still inside. Clearing must drop it and also set both indices back to
  // the start.
  guest->ClearCommands();
  EXPECT_FALSE(guest->CanPopCommand());
  EXPECT_EQ(guest->firstIndex, 0);
  EXPECT_EQ(guest->lastIndex, 0);
}

TEST_F(Commands, InstantKindsFinishAtOnceAndDoTheirOneThing) {
  auto* actor = Make("Actor")->AddComponent<LoopCharacter>();
  GameObject* a = &actor->gameObject();

  auto null = std::make_shared<NullCommand>();
  EXPECT_EQ(null->name, "");
  null->Execute(a);
  EXPECT_EQ(null->name, "Null");
  EXPECT_TRUE(null->IsCompleted());

  // Moves the clock away from zero, so a startedAt that was never set cannot match Time::time() by
  // accident.
  RunFor(1.0);
  auto animate = std::make_shared<AnimateCommand>("Greet", true);
  EXPECT_EQ(animate->name, "Animate");
  animate->Execute(a);
  EXPECT_TRUE(animate->IsCompleted());
  EXPECT_EQ(actor->animations, std::vector<std::string>{"Greet flipped"});
  EXPECT_DOUBLE_EQ(animate->startedAt, Time::time());

  auto dispose = std::make_shared<DisposeCommand>();
  EXPECT_EQ(dispose->name, "Dispose");
  // The raw pointer cannot tell that its object is gone; the Ref turns false once it is destroyed.
  // DisposeCommand counts as complete before that, in the same frame.
  Ref<GameObject> gone(a);
  dispose->Execute(a);
  EXPECT_TRUE(dispose->IsCompleted());
  Frames(1);
  EXPECT_FALSE(gone) << "the actor is destroyed at the end of the frame";
}

TEST_F(Commands, WorkFollowsTheMachineAndAddToQueueJoinsItsLine) {
  auto* machine = Make("Machine")->AddComponent<FakeMachine>();
  auto* actor = Make("Actor")->AddComponent<LoopCharacter>();
  WorkCommand work(machine);
  EXPECT_EQ(work.name, "Work");
  work.Execute(&actor->gameObject());
  EXPECT_EQ(machine->works, 1);
  EXPECT_FALSE(work.IsCompleted());
  machine->CompleteWork();
  EXPECT_TRUE(work.IsCompleted());
  // From here on the machine pointer dangles and only the command may be asked. It has to notice
  // the loss itself, or a character would wait forever for a destroyed machine.
  Destroy(&machine->gameObject());
  Frames(1);
  EXPECT_TRUE(work.IsCompleted()) << "a machine that is gone holds nobody up";

  auto* queue = Make("Gate")->AddComponent<FakeQueue>();
  CustomerController* guest = SpawnGuest();
  AddToQueueCommand join(queue);
  // Unlike a wait, this command finishes through its own Execute: incomplete before the call,
  // complete right after it.
  EXPECT_FALSE(join.IsCompleted());
  join.Execute(&guest->gameObject());
  EXPECT_TRUE(join.IsCompleted());
  ASSERT_EQ(queue->line.size(), 1u);
  EXPECT_EQ(queue->line[0].Get(), guest);
}

TEST_F(Commands, WaitConditionIsReleasedOnlyByTheFlagSetAfterItWasMade) {
  CustomerController* guest = SpawnGuest();
  guest->conditionWait = true;  // left over from an earlier hold
  // Making the command clears the guest's flag. Without that, the old true value would end the
  // hold before it began, so the flag may only be raised after this line.
  WaitConditionCommand hold(guest);
  EXPECT_EQ(hold.name, "WaitCondition");
  EXPECT_FALSE(guest->conditionWait);
  hold.Execute(&guest->gameObject());
  EXPECT_FALSE(hold.IsCompleted());
  guest->conditionWait = true;
  EXPECT_TRUE(hold.IsCompleted());
}

TEST_F(Commands, AConditionalMoveWhoseTestFailsFinishesAtOnceWithoutWalking) {
  auto* actor = Make("Actor")->AddComponent<LoopCharacter>();
  int asked = -1;
  int started = 0;
  // The test gets the id 7 handed through. The lambda stores it by way of the comma operator and
  // answers false; asked starts at -1, so 7 also proves that the test was called.
  ConditionMoveCommand move(
      {5, 0, 0}, [&](int id) { return asked = id, false; }, 7, nullptr);
  move.onStartMoving = [&](GameObject*) { ++started; };
  EXPECT_EQ(move.name, "ConditionMove");
  move.Execute(&actor->gameObject());
  EXPECT_EQ(asked, 7);
  EXPECT_FALSE(move.canProcess);
  EXPECT_TRUE(move.IsCompleted());
  EXPECT_TRUE(actor->animations.empty()) << "no \"Run\" for a walk that does not happen";
  EXPECT_EQ(started, 0);
}

TEST_F(Commands, AMoveOfAnActorWithoutAgentIsDoneAtOnce) {
  auto* actor = Make("Actor")->AddComponent<LoopCharacter>();
  GameObject* seen = nullptr;
  // Nothing can walk the actor to the target, yet the start callback and the "Run" animation still
  // happen before the move counts as done. A queue of commands therefore never gets stuck on such
  // an actor.
  MoveCommand move({5, 0, 0}, [&](GameObject* a) { seen = a; });
  EXPECT_EQ(move.name, "Move");
  move.Execute(&actor->gameObject());
  EXPECT_EQ(seen, &actor->gameObject());
  EXPECT_EQ(actor->animations, std::vector<std::string>{"Run"});
  EXPECT_TRUE(move.IsCompleted());
}

TEST_F(Commands, MoveToQueueJoinsTheLineOfTheGuestsPhase) {
  GameObject* f = Make("Factory");
  auto* factory = f->AddComponent<CustomerFactory>();
  // The last two numbers are the expected lengths of the check-in and check-out lines after one
  // move.
  struct Case {
    CustomerState state;
    std::size_t inLine, outLine;
  };
  // Only the two phases before a desk join a line. Ordering and Start join neither, but the guest
  // still runs.
  for (const Case& c : {Case{CustomerState::PreCheckIn, 1, 0}, Case{CustomerState::PreCheckOut, 0, 1},
                        Case{CustomerState::Ordering, 0, 0}, Case{CustomerState::Start, 0, 0}}) {
    // Guests of earlier cases stay in the world, so both lines are emptied to make each count
    // start from zero.
    factory->queueCustomers.clear();
    factory->queueOutCustomers.clear();
    CustomerController* guest = SpawnGuest();
    guest->state = c.state;
    MoveToQueueCommand move({1, 0, 0});
    EXPECT_EQ(move.name, "MoveToQueue");
    move.Execute(&guest->gameObject());
    EXPECT_EQ(factory->queueCustomers.size(), c.inLine) << static_cast<int>(c.state);
    EXPECT_EQ(factory->queueOutCustomers.size(), c.outLine) << static_cast<int>(c.state);
    EXPECT_EQ(Anim(guest), "Run");
  }
}

TEST_F(Commands, TaskLabelsJoinTheirNumbersAndHideWhenEmpty) {
  GameObject* label = Make("Label");
  auto* text = label->AddComponent<Text>();
  auto* tag = label->AddComponent<CommandIndexTag>();
  tag->indexTag = text;
  // Starts hidden, so the check after the first number shows that ShowTag switches the label on.
  label->SetActive(false);

  tag->ShowTag(1);
  EXPECT_TRUE(label->activeSelf());
  tag->ShowTag(3);
  // A number already on the label is not added again: 1, 3, 3 reads "1+3".
  tag->ShowTag(3);
  EXPECT_EQ(text->text, "1+3");
  EXPECT_EQ(tag->tagContents, (std::vector<int>{1, 3}));

  tag->ResetTag();
  EXPECT_TRUE(tag->tagContents.empty());
  EXPECT_EQ(text->text, "1+3") << "renumbering keeps the old text until the next number";
  // The reset emptied the list but not the text, so this number replaces the old text and gives
  // "2", not "1+3+2".
  tag->ShowTag(2);
  EXPECT_EQ(text->text, "2");

  tag->HideTag();
  EXPECT_EQ(text->text, "");
  EXPECT_EQ(tag->shownText(), "");
  EXPECT_FALSE(label->activeSelf());
}

}  // namespace
}  // namespace hotel::test
