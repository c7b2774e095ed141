/*
 * Runs the agent component on a game object in a test world and checks what it writes into the
 * transform as frames go by. The mesh belongs to the engine's navigation system, so the fixture
 * builds an L-shaped one there before a test adds its agent. Walking happens in x and y, while z
 * stays the object's own depth whatever depth a caller passes in. The tests look at how the walk
 * meets the rest of the engine: time scale, transforms moved from outside, disabling and
 * destroying, and a mesh that comes and goes.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/World.h"

namespace hotel::test {
namespace {

NavPolygon Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// An L: a corridor along the bottom (x 0..10, y 0..2) and one up the left (x 0..2, y 0..10).
std::vector<NavPolygon> LLayout() { return {Rect(0, 0, 10, 2), Rect(0, 0, 2, 10)}; }

// A point passes if it lies in either corridor, each grown by the slack. Cutting the inner corner
// fails: (2.5, 2.5) is above the bottom corridor and right of the left one.
bool InsideL(Vec2 p, float slack = 0.05f) {
  const bool bottom = p.x >= -slack && p.x <= 10 + slack && p.y >= -slack && p.y <= 2 + slack;
  const bool left = p.x >= -slack && p.x <= 2 + slack && p.y >= -slack && p.y <= 10 + slack;
  return bottom || left;
}

class NavMeshAgentTest : public WorldTest {
 protected:
  // gtest's fatal ASSERT macros cannot be used in a constructor, hence EXPECT.
  NavMeshAgentTest() { EXPECT_TRUE(NavigationSystem::Of(engine)->Build(LLayout())); }
  NavMeshAgent* Walker(Vec3 at, float speed = 4) {
    auto* o = Make("walker");
    // The object is placed before the component is added, so the agent has no earlier position to
    // start from.
    o->transform.localPosition = at;
    auto* agent = o->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    return agent;
  }
};

TEST_F(NavMeshAgentTest, WalksAroundTheCornerToItsDestination) {
  auto* agent = Walker({9, 1, -0.5f});
  ASSERT_TRUE(agent->SetDestination(Vec3(1, 9, 0)));
  EXPECT_TRUE(agent->hasPath());
  // Round the inner corner (2, 2): about 7.07 + 7.07 units.
  EXPECT_NEAR(agent->remainingDistance(), 14.14f, 0.2f);
  EXPECT_NEAR(agent->velocity().Length(), 4, 1e-3);
  EXPECT_LT(agent->velocity().x, 0) << "heading left first";
  EXPECT_NEAR(agent->destination().z, -0.5f, 1e-6) << "positions carry the object's depth";

  int frames = 0;
  // The frame cap ends the loop if the agent gets stuck, and the checks on the end position then
  // fail.
  while (agent->hasPath() && frames < 600) {
    Frames(1);
    ++frames;
    const Vec3 p = agent->transform().position();
    ASSERT_TRUE(InsideL(p.XY())) << "left the walkway at " << p.x << ", " << p.y;
    ASSERT_EQ(p.z, -0.5f) << "depth is kept";
  }
  const Vec3 end = agent->transform().position();
  EXPECT_NEAR(end.x, 1, 0.05f);
  EXPECT_NEAR(end.y, 9, 0.05f);
  // 14.14 units at 4 per second: about 3.5 s of game time, 212 frames.
  EXPECT_NEAR(frames, 212, 15);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0.f);
  EXPECT_EQ(agent->velocity(), Vec3());
  EXPECT_LT(Vec3::Distance(agent->transform().position(), agent->destination()), 0.2f);
}

TEST_F(NavMeshAgentTest, FreezesWhileTheTimeScaleIsZero) {
  auto* agent = Walker({9, 1, 0});
  ASSERT_TRUE(agent->SetDestination(Vec3(1, 1, 0)));
  Frames(30);
  const Vec3 mid = agent->transform().position();
  EXPECT_LT(mid.x, 9);
  Time::SetTimeScale(0);
  // The whole walk is 8 units, 2 s or 120 frames at speed 4, and 30 frames are done. If time still
  // ran, these 120 frames would finish it.
  Frames(120);
  EXPECT_EQ(agent->transform().position(), mid);
  EXPECT_TRUE(agent->hasPath());
  Time::SetTimeScale(1);
  Frames(120);
  EXPECT_NEAR(agent->transform().position().x, 1, 0.05f);
}

TEST_F(NavMeshAgentTest, StopHoldsTheWalkAndResumeContinuesIt) {
  auto* agent = Walker({9, 1, 0});
  ASSERT_TRUE(agent->SetDestination(Vec3(1, 1, 0)));
  Frames(10);
  agent->Stop();
  const Vec3 held = agent->transform().position();
  Frames(30);
  EXPECT_EQ(agent->transform().position(), held);
  EXPECT_EQ(agent->velocity(), Vec3());
  EXPECT_TRUE(agent->isStopped());
  agent->Resume();
  Frames(150);
  EXPECT_NEAR(agent->transform().position().x, 1, 0.05f);
}

TEST_F(NavMeshAgentTest, WarpMovesAtOnceAndDropsTheWalk) {
  auto* agent = Walker({9, 1, 0.25f});
  ASSERT_TRUE(agent->SetDestination(Vec3(1, 9, 0)));
  EXPECT_TRUE(agent->Warp(Vec3(1, 5, 7)));
  // No frame has run since the warp, so Warp itself must write the transform. The 7 passed as z is
  // ignored.
  EXPECT_EQ(agent->transform().position(), Vec3(1, 5, 0.25f)) << "at once, depth kept";
  EXPECT_FALSE(agent->hasPath());
  Frames(10);
  EXPECT_EQ(agent->transform().position(), Vec3(1, 5, 0.25f));

  // Just off the walkway: put on its edge. Far off: refused as a place on the mesh.
  EXPECT_TRUE(agent->Warp(Vec3(1, 10.3f, 0)));
  EXPECT_NEAR(agent->transform().position().y, 10, 0.1f);
  // (6, 6) is 4 units from both corridors, too far to be snapped onto the mesh.
  EXPECT_FALSE(agent->Warp(Vec3(6, 6, 0)));
  EXPECT_FALSE(agent->SetDestination(Vec3(1, 1, 0))) << "no walk from off the mesh";
}

TEST_F(NavMeshAgentTest, CornerSnapKeepsTheDestination) {
  // The assistant's corner snap: stand on the next corner, then walk on to the same place.
  auto* agent = Walker({9, 1, 0});
  ASSERT_TRUE(agent->SetDestination(Vec3(1, 9, 0)));
  const Vec3 corner = agent->steeringTarget();
  EXPECT_NEAR(corner.x, 2, 0.15f);
  EXPECT_NEAR(corner.y, 2, 0.15f);
  // The goal is copied before the warp, because Warp drops the destination along with the path.
  const Vec3 goal = agent->destination();
  agent->Warp(corner);
  ASSERT_TRUE(agent->SetDestination(goal));
  // From the corner a single straight leg is left, about sqrt(1 + 49) = 7.07 units, so the
  // remaining distance equals the direct one.
  EXPECT_NEAR(agent->remainingDistance(), Vec3::Distance(corner, goal), 0.05f);
}

TEST_F(NavMeshAgentTest, MovingTheTransformMovesTheAgent) {
  auto* agent = Walker({9, 1, 0});
  ASSERT_TRUE(agent->SetDestination(Vec3(1, 1, 0)));
  Frames(5);
  // This write bypasses Warp, which would drop the walk. The agent has to notice the change on its
  // next frame, keep its destination and find a new path, since the old one ran along the bottom
  // corridor. The new walk of 7 units takes about 105 frames.
  agent->transform().localPosition = {1, 8, 0};  // a room puts its guest back at the door
  Frames(1);
  EXPECT_LT(agent->transform().position().y, 8) << "walks on from the new place";
  EXPECT_TRUE(agent->hasPath());
  Frames(200);
  EXPECT_NEAR(agent->transform().position().x, 1, 0.05f);
  EXPECT_NEAR(agent->transform().position().y, 1, 0.05f);
}

TEST_F(NavMeshAgentTest, DisabledAgentStandsStillAndForgetsItsWalk) {
  auto* agent = Walker({9, 1, 0});
  ASSERT_TRUE(agent->SetDestination(Vec3(1, 1, 0)));
  Frames(5);
  agent->SetEnabled(false);
  const Vec3 here = agent->transform().position();
  Frames(30);
  EXPECT_EQ(agent->transform().position(), here);
  agent->SetEnabled(true);
  EXPECT_FALSE(agent->hasPath());
  // Exactly one agent after switching off and on again: it must not be registered twice.
  EXPECT_EQ(NavigationSystem::Of(engine)->AgentCount(), 1u);
  Destroy(&agent->gameObject());
  Frames(1);
  EXPECT_EQ(NavigationSystem::Of(engine)->AgentCount(), 0u);
}

TEST_F(NavMeshAgentTest, SamplesTheNearestMeshPointWithinARadius) {
  auto* agent = Walker({1, 1, -2});
  struct Case {
    Vec3 near;
    float radius;
    bool found;
    Vec2 expected;
  };
  // The default `expected` means that only the corridor check applies. With radius 5 around (6,
  // 6), the points (2, 6) and (6, 2) are equally near, so either answer is right.
  const std::vector<Case> cases = {
      {{5, 1, 0}, 4, true, {5, 1}},
      {{5, 3, 0}, 4, true, {5, 2}},  // above the bottom corridor
      {{6, 6, 0}, 1, false, {}},     // in the gap of the L, far from both arms
      {{6, 6, 0}, 5, true, {}},
  };
  for (const auto& c : cases) {
    Vec3 out;
    ASSERT_EQ(agent->SamplePosition(c.near, c.radius, &out), c.found) << c.near.x << "," << c.near.y;
    if (!c.found) continue;
    // The depth comes from the agent's object at -2, not from the queried point at 0.
    EXPECT_EQ(out.z, -2.f);
    EXPECT_TRUE(InsideL(out.XY()));
    if (c.expected != Vec2()) {
      EXPECT_NEAR(out.x, c.expected.x, 0.1f);
      EXPECT_NEAR(out.y, c.expected.y, 0.1f);
    }
  }
}

TEST_F(NavMeshAgentTest, AgentWaitsForTheMeshAndFollowsARebuild) {
  auto* nav = NavigationSystem::Of(engine);
  // The fixture has already built the L, so it is cleared to get an agent that exists before any
  // mesh does.
  nav->Clear();
  auto* agent = Walker({1, 1, 0});
  EXPECT_FALSE(agent->SetDestination(Vec3(1, 9, 0))) << "no mesh yet";

  std::vector<std::string> errors;
  // The sink writes to the local `errors`, so the previous sink must be put back before that
  // vector goes out of scope.
  auto previous = Log::SetSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  // The surface has no outlines yet when it is added, so its build fails and logs one error that
  // names the object.
  auto* surface = Make("floor")->AddComponent<NavMeshSurface>();  // built when enabled
  Log::SetSink(previous);
  EXPECT_FALSE(nav->IsBuilt()) << "an empty surface builds nothing";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("floor"), std::string::npos) << errors[0];
  surface->walkable = {{{0, 0}, {10, 0}, {10, 2}, {0, 2}}, {{0, 0}, {2, 0}, {2, 10}, {0, 10}}};
  // Filling in the outlines does not build by itself here; BuildNow does. The agent made earlier
  // then walks on the new mesh without being added again: 8 units, 120 of the 150 frames.
  ASSERT_TRUE(surface->BuildNow());
  ASSERT_TRUE(agent->SetDestination(Vec3(1, 9, 0)));
  Frames(150);
  EXPECT_NEAR(agent->transform().position().y, 9, 0.05f);

  surface->gameObject().SetActive(false);
  EXPECT_FALSE(nav->IsBuilt()) << "the surface takes its mesh with it";
  EXPECT_FALSE(agent->SetDestination(Vec3(1, 1, 0)));
}

}  // namespace
}  // namespace hotel::test
