/*
 * Drives object selection from a tap to the handlers that hear it. A test places selectable
 * objects in front of a camera, and taps are queued as screen points and delivered by running a
 * frame. Selection then picks one object, whose handlers write to the shared journal that the test
 * drains and compares. The later tests cover UI handlers that take the tap first, and selecting an
 * object directly without one.
 */
#include "platform/selection/SelectionInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/selection/ISelectHandler.h"
#include "platform/selection/Selectable.h"
#include "support/World.h"

namespace hotel::test {
namespace {

using Lines = std::vector<std::string>;

class SelectLog : public Component, public ISelectHandler {
 public:
  Journal* journal = nullptr;
  // Written instead of the object's name when set, to tell apart several logs on one object.
  std::string label;
  bool destroySelf = false;
  void OnSelect() override {
    journal->Add(label.empty() ? name() : label);
    // Logged before this call, so the entry is there even when the object asks for its own
    // destruction.
    if (destroySelf) Destroy(&gameObject());
  }
};

// Stands for a UI canvas: takes every tap (or none) before the world sees it.
class FakeUi : public PointerHandler {
 public:
  bool take = true;
  int taps = 0;
  int PointerPriority() const override { return 0; }
  bool OnTap(Vec2) override {
    ++taps;
    return take;
  }
};

class SelectionTest : public WorldTest {
 protected:
  // The camera sits at z = -10, so an object with a smaller z is nearer to it.
  SelectionTest() {
    camera = Make("Camera")->AddComponent<Camera>();
    camera->gameObject().transform.localPosition = {0, 0, -10};
  }
  // The radius is the pick distance around the object's position; ColliderShapeReplacesTheRadius
  // shows when it no longer applies.
  GameObject* Item(const std::string& name, Vec3 at, float radius = 1) {
    auto* o = Make(name);
    o->transform.localPosition = at;
    o->AddComponent<Selectable>()->radius = radius;
    auto* log = o->AddComponent<SelectLog>();
    log->journal = &j;
    return o;
  }
  // A finger on the screen where the world point is, through the input phase.
  void TapAt(Vec2 world) {
    InputSystem::Of(engine)->QueueTap(camera->WorldToScreen(Vec3(world)));
    // The queued tap is handled during this frame, so the journal can be read as soon as TapAt
    // returns.
    Frames(1);
  }
  SelectionInput& selection() { return *SelectionInput::Of(engine); }
  Camera* camera;
};

// Both radii are 1, so the circles overlap between x = -0.4 and 1. A tap at 0.1 is 0.1 from left
// and 0.5 from right, so left wins; at 1.5 only right, 0.9 away, is in reach.
TEST_F(SelectionTest, PicksTheNearestOfOverlappingObjects) {
  Item("left", {0, 0, 0});
  Item("right", {0.6f, 0, 0});
  struct Case {
    Vec2 tap;
    Lines picked;
  };
  const std::vector<Case> cases = {
      {{0.1f, 0}, {"left"}},  {{0.5f, 0}, {"right"}}, {{-0.9f, 0}, {"left"}},  // only inside the left one
      {{1.5f, 0}, {"right"}}, {{3, 0}, {}},                                    // empty floor
  };
  for (const auto& c : cases) {
    TapAt(c.tap);
    EXPECT_EQ(j.Take(), c.picked) << "tap at " << c.tap.x;
  }
}

// All three share the same x and y, so the tap is equally far from each and depth decides: front
// is 9 from the camera, middle 10 and back 12. Front is created second, so neither first nor last
// in creation order would pass.
TEST_F(SelectionTest, EqualDistanceGoesToTheObjectNearerTheCamera) {
  Item("back", {0, 0, 2});
  Item("front", {0, 0, -1});
  Item("middle", {0, 0, 0});
  TapAt({0.2f, 0.2f});
  EXPECT_EQ(j.Take(), (Lines{"front"}));
}

// The tap is dead on near and 0.8 from line, still within line's radius, so only priority can make
// line win.
TEST_F(SelectionTest, HigherPriorityWinsOverDistance) {
  Item("near", {0, 0, 0});
  Item("line", {0.8f, 0, 0})->GetComponent<Selectable>()->priority = 1;
  TapAt({0, 0});
  EXPECT_EQ(j.Take(), (Lines{"line"}));
}

// The three excluded objects all lie closer to the tap than far, at 0, 0.1 and 0.2 against 0.9, so
// failing to skip one would change the result.
TEST_F(SelectionTest, SkipsInactiveDisabledAndNonSelectableObjects) {
  Item("far", {0.9f, 0, 0});
  auto* hidden = Item("hidden", {0, 0, 0});
  auto* locked = Item("locked", {0.1f, 0, 0});
  auto* off = Item("off", {0.2f, 0, 0});
  hidden->SetActive(false);
  locked->GetComponent<Selectable>()->selectable = false;
  off->GetComponent<Selectable>()->SetEnabled(false);
  TapAt({0, 0});
  EXPECT_EQ(j.Take(), (Lines{"far"}));
  // Unlocking takes effect on the next tap, with no need to register the object again.
  locked->GetComponent<Selectable>()->selectable = true;
  TapAt({0, 0});
  EXPECT_EQ(j.Take(), (Lines{"locked"}));
}

TEST_F(SelectionTest, ColliderShapeReplacesTheRadius) {
  auto* room = Item("room", {0, 0, 0}, 0.1f);
  auto* box = room->AddComponent<BoxCollider2D>();
  box->size = {4, 2};
  TapAt({1.9f, 0.9f});
  EXPECT_EQ(j.Take(), (Lines{"room"}));
  TapAt({0, 1.5f});
  EXPECT_TRUE(j.Take().empty()) << "outside the box, though near the position";
  // The tap at the centre is within the 0.1 radius, yet misses: a disabled collider does not bring
  // the radius back.
  box->SetEnabled(false);
  TapAt({0, 0});
  EXPECT_TRUE(j.Take().empty()) << "a disabled collider cannot be hit";
}

TEST_F(SelectionTest, UiHandlerThatTakesTheTapKeepsItFromTheWorld) {
  Item("machine", {0, 0, 0});
  FakeUi ui;
  InputSystem::Of(engine)->AddHandler(&ui);
  TapAt({0, 0});
  EXPECT_EQ(ui.taps, 1);
  EXPECT_TRUE(j.Take().empty());
  ui.take = false;  // a tap beside every button
  TapAt({0, 0});
  EXPECT_EQ(ui.taps, 2);
  EXPECT_EQ(j.Take(), (Lines{"machine"}));
  // The handler is a local of this test, so it is unregistered before it goes out of scope.
  InputSystem::Of(engine)->RemoveHandler(&ui);
}

TEST_F(SelectionTest, TapWithoutCameraIsNotTaken) {
  Item("machine", {0, 0, 0});
  camera->SetEnabled(false);
  // Calls DeliverTap directly because its return value, whether anyone took the tap, is what
  // matters here.
  EXPECT_FALSE(InputSystem::Of(engine)->DeliverTap({640, 360}));
  EXPECT_TRUE(j.Take().empty());
}

// Handlers on the object run in the order they were added, then the listeners. A listener is tied
// to an owner object: its callback stops once that owner is destroyed or its listeners are
// removed.
TEST_F(SelectionTest, EventReachesEnabledHandlersAndLiveListeners) {
  auto* machine = Item("machine", {0, 0, 0});
  auto* second = machine->AddComponent<SelectLog>();
  second->journal = &j;
  second->label = "second";
  auto* disabled = machine->AddComponent<SelectLog>();
  disabled->journal = &j;
  disabled->label = "disabled";
  disabled->SetEnabled(false);

  auto* factory = Make("factory");
  auto* gone = Make("gone");
  auto* selectable = machine->GetComponent<Selectable>();
  selectable->AddListener(factory, [&] { j.Add("factory"); });
  selectable->AddListener(gone, [&] { j.Add("gone"); });
  Destroy(gone);
  // Destruction completes at the end of a frame, so one must pass before the tap for the owner to
  // be really gone.
  Frames(1);
  TapAt({0, 0});
  EXPECT_EQ(j.Take(), (Lines{"machine", "second", "factory"}));
  selectable->RemoveListeners(factory);
  TapAt({0, 0});
  EXPECT_EQ(j.Take(), (Lines{"machine", "second"}));
}

TEST_F(SelectionTest, HandlerMayDestroyItsOwnObject) {
  auto* guest = Item("guest", {0, 0, 0});
  guest->GetComponent<SelectLog>()->destroySelf = true;
  auto* after = guest->AddComponent<SelectLog>();
  after->journal = &j;
  after->label = "after";
  TapAt({0, 0});
  EXPECT_EQ(j.Take(), (Lines{"guest", "after"})) << "destruction waits for the frame's end";
  TapAt({0, 0});
  EXPECT_TRUE(j.Take().empty());
}

// The call reports whether something was selected. An object that is locked, inactive, without a
// Selectable or null gives false and fires no event.
TEST_F(SelectionTest, SelectObjectActsLikeATapOnIt) {
  auto* machine = Item("machine", {0, 0, 0});
  auto* room = Make("room");
  auto* door = room->CreateChild("door");
  door->AddComponent<Selectable>();
  door->AddComponent<SelectLog>()->journal = &j;

  EXPECT_TRUE(selection().SelectObject(machine));
  EXPECT_TRUE(selection().SelectObject(room)) << "a selectable below the object";
  EXPECT_EQ(j.Take(), (Lines{"machine", "door"}));

  machine->GetComponent<Selectable>()->selectable = false;
  EXPECT_FALSE(selection().SelectObject(machine));
  machine->GetComponent<Selectable>()->selectable = true;
  machine->SetActive(false);
  EXPECT_FALSE(selection().SelectObject(machine));
  EXPECT_FALSE(selection().SelectObject(Make("plain")));
  EXPECT_FALSE(selection().SelectObject(nullptr));
  EXPECT_TRUE(j.Take().empty());
}

}  // namespace
}  // namespace hotel::test
