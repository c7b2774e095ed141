/*
 * Checks which skeleton animation the assistant plays as it carries, walks, works, is refused a
 * throw, greets or ends a level. AddAnimated extends the shared assistant with a navigation agent
 * and a skeleton, and the tests then cause changes through items, commands, bus messages or direct
 * PlayAnimation calls. The result is read from the skeleton, as the current state name or as the
 * hand flags. Timed animations are checked shortly before and after their end.
 */
#include <gtest/gtest.h>

#include "gameplay/staff/AssistantWorld.h"
#include "machines/MachineBase.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"

namespace hotel::test {
namespace {

// A machine whose work lasts until the test ends it.
struct Bench : MachineBase {
  // Work only marks the job as unfinished, so a WorkCommand on this bench keeps the assistant
  // working until CompleteWork is called.
  void Work() override { isWorkDone = false; }
  void CompleteWork() override { isWorkDone = true; }
};

class AssistantAnimation : public AssistantWorld {
 protected:
  AssistantAnimation() {
    EXPECT_TRUE(NavigationSystem::Of(engine)->Build({{{0, 0}, {10, 0}, {10, 4}, {0, 4}}}));
    AddItem(5);
    AddItem(9, false);
    AddFactories();
  }
  // The assistant with its skeleton on a child and its own agent.
  void AddAnimated(const std::string& tag = "Untagged") {
    AddAssistant(4, 1, tag);
    GameObject& obj = assistant->gameObject();
    // AddAssistant hands over an active object. It is switched off while the agent and skeleton
    // are added, so that the set-up on enabling finds both.
    obj.SetActive(false);
    obj.transform.localPosition = {5, 2, 0};
    agent = obj.AddComponent<NavMeshAgent>();
    agent->speed = 4;
    skeleton = obj.CreateChild("Skeleton")->AddComponent<SkeletonAnimation>();
    assistant->characterAnimator = skeleton;
    obj.SetActive(true);
  }
  const std::string& Playing() const { return skeleton->CurrentStateName(); }

  NavMeshAgent* agent = nullptr;
  SkeletonAnimation* skeleton = nullptr;
};

TEST_F(AssistantAnimation, TheSpineIsTheSkeletonsObject) {
  AddAnimated();
  // AddAnimated assigns only characterAnimator, so the assistant has to work out the spine from
  // it.
  EXPECT_EQ(assistant->spineTransform.Get(), &skeleton->gameObject());
}

TEST_F(AssistantAnimation, TheCarryingPoseFollowsTheHands) {
  AddAnimated();
  EXPECT_FALSE(skeleton->GetBool("LeftHand"));
  EXPECT_FALSE(skeleton->GetBool("RightHand"));
  // The first item goes to the left hand and the second to the right, so the flags come on in that
  // order.
  Give(5);
  EXPECT_TRUE(skeleton->GetBool("LeftHand"));
  EXPECT_FALSE(skeleton->GetBool("RightHand"));
  Give(5);
  EXPECT_TRUE(skeleton->GetBool("RightHand"));
  assistant->ThrowItem(1);
  EXPECT_FALSE(skeleton->GetBool("RightHand"));
  assistant->RemoveItem(5);
  EXPECT_FALSE(skeleton->GetBool("LeftHand"));
}

TEST_F(AssistantAnimation, AfterARefusalTheAssistantGoesBackToWhatItWasDoing) {
  struct Case {
    const char* name;
    bool walking;
    bool working;
    const char* after;
  };
  for (const Case& c : {Case{"walking", true, false, "Run"}, Case{"idle", false, false, "Idle"},
                        Case{"working", false, true, "Work"}}) {
    AddAnimated();
    Send(PellMessageType::OnGameStart);
    auto* bench = Make("Bench")->AddComponent<Bench>();
    if (c.working) {
      auto arrived = std::make_shared<Step>();
      // This command is finished from the start, so the WorkCommand behind it gets its turn within
      // the three frames.
      arrived->done = true;
      assistant->AddCommand(arrived);
      assistant->AddCommand(std::make_shared<WorkCommand>(bench));
      Frames(3);
      ASSERT_FALSE(bench->isWorkDone) << c.name;
    }
    if (c.walking) {
      // The walk is 4.5 units long at speed 4, more than a second, so it is still unfinished when
      // the refusal ends.
      agent->SetDestination(Vec3(0.5f, 2, 0));
      Frames(2);
    }
    Give(9);
    assistant->ThrowItem(0);
    EXPECT_EQ(Playing(), "Fail") << c.name;
    // The refusal lasts 0.8 seconds: at 0.7 it still shows, at 0.85 the earlier animation is back.
    RunRealtime(0.7);
    EXPECT_EQ(Playing(), "Fail") << c.name;
    RunRealtime(0.15);
    EXPECT_EQ(Playing(), c.after) << c.name;
    Destroy(&assistant->gameObject());
    Destroy(&bench->gameObject());
    Frames(1);
  }
}

TEST_F(AssistantAnimation, TheFinalAnimationStays) {
  for (auto [message, anim] : {std::pair{PellMessageType::OnWinGame, "Win"}, {PellMessageType::OnLoseGame, "Lose"}}) {
    AddAnimated();
    Send(PellMessageType::OnGameStart);
    Frames(2);
    EXPECT_EQ(Playing(), "Idle");
    Give(9);
    assistant->ThrowItem(0);  // its end falls after the level's
    Send(PellMessageType::OnGameEnd);
    Send(message);
    EXPECT_EQ(Playing(), anim);
    // The refusal runs out at 0.8 seconds, well inside this wait. It may restore the speed but
    // must not replace the final animation.
    RunRealtime(1.5);
    EXPECT_EQ(Playing(), anim);
    EXPECT_FLOAT_EQ(agent->speed, 4) << "the speed still comes back";
    Destroy(&assistant->gameObject());
    Frames(1);
  }
}

TEST_F(AssistantAnimation, TheClerksGreetingIsCutShortOnlyByAWalk) {
  AddAnimated("Clerk");
  assistant->greetAnimationLength = 1;
  assistant->PlayAnimation("Greet", false);
  EXPECT_EQ(Playing(), "Greet");
  for (const char* refused : {"Idle", "Work", "Greet"}) {
    // The second argument asks to face right, so a request that was refused only in part would
    // show as a turn.
    assistant->PlayAnimation(refused, true);
    EXPECT_EQ(Playing(), "Greet") << refused;
    EXPECT_FALSE(assistant->IsFacingRight()) << "a refused request does not turn either";
  }
  assistant->PlayAnimation("Run", false);
  EXPECT_EQ(Playing(), "Run");
  // The wait outlasts the greeting's length of 1 second, after which Idle is accepted again.
  engine.RunFor(1.05, kStep);
  assistant->PlayAnimation("Idle", false);
  EXPECT_EQ(Playing(), "Idle");
}

TEST_F(AssistantAnimation, OnlyTheClerkGuardsItsGreeting) {
  AddAnimated();
  assistant->greetAnimationLength = 1;
  assistant->PlayAnimation("Greet", false);
  // Without the Clerk tag the same greeting gives way to Idle at once.
  assistant->PlayAnimation("Idle", false);
  EXPECT_EQ(Playing(), "Idle");
}

}  // namespace
}  // namespace hotel::test
