#include "platform/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/ITriggerListener.h"
#include "platform/physics/PolygonCollider2D.h"
#include "support/World.h"

namespace hotel::test {
namespace {

using Lines = std::vector<std::string>;

// Writes "self>other enter" / "self>other exit" and may run a reaction.
class TriggerLog : public Component, public ITriggerListener {
 public:
  Journal* journal = nullptr;
  std::vector<double> enterTimes;
  std::function<void(Collider2D&)> onEnter;
  void OnTriggerEnter2D(Collider2D& other) override {
    enterTimes.push_back(Time::time());
    journal->Add(name() + ">" + other.name() + " enter");
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit2D(Collider2D& other) override { journal->Add(name() + ">" + other.name() + " exit"); }
};

// Walks along x at a constant speed, like an agent moving after the fixed steps.
class Walker : public Component {
 public:
  float speed = 3;
  void Update() override { transform().localPosition.x += speed * Time::deltaTime(); }
};

class Physics2DTest : public WorldTest {
 protected:
  TriggerLog* Listen(GameObject* o) {
    auto* l = o->AddComponent<TriggerLog>();
    l->journal = &j;
    return l;
  }
  // A trigger area of 2 x 2 centred at (x, y).
  GameObject* Area(const std::string& name, float x, float y = 0) {
    auto* o = Make(name);
    o->transform.localPosition = {x, y, 0};
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = {2, 2};
    box->isTrigger = true;
    return o;
  }
  // A body of radius 0.25 at (x, y).
  GameObject* Body(const std::string& name, float x, float y = 0) {
    auto* o = Make(name);
    o->transform.localPosition = {x, y, 0};
    o->AddComponent<CircleCollider2D>()->radius = 0.25f;
    return o;
  }
  Physics2D& physics() { return *Physics2D::Of(engine); }
};

TEST_F(Physics2DTest, EnterOnceWhileInsideThenExitOnLeaving) {
  auto* area = Area("area", 5);  // x from 4 to 6
  auto* guest = Body("guest", 0);
  guest->AddComponent<Walker>();
  auto* areaLog = Listen(area);
  auto* guestLog = Listen(guest);

  Frames(60);  // 1 s: the body reaches x = 3, still outside
  EXPECT_TRUE(j.lines.empty());
  Frames(30);  // 1.5 s: inside (x = 4.5)
  EXPECT_EQ(j.Take(), (Lines{"area>guest enter", "guest>area enter"}));
  ASSERT_EQ(areaLog->enterTimes.size(), 1u);
  // The edge of the body touches x = 4 when its centre is at 3.75: at 1.25 s of game time.
  EXPECT_NEAR(areaLog->enterTimes[0], 1.25, 0.05);
  Frames(20);  // still inside at x ~ 5.5
  EXPECT_TRUE(j.lines.empty()) << "no second enter while inside";
  Frames(40);  // out at x ~ 7.5
  EXPECT_EQ(j.Take(), (Lines{"area>guest exit", "guest>area exit"}));
  EXPECT_EQ(guestLog->enterTimes.size(), 1u);
  EXPECT_EQ(physics().ContactCount(), 0u);
}

TEST_F(Physics2DTest, NothingHappensWhileTimeIsFrozen) {
  Listen(Area("area", 0));
  Frames(2);
  Time::SetTimeScale(0);
  auto* guest = Body("guest", 0);  // appears inside the area while time stands still
  Frames(60);
  EXPECT_TRUE(j.lines.empty()) << "no fixed step, no trigger detection";
  guest->transform.localPosition.x = 10;  // and leaves again before time resumes
  Frames(10);
  Time::SetTimeScale(1);
  Frames(10);
  EXPECT_TRUE(j.lines.empty());
  guest->transform.localPosition.x = 0;
  Frames(3);
  EXPECT_EQ(j.Take(), (Lines{"area>guest enter"}));
}

TEST_F(Physics2DTest, OnlyPairsWithATriggerOnDifferentActiveObjectsReport) {
  auto* a = Body("a", 0);
  auto* b = Body("b", 0.1f);
  Listen(a);
  Listen(b);
  // A trigger on the same object as a collider does not see it.
  auto* self = a->AddComponent<BoxCollider2D>();
  self->isTrigger = true;
  Frames(5);
  // The pair is b's circle (enabled second) and a's box (third): b hears first.
  EXPECT_EQ(j.Take(), (Lines{"b>a enter", "a>b enter"})) << "a's trigger box against b only";

  auto* hidden = Area("hidden", 0);
  hidden->SetActive(false);
  Listen(hidden);
  auto* off = Area("off", 0);
  off->GetComponent<BoxCollider2D>()->SetEnabled(false);
  Listen(off);
  Frames(5);
  EXPECT_TRUE(j.lines.empty()) << "inactive objects and disabled colliders take no part";
}

TEST_F(Physics2DTest, DisabledListenersAreSkipped) {
  auto* area = Area("area", 0);
  Listen(area)->SetEnabled(false);
  auto* guestLog = Listen(Body("guest", 0));
  Frames(3);
  EXPECT_EQ(j.Take(), (Lines{"guest>area enter"}));
  EXPECT_EQ(guestLog->enterTimes.size(), 1u);
}

TEST_F(Physics2DTest, EventsFollowTheOrderCollidersWereEnabled) {
  Listen(Area("first", 0));
  Listen(Area("second", 0.5f));
  Listen(Body("guest", 0.2f));
  Frames(3);
  EXPECT_EQ(j.Take(), (Lines{"first>second enter", "second>first enter", "first>guest enter", "guest>first enter",
                             "second>guest enter", "guest>second enter"}));
}

TEST_F(Physics2DTest, EventsFollowEnablingOrderWhereverTheShapesLie) {
  Listen(Area("east", 3));        // x from 2 to 4, enabled first
  Listen(Area("west", 1.2f));     // x from 0.2 to 2.2
  Listen(Body("guest", 2.1f));    // touches both
  Listen(Area("far west", -10));  // touches nothing
  Frames(3);
  EXPECT_EQ(j.Take(), (Lines{"east>west enter", "west>east enter", "east>guest enter", "guest>east enter",
                             "west>guest enter", "guest>west enter"}));
}

TEST_F(Physics2DTest, SolidShapesMeetEveryTriggerTheyTouchButNotEachOther) {
  // A wide floor starts left of the triggers on it; a wall left of everything touches the
  // floor (two solids: nothing) and one trigger.
  auto solid = [&](const std::string& name, float x, float width) {
    auto* o = Make(name);
    o->transform.localPosition = {x, 0, 0};
    o->AddComponent<BoxCollider2D>()->size = {width, 1};
    Listen(o);
  };
  solid("floor", 0, 10);  // x -5 to 5
  Listen(Area("a", -4));
  Listen(Area("b", 0));
  Listen(Area("c", 4));
  Listen(Area("far", 7));   // x 6 to 8: touches nothing
  solid("wall", -5.5f, 2);  // x -6.5 to -4.5
  Frames(3);
  EXPECT_EQ(j.Take(), (Lines{"floor>a enter", "a>floor enter", "floor>b enter", "b>floor enter", "floor>c enter",
                             "c>floor enter", "a>wall enter", "wall>a enter"}));
}

TEST_F(Physics2DTest, AMovedOrResizedBoxIsTestedWhereItIsNow) {
  auto* parent = Make("parent");
  auto* area = parent->CreateChild("area");
  auto* box = area->AddComponent<BoxCollider2D>();
  box->size = {2, 2};
  box->isTrigger = true;
  Listen(area);
  Body("guest", 3);
  Frames(3);
  EXPECT_TRUE(j.lines.empty());
  box->size = {8, 2};  // reaches x = 4
  Frames(3);
  EXPECT_EQ(j.Take(), (Lines{"area>guest enter"}));
  box->size = {2, 2};
  Frames(3);
  EXPECT_EQ(j.Take(), (Lines{"area>guest exit"}));
  parent->transform.localPosition = {3, 0, 0};  // the parent carries the box onto the guest
  Frames(3);
  EXPECT_EQ(j.Take(), (Lines{"area>guest enter"}));
  box->offset = {-3, 0};
  Frames(3);
  EXPECT_EQ(j.Take(), (Lines{"area>guest exit"}));
}

// Busy scenes that move, grow, shrink, come and go at every step, small enough to test
// each trigger against everything and large enough for the sweep: the events of every
// step are those that testing every pair where the shapes are now gives, exits then
// enters, in the order the colliders were enabled.
TEST_F(Physics2DTest, BusyScenesReportExactlyThePairsThatOverlap) {
  struct Case {
    int solids, triggers;
  };
  for (const Case& sc : {Case{6, 2}, Case{24, 3}, Case{60, 30}, Case{150, 8}}) {
    SCOPED_TRACE(std::to_string(sc.solids) + " solids, " + std::to_string(sc.triggers) + " triggers");
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(sc.solids);
    auto next = [&] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);  // [0, 1)
    };
    GameObject* group = Make("group");  // carries a few colliders, turned and scaled
    group->transform.localScale = {1.5f, 0.75f, 1};
    std::vector<GameObject*> objects;
    std::vector<Collider2D*> enabled;  // in the order they were enabled
    for (int i = 0; i < sc.solids + sc.triggers; ++i) {
      const std::string name = "o" + std::to_string(i);
      GameObject* o = i % 7 == 3 ? group->CreateChild(name) : Make(name);
      // Crowded alike whatever the count.
      const float across = 3 + 0.2f * static_cast<float>(sc.solids + sc.triggers);
      o->transform.localPosition = {(next() - 0.5f) * across, (next() - 0.5f) * across * 0.4f, 0};
      Listen(o);
      Collider2D* c = nullptr;
      switch (i % 3) {
        case 0: {
          auto* box = o->AddComponent<BoxCollider2D>();
          box->size = {0.5f + next() * 3, 0.5f + next() * 2};
          c = box;
          break;
        }
        case 1: {
          auto* circle = o->AddComponent<CircleCollider2D>();
          circle->radius = 0.2f + next();
          c = circle;
          break;
        }
        default: {
          auto* poly = o->AddComponent<PolygonCollider2D>();
          poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
          c = poly;
        }
      }
      c->isTrigger = i >= sc.solids;
      objects.push_back(o);
      enabled.push_back(c);
    }
    using Key = std::pair<Collider2D*, Collider2D*>;
    std::vector<Key> before;
    std::size_t seen = 0;
    j.Take();
    for (int step = 0; step < 40; ++step) {
      for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* o = objects[i];
        const float r = next();
        if (r < 0.4f) {
          o->transform.localPosition.x += next() - 0.5f;
          o->transform.localPosition.y += (next() - 0.5f) * 0.5f;
        } else if (r < 0.45f) {
          if (auto* box = o->GetComponent<BoxCollider2D>()) box->size = {box->size.y, box->size.x};
        } else if (r < 0.48f) {
          // Off, or on again as a newcomer: its pairs end without events.
          Collider2D* c = o->GetComponent<Collider2D>();
          const bool on = !c->enabled();
          c->SetEnabled(on);
          std::erase(enabled, c);
          if (on) enabled.push_back(c);
          std::erase_if(before, [c](const Key& k) { return k.first == c || k.second == c; });
        }
      }
      if (step % 10 == 5) group->transform.localRotationY = group->transform.localRotationY == 0 ? 180.f : 0.f;
      if (step % 10 == 8) group->transform.localPosition.x += 1.25f;

      std::vector<Key> now;
      for (std::size_t a = 0; a < enabled.size(); ++a)
        for (std::size_t b = a + 1; b < enabled.size(); ++b)
          if ((enabled[a]->isTrigger || enabled[b]->isTrigger) &&
              &enabled[a]->gameObject() != &enabled[b]->gameObject() && Physics2D::Overlaps(*enabled[a], *enabled[b]))
            now.push_back({enabled[a], enabled[b]});
      Lines want;
      auto events = [&](const std::vector<Key>& from, const std::vector<Key>& without, const std::string& what) {
        for (const Key& k : from)
          if (std::find(without.begin(), without.end(), k) == without.end()) {
            want.push_back(k.first->name() + ">" + k.second->name() + " " + what);
            want.push_back(k.second->name() + ">" + k.first->name() + " " + what);
          }
      };
      events(before, now, "exit");
      events(now, before, "enter");
      physics().OnFixedStep();
      ASSERT_EQ(j.Take(), want) << "step " << step;
      seen += want.size();
      EXPECT_EQ(physics().ContactCount(), now.size());
      before = now;
    }
    EXPECT_GT(seen, 20u) << "the scene should see comings and goings";
    for (GameObject* o : objects) Destroy(o);
    Destroy(group);
    Frames(1);
    j.Take();
  }
}

TEST_F(Physics2DTest, ReenabledColliderEntersAgain) {
  Listen(Area("area", 0));
  auto* guest = Body("guest", 0);
  Frames(3);
  EXPECT_EQ(j.Take(), (Lines{"area>guest enter"}));
  // Off and on between two fixed steps still counts as leaving and coming back.
  guest->SetActive(false);
  guest->SetActive(true);
  Frames(3);
  EXPECT_EQ(j.Take(), (Lines{"area>guest enter"})) << "no exit on disable, a fresh enter after";
}

TEST_F(Physics2DTest, DestroyingAnOverlappingColliderIsSafe) {
  Listen(Area("area", 0));
  auto* guest = Body("guest", 0);
  auto* other = Body("other", 0.1f);
  Frames(3);
  EXPECT_EQ(physics().ContactCount(), 2u);
  j.Take();

  Destroy(guest);
  Frames(3);
  EXPECT_TRUE(j.lines.empty()) << "destruction ends the pair without events";
  EXPECT_EQ(physics().ContactCount(), 1u);

  // Freed without any disable: a detached tree dropped on the floor.
  other->Detach().reset();
  Frames(3);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_EQ(physics().ContactCount(), 0u);
  EXPECT_EQ(physics().ColliderCount(), 1u);
}

TEST_F(Physics2DTest, ListenersMayDestroyOrDisableCollidersMidStep) {
  auto* area = Area("area", 0);
  auto* gate = Area("gate", 0.5f);
  auto* areaLog = Listen(area);
  Listen(gate);
  // The area destroys whatever enters it and switches the gate off on its first event.
  areaLog->onEnter = [&](Collider2D& other) {
    Destroy(&other.gameObject());
    gate->GetComponent<BoxCollider2D>()->SetEnabled(false);
  };
  Listen(Body("guest", 0.2f));
  Frames(3);
  // area/gate is the first pair: the gate is switched off within it, so its own side of
  // that pair and its pair with the guest are skipped; the guest (destroyed but still
  // enabled until the frame ends) gets its events.
  EXPECT_EQ(j.Take(), (Lines{"area>gate enter", "area>guest enter", "guest>area enter"}));
  Frames(3);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_EQ(physics().ColliderCount(), 1u);
}

TEST_F(Physics2DTest, ShapesFollowTheTransform) {
  auto* parent = Make("parent");
  parent->transform.localPosition = {10, 0, 0};
  parent->transform.localScale = {2, 2, 1};
  auto* child = parent->CreateChild("child");
  child->transform.localPosition = {1, 0, 0};  // world x = 12
  auto* box = child->AddComponent<BoxCollider2D>();
  box->size = {1, 1};
  box->offset = {0.5f, 0};  // world centre x = 13, half size 1

  EXPECT_TRUE(box->OverlapPoint({13.9f, 0.9f}));
  EXPECT_FALSE(box->OverlapPoint({11.9f, 0}));
  child->transform.localRotationY = 180;  // facing the other way mirrors the offset
  EXPECT_TRUE(box->OverlapPoint({11.1f, 0}));
  EXPECT_FALSE(box->OverlapPoint({13.5f, 0}));

  auto* poly = Make("poly")->AddComponent<PolygonCollider2D>();
  poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  poly->offset = {-1, -1};
  EXPECT_TRUE(poly->OverlapPoint({0.5f, -0.5f}));
  EXPECT_FALSE(poly->OverlapPoint({0.5f, 0.5f})) << "the notch of the L";

  auto* circle = Make("circle")->AddComponent<CircleCollider2D>();
  circle->gameObject().transform.localScale = {1, 3, 1};
  circle->radius = 1;
  EXPECT_TRUE(circle->OverlapPoint({0, 2.9f})) << "radius scales with the larger axis";
}

TEST_F(Physics2DTest, OverlapPointFindsEnabledCollidersUnderThePoint) {
  auto* area = Area("area", 0);
  auto* body = Body("body", 0.5f);
  auto* far = Body("far", 5);
  auto* off = Body("off", 0.5f);
  off->GetComponent<Collider2D>()->SetEnabled(false);
  const auto hits = physics().OverlapPoint({0.6f, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(&hits[0]->gameObject(), area);
  EXPECT_EQ(&hits[1]->gameObject(), body);
  EXPECT_TRUE(physics().OverlapPoint({1, 1}).size() == 1u) << "the area's corner";
  EXPECT_TRUE(physics().OverlapPoint({5, 0}).size() == 1u);
  (void)far;
}

}  // namespace
}  // namespace hotel::test
