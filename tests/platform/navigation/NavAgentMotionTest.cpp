/*
 * Steps a path-following agent by hand, with no engine, and checks its position, velocity,
 * remaining distance and path flags along the way. A test usually places the agent with Warp,
 * gives it a destination, since a walk starts from where the agent stands, and then calls Step
 * with a chosen time. The fixture builds two meshes for each test: a U whose arms join only along
 * the bottom, and a plain 10 by 4 floor for walks that need no bend.
 */
#include "platform/navigation/NavAgentMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/navigation/NavLayouts.h"
#include "platform/navigation/NavMesh.h"

namespace hotel {
namespace {

using navtest::Rect;

// NaN makes every ordered comparison false, so a guard such as `x <= 0` lets it through. The tests
// feed it in as speed, time and coordinates.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class NavAgentMotionTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs on a mesh that was not
  // built.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(u_.Build(navtest::UFromBars(), {}, {}, &error)) << error;
    ASSERT_TRUE(floor_.Build({Rect(0, 0, 10, 4)}, {}, {}, &error)) << error;
  }

  // Steps until the agent arrives; returns the number of steps, or -1 past `limit`.
  static int WalkToEnd(NavAgentMotion& agent, float dt, int limit = 10000) {
    // Arrival is checked after each step, so the short last step counts too: 3 units at 1 a step
    // return 3. The limit turns an agent that never arrives into a failed check instead of a hang.
    for (int steps = 1; steps <= limit; ++steps) {
      agent.Step(dt);
      if (agent.Arrived()) return steps;
    }
    return -1;
  }

  // Agents keep a pointer to one of these, so the meshes must outlive the agents, which are locals
  // of the test bodies.
  NavMesh u_, floor_;
};

TEST_F(NavAgentMotionTest, WalksAStraightLineAtSpeedAndEndsExactlyOnTheDestination) {
  NavAgentMotion agent(&floor_);
  ASSERT_TRUE(agent.Warp({1, 2}));
  agent.speed = 2;
  ASSERT_TRUE(agent.SetDestination({7.5f, 2}));
  EXPECT_TRUE(agent.HasPath());
  EXPECT_FALSE(agent.Arrived());
  EXPECT_NEAR(agent.RemainingDistance(), 6.5f, 1e-4);

  // 6.5 units at 0.2 a step: 32 full steps and a short last one.
  for (int step = 1; step <= 32; ++step) {
    agent.Step(0.1f);
    ASSERT_FALSE(agent.Arrived()) << "step " << step;
    // The expected place is worked out afresh from the step number, so drift that builds up over
    // the steps would show. After step 32 the agent is at 7.4, half a step short of the end.
    EXPECT_NEAR(agent.Position().x, 1 + 0.2f * step, 1e-4);
    EXPECT_NEAR(agent.Position().y, 2, 1e-5);
    EXPECT_NEAR(agent.Velocity().x, 2, 1e-4);
    EXPECT_NEAR(agent.Velocity().y, 0, 1e-4);
  }
  agent.Step(0.1f);
  EXPECT_TRUE(agent.Arrived());
  EXPECT_FALSE(agent.HasPath());
  // A full step from 7.4 would overshoot to 7.6. Exact equality holds only if the last step is cut
  // short and lands on the stored destination itself.
  EXPECT_EQ(agent.Position(), agent.Destination());
  EXPECT_NEAR(agent.Position().x, 7.5f, 1e-5);
  EXPECT_EQ(agent.Velocity(), Vec2{});
  EXPECT_EQ(agent.RemainingDistance(), 0);
  EXPECT_EQ(agent.NextCorner(), agent.Position());

  agent.Step(0.1f);
  EXPECT_EQ(agent.Position(), agent.Destination()) << "an arrived agent stays put";
}

TEST_F(NavAgentMotionTest, FollowsTheBentPathInTheExpectedNumberOfSteps) {
  NavAgentMotion agent(&u_);
  ASSERT_TRUE(agent.Warp({1, 9}));
  agent.speed = 3;
  ASSERT_TRUE(agent.SetDestination({9, 9}));
  const float length = agent.RemainingDistance();
  // Down one arm, along the bottom and up the other is 2 * sqrt(50) + 6, about 20.1 units;
  // straight across would be 8.
  EXPECT_GT(length, 19.5f);  // round the bottom, not across the gap
  const float stepLength = 3 * 0.02f;
  // About 20.14 / 0.06 gives 336 steps. The exact count holds the agent to spending what is left
  // of a step at a corner on the next leg; dropping it would lengthen the walk by up to a step
  // length at each bend.
  const int expected = int(std::ceil(length / stepLength));

  int steps = 0;
  Vec2 previous = agent.Position();
  while (!agent.Arrived() && steps < 10000) {
    const Vec2 corner = agent.NextCorner();
    const Vec2 v = agent.Velocity();
    EXPECT_NEAR(v.Length(), 3, 1e-3);
    // The velocity points at the steering target.
    const Vec2 toCorner = corner - agent.Position();
    // The cross product is |v| * |toCorner| * sin(angle). Scaling the tolerance by the distance
    // and the speed of 3 leaves a bound of 1e-3 on the sine, however near the corner is.
    EXPECT_NEAR(v.x * toCorner.y - v.y * toCorner.x, 0, 1e-3 * toCorner.Length() * 3);
    agent.Step(0.02f);
    ++steps;
    EXPECT_TRUE(u_.IsOnMesh(agent.Position(), 0.01f));
    // A step that turns a corner covers less ground in a straight line than along the path, so
    // this is an upper bound and not an equality.
    EXPECT_LE(Vec2::Distance(previous, agent.Position()), stepLength + 1e-4);
    previous = agent.Position();
  }
  EXPECT_EQ(steps, expected);
  EXPECT_NEAR(agent.Position().x, 9, 1e-4);
  EXPECT_NEAR(agent.Position().y, 9, 1e-4);
}

TEST_F(NavAgentMotionTest, StopHoldsThePathAndResumeContinues) {
  NavAgentMotion agent(&floor_);
  agent.Warp({1, 1});
  agent.speed = 1;
  ASSERT_TRUE(agent.SetDestination({5, 1}));
  agent.Step(1);
  EXPECT_NEAR(agent.Position().x, 2, 1e-5);

  agent.Stop();
  EXPECT_TRUE(agent.isStopped);
  EXPECT_EQ(agent.Velocity(), Vec2{});
  // Five seconds at speed 1 would cover the 3 units left, so an agent that ignored the stop would
  // have arrived by now.
  for (int i = 0; i < 5; ++i) agent.Step(1);
  EXPECT_NEAR(agent.Position().x, 2, 1e-5);
  EXPECT_TRUE(agent.HasPath());
  EXPECT_NEAR(agent.RemainingDistance(), 3, 1e-4);

  agent.Resume();
  EXPECT_NEAR(agent.Velocity().x, 1, 1e-5);
  EXPECT_EQ(WalkToEnd(agent, 1), 3);
}

TEST_F(NavAgentMotionTest, ZeroOrBrokenSpeedAndTimeDoNotMove) {
  struct Case {
    const char* name;
    float speed, dt;
  };
  const Case cases[] = {{"zero speed", 0, 0.1f}, {"negative speed", -2, 0.1f}, {"NaN speed", kNaN, 0.1f},
                        {"zero time", 2, 0},     {"negative time", 2, -1},     {"NaN time", 2, kNaN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavAgentMotion agent(&floor_);
    agent.Warp({1, 1});
    ASSERT_TRUE(agent.SetDestination({5, 1}));
    // The destination is set under the default speed, so a path exists in each case and only the
    // bad value can hold the agent back.
    agent.speed = c.speed;
    agent.Step(c.dt);
    EXPECT_EQ(agent.Position(), (Vec2{1, 1}));
    EXPECT_TRUE(agent.HasPath());
  }
  // A step far longer than the walk lands on the end at once.
  NavAgentMotion agent(&u_);
  agent.Warp({1, 9});
  agent.speed = 1;
  ASSERT_TRUE(agent.SetDestination({9, 9}));
  // The distance to spend is infinite here, so the walk has to pass both bends and end inside a
  // single call.
  agent.Step(std::numeric_limits<float>::infinity());
  EXPECT_TRUE(agent.Arrived());
  EXPECT_EQ(agent.Position(), agent.Destination());
}

TEST_F(NavAgentMotionTest, WarpTeleportsAndDropsThePath) {
  NavAgentMotion agent(&u_);
  agent.Warp({1, 9});
  ASSERT_TRUE(agent.SetDestination({9, 9}));
  agent.Step(0.5f);

  EXPECT_TRUE(agent.Warp({5, 1}));
  EXPECT_EQ(agent.Position(), (Vec2{5, 1}));
  EXPECT_FALSE(agent.HasDestination());
  EXPECT_FALSE(agent.HasPath());
  EXPECT_FALSE(agent.Arrived());
  EXPECT_EQ(agent.Destination(), agent.Position());
  EXPECT_EQ(agent.Velocity(), Vec2{});
  agent.Step(1);
  EXPECT_EQ(agent.Position(), (Vec2{5, 1}));

  // Just off the edge: moved onto it.
  EXPECT_TRUE(agent.Warp({10.5f, 1}));
  EXPECT_NEAR(agent.Position().x, 10, 0.1f);

  // Far off: placed there, but no walk can start from it.
  EXPECT_FALSE(agent.Warp({5, 6}));
  EXPECT_EQ(agent.Position(), (Vec2{5, 6}));
  EXPECT_FALSE(agent.SetDestination({9, 9}));

  EXPECT_FALSE(agent.Warp({kNaN, 1}));
  EXPECT_EQ(agent.Position(), (Vec2{5, 6})) << "a NaN warp is ignored";
}

TEST_F(NavAgentMotionTest, SnappingOntoEachCornerAndSettingTheDestinationAgainStillArrives) {
  // The assistant places itself exactly on a corner it has nearly reached, then asks
  // for its destination again; the walk must carry on from there.
  NavAgentMotion agent(&u_);
  agent.Warp({1, 9});
  agent.speed = 4;
  ASSERT_TRUE(agent.SetDestination({9, 9}));
  const Vec2 destination = agent.Destination();
  int snaps = 0;
  for (int step = 0; step < 2000 && !agent.Arrived(); ++step) {
    // A step covers 0.08, so a radius of 0.24 catches the agent before it passes the corner. The
    // end is left out, as it is not a corner to walk on from.
    if (Vec2::Distance(agent.Position(), agent.NextCorner()) < 0.24f && agent.NextCorner() != destination) {
      ASSERT_TRUE(agent.Warp(agent.NextCorner()));
      // Warp dropped the path, so it has to be asked for again. The new path must not begin with
      // the corner the agent stands on, or each later pass would snap again and the count would
      // exceed the two inner corners.
      ASSERT_TRUE(agent.SetDestination(destination));
      ++snaps;
    }
    agent.Step(0.02f);
  }
  EXPECT_TRUE(agent.Arrived());
  EXPECT_EQ(snaps, 2);
  EXPECT_NEAR(Vec2::Distance(agent.Position(), {9, 9}), 0, 1e-4);
}

TEST_F(NavAgentMotionTest, StoppingDistanceEndsTheWalkEarly) {
  NavAgentMotion agent(&floor_);
  agent.Warp({1, 1});
  agent.speed = 1;
  agent.stoppingDistance = 1.5f;
  ASSERT_TRUE(agent.SetDestination({6, 1}));
  EXPECT_EQ(WalkToEnd(agent, 1), 4);  // 3.5 units to walk
  EXPECT_NEAR(agent.Position().x, 4.5f, 1e-4);
  EXPECT_NEAR(agent.RemainingDistance(), 1.5f, 1e-4);
  EXPECT_EQ(agent.Velocity(), Vec2{});

  // Already within it: arrived at once.
  ASSERT_TRUE(agent.SetDestination({5, 1}));
  EXPECT_TRUE(agent.Arrived());
}

TEST_F(NavAgentMotionTest, FailedDestinationKeepsTheCurrentWalk) {
  NavAgentMotion agent(&u_);
  agent.Warp({1, 9});
  ASSERT_TRUE(agent.SetDestination({9, 9}));
  const Vec2 destination = agent.Destination();
  EXPECT_FALSE(agent.SetDestination({30, 30}));
  EXPECT_FALSE(agent.SetDestination({kNaN, 0}));
  EXPECT_EQ(agent.Destination(), destination);
  EXPECT_TRUE(agent.HasPath());

  // Off the mesh but near it: the walk ends on the edge.
  ASSERT_TRUE(agent.SetDestination({9, 10.5f}));
  EXPECT_NEAR(agent.Destination().y, 10, 0.1f);

  agent.ResetPath();
  EXPECT_FALSE(agent.HasDestination());
  EXPECT_EQ(agent.Destination(), agent.Position());
  EXPECT_EQ(agent.RemainingDistance(), 0);
}

TEST_F(NavAgentMotionTest, UnreachableDestinationWalksToTheNearestReachablePoint) {
  NavMesh islands;
  // The obstacle reaches past the floor at both sides and leaves two parts, x 0 to 4 and x 6 to
  // 10.
  ASSERT_TRUE(islands.Build({Rect(0, 0, 10, 4)}, {Rect(4, -1, 6, 5)}, {}));
  NavAgentMotion agent(&islands);
  agent.Warp({1, 1});
  agent.speed = 5;
  ASSERT_TRUE(agent.SetDestination({8, 1}));
  // The stored destination becomes the reachable point near x = 4, not the requested 8, so
  // arriving means reaching that point.
  EXPECT_NEAR(agent.Destination().x, 4, 0.1f);
  EXPECT_GT(WalkToEnd(agent, 0.1f), 0);
  EXPECT_EQ(agent.Position(), agent.Destination());
}

TEST_F(NavAgentMotionTest, WithoutAMeshNothingWalks) {
  NavAgentMotion agent;
  // The result is false, yet the position is still taken over.
  EXPECT_FALSE(agent.Warp({1, 1}));
  EXPECT_EQ(agent.Position(), (Vec2{1, 1}));
  EXPECT_FALSE(agent.SetDestination({2, 2}));
  agent.Step(1);
  EXPECT_EQ(agent.Position(), (Vec2{1, 1}));
  EXPECT_FALSE(agent.Arrived());

  agent.SetMesh(&floor_);
  EXPECT_TRUE(agent.Warp({1, 1}));
  EXPECT_TRUE(agent.SetDestination({2, 2}));
  agent.SetMesh(nullptr);
  EXPECT_FALSE(agent.HasDestination()) << "changing the mesh drops the walk";
}

}  // namespace
}  // namespace hotel
