/*
 * Checks how fast the assistant walks, which way it faces and how it follows a path, with a real
 * navigation agent on an L-shaped floor. AddWalker builds the assistant on that floor, and the
 * tests send bus messages or throw items to change its speed. The base speed is worked out when
 * the object is enabled, OnGamePlay applies the boost to it, and a refused throw holds the agent
 * at 0 for a while. Helper data therefore has to be in place before AddWalker is called.
 */
#include <gtest/gtest.h>

#include "gameplay/staff/AssistantWorld.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"

namespace hotel::test {
namespace {

// Lists the corners counter-clockwise from the lower left: Rect(0, 0, 10, 2) gives (0, 0), (10,
// 0), (10, 2), (0, 2).
NavPolygon Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The assistant with its own agent on an L of corridors: along the bottom (x 0..10,
// y 0..2) and up the left (x 0..2, y 0..10).
class AssistantMotion : public AssistantWorld {
 protected:
  AssistantMotion() {
    EXPECT_TRUE(NavigationSystem::Of(engine)->Build({Rect(0, 0, 10, 2), Rect(0, 0, 2, 10)}));
    AddItem(9, false);
    AddFactories();
  }

  // Built the way the scene does: agent speed and spine set before the first enable.
  AssistantCharacter* AddWalker(float agentSpeed, Vec3 at = {9, 1, 0}) {
    AddAssistant();
    GameObject& obj = assistant->gameObject();
    obj.SetActive(false);
    obj.transform.localPosition = at;
    agent = obj.AddComponent<NavMeshAgent>();
    agent->speed = agentSpeed;
    assistant->spineTransform = obj.CreateChild("Spine");
    obj.SetActive(true);
    return assistant;
  }
  // The helper's id is set to the same number as the save's lostCount, which is what makes it
  // apply. speedMult is a percentage on top: 25 turns a speed of 4 into 5.
  void UseHelper(int lostCount, int speedMult) {
    HelperData h;
    h.id = lostCount;
    h.speedMult = speedMult;
    helpers->passHelpers.passHelpers.push_back(h);
    save->gameData->lostCount = lostCount;
  }
  float Spine() const { return assistant->spineTransform->transform.localRotationY; }

  NavMeshAgent* agent = nullptr;
};

TEST_F(AssistantMotion, TheBaseSpeedIncludesTheHelpForALosingStreak) {
  UseHelper(3, 25);
  AddWalker(4);
  EXPECT_FLOAT_EQ(assistant->moveSpeedBase, 5);
  // A set-up after the boost was applied starts again from the agent's own speed.
  levels->boosts = {BoostType::MoveSpeed};
  Send(PellMessageType::OnGamePlay);
  // Switching the object off and on runs the set-up again while the agent still has its boosted
  // speed. Starting from that 10 would give 12.5 instead of 5.
  assistant->gameObject().SetActive(false);
  assistant->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(assistant->moveSpeedBase, 5);
}

TEST_F(AssistantMotion, TheMoveSpeedBoostDoublesTheSpeedAndShowsItsEffect) {
  struct Case {
    std::vector<BoostType> boosts;
    float speed;
    bool effect;
  };
  AddWalker(3);
  GameObject* fx = Make("FxBoostSpeed");
  assistant->FxBoostSpeed = fx;
  // One assistant goes through all cases, so the last one also shows that the speed falls from 6
  // back to 3 and the effect is hidden again.
  for (const Case& c : {Case{{}, 3, false}, Case{{BoostType::WorkSpeed, BoostType::MoveSpeed}, 6, true},
                        Case{{BoostType::DoubleCoin}, 3, false}}) {
    levels->boosts = c.boosts;
    EXPECT_EQ(AssistantCharacter::BoostMultiplier(), c.effect ? 2 : 1);
    Send(PellMessageType::OnGamePlay);
    EXPECT_FLOAT_EQ(agent->speed, c.speed);
    EXPECT_EQ(fx->activeSelf(), c.effect);
  }
  assistant->FxBoostSpeed = nullptr;  // unset effect
  levels->boosts = {BoostType::MoveSpeed};
  Send(PellMessageType::OnGamePlay);
  EXPECT_FLOAT_EQ(agent->speed, 6);
}

TEST_F(AssistantMotion, ARefusedThrowHoldsTheAssistantStillFor800Ms) {
  AddWalker(4);
  Send(PellMessageType::OnGamePlay);
  Give(9);
  agent->SetDestination(Vec3(1, 1, 0));
  Frames(2);
  assistant->ThrowItem(0);
  EXPECT_FLOAT_EQ(agent->speed, 0);
  RunRealtime(0.3);
  // This refusal starts at 0.3 seconds and holds until 1.1. The check at 0.9 falls after the end
  // of the first one, and the check at 1.2 after both. The speed is already 0 here, so it must not
  // be taken as the speed to bring back.
  assistant->ThrowItem(0);  // a second refusal while the first holds
  RunRealtime(0.6);
  EXPECT_FLOAT_EQ(agent->speed, 0) << "the latest refusal still holds";
  RunRealtime(0.3);
  EXPECT_FLOAT_EQ(agent->speed, 4) << "the speed from before the first refusal is back";
}

TEST_F(AssistantMotion, ResumingPlayDuringARefusalGivesTheNewSpeedAfterIt) {
  AddWalker(4);
  Send(PellMessageType::OnGamePlay);
  Give(9);
  assistant->ThrowItem(0);
  levels->boosts = {BoostType::MoveSpeed};
  // The new speed of 4 * 2 must wait for the refusal to end, so the agent stays at 0 for now.
  Send(PellMessageType::OnGamePlay);
  EXPECT_FLOAT_EQ(agent->speed, 0);
  RunRealtime(0.9);
  EXPECT_FLOAT_EQ(agent->speed, 8);
}

TEST_F(AssistantMotion, TheSkeletonFacesTheWayItWalks) {
  AddWalker(4, {1, 1, 0});
  agent->SetDestination(Vec3(9, 1, 0));
  Frames(10);
  EXPECT_EQ(Spine(), 180.f) << "walking right";
  agent->SetDestination(Vec3(1, 1, 0));
  Frames(2);
  EXPECT_EQ(Spine(), 0.f) << "walking left";
  // The requested side wins over the last walking direction, which was left.
  assistant->PlayAnimation("Work", true);
  EXPECT_EQ(assistant->spineTransform->transform.rotationY(), 180.f);
  EXPECT_TRUE(assistant->IsFacingRight());
  assistant->PlayAnimation("Work", false);
  EXPECT_EQ(assistant->spineTransform->transform.rotationY(), 0.f);
}

// Sees where the assistant stands in each physics step, after the assistant's own step.
struct StepProbe : Component {
  Ref<GameObject> watched;
  std::vector<Vec2> seen;
  void FixedUpdate() override {
    if (watched) seen.push_back(watched->transform.position().XY());
  }
};

TEST_F(AssistantMotion, EachCornerIsReachedExactlyOnTheWay) {
  AddWalker(4.3f);
  auto* probe = Make("Probe")->AddComponent<StepProbe>();
  probe->watched = &assistant->gameObject();
  ASSERT_TRUE(agent->SetDestination(Vec3(1, 9, 0)));
  // Read before any frame runs, so it is the first corner of the path and not the goal.
  const Vec2 corner = agent->steeringTarget().XY();
  ASSERT_GT(Vec2::Distance(corner, {1, 9}), 1) << "the walk turns a corner first";
  // The limit of 600 frames ends the loop even if the path is never finished.
  for (int i = 0; i < 600 && agent->hasPath(); ++i) Frames(1);
  int landed = 0;
  // Each comparison adds 1 when a recorded step lies on the corner. Cutting past the corner would
  // give 0, and resting on it for another step would give 2.
  for (Vec2 p : probe->seen) landed += Vec2::Distance(p, corner) < 1e-4f;
  EXPECT_EQ(landed, 1) << "placed on the corner once, then walking on";
  EXPECT_NEAR(assistant->gameObject().transform.position().x, 1, 0.05f);
  EXPECT_NEAR(assistant->gameObject().transform.position().y, 9, 0.05f);
}

TEST_F(AssistantMotion, TheLevelEndHaltsTheAssistantWhereItStands) {
  AddWalker(4);
  Send(PellMessageType::OnGameStart);
  agent->SetDestination(Vec3(1, 1, 0));
  Frames(5);
  Send(PellMessageType::OnGameEnd);
  const Vec3 at = assistant->gameObject().transform.position();
  // The position was taken after the message, so these frames would show any leftover movement.
  Frames(30);
  EXPECT_EQ(assistant->gameObject().transform.position(), at);
  EXPECT_FALSE(agent->hasPath());
}

}  // namespace
}  // namespace hotel::test
