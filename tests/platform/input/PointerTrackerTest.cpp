#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/input/PointerTracker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "support/World.h"

namespace hotel::test {
namespace {

using Source = PointerTracker::Source;

// Sees every event first and passes it on.
struct Recorder : PointerHandler {
  std::vector<std::string> events;
  int PointerPriority() const override { return -10; }
  // Coordinates are cut to whole numbers so that events compare as plain text such as "tap
  // 640,360".
  static std::string At(const char* kind, Vec2 p) {
    return std::string(kind) + " " + std::to_string(static_cast<int>(p.x)) + "," +
           std::to_string(static_cast<int>(p.y));
  }
  bool OnTap(Vec2 p) override {
    events.push_back(At("tap", p));
    return false;
  }
  bool OnPointerDown(Vec2 p) override {
    events.push_back(At("down", p));
    return false;
  }
  void OnPointerUp(Vec2 p) override { events.push_back(At("up", p)); }
};

// Takes the taps the UI leaves, as world selection does.
struct WorldSelection : PointerHandler {
  int taps = 0;
  int PointerPriority() const override { return 100; }
  // The comma expression counts the tap and then returns true, which claims it.
  bool OnTap(Vec2) override { return ++taps, true; }
};

class PointerTrackerTest : public WorldTest {
 protected:
  PointerTrackerTest() : input(*InputSystem::Of(engine)) {
    // The system is given the addresses of fixture members, so the destructor has to take both
    // handlers out again.
    input.AddHandler(&recorder);
    input.AddHandler(&world);
    // A window of 1280x1024: the picture has bars of 152 pixels above and below.
    tracker.SetLetterbox(Letterbox::Fit(1280, 1024));
  }
  ~PointerTrackerTest() override {
    input.RemoveHandler(&recorder);
    input.RemoveHandler(&world);
  }
  std::vector<std::string> Events() {
    // Events are delivered when a frame runs, so one must pass before the list is read. The
    // exchange also empties the list for the next case.
    Frames(1);
    return std::exchange(recorder.events, {});
  }
  GameObject* ButtonAt(Vec2 screenCenter, Vec2 size, int* clicks) {
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* o = canvas->CreateChild("Button");
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    // Anchors at zero measure from the bottom edge with y upwards, while screenCenter counts down
    // from the top, hence the flip.
    rt->anchoredPosition = {screenCenter.x, Canvas::kScreenHeight - screenCenter.y};
    rt->sizeDelta = size;
    o->AddComponent<Image>();
    o->AddComponent<Button>()->onClick.Add([clicks] { ++*clicks; });
    return o;
  }

  InputSystem& input;
  Recorder recorder;
  WorldSelection world;
  PointerTracker tracker;
};

TEST_F(PointerTrackerTest, APressAndItsReleaseBecomeEventsInReferencePixels) {
  struct Case {
    const char* name;
    Vec2 press, release;
    std::vector<std::string> events;
  };
  // The picture starts 152 pixels down, so a press at y 512 reads 360. A press on a bar gives
  // nothing at all, but a release over one still ends its press, clamped from y -142 to 0. That
  // case gives no tap although its clamped points are only 8 apart, less than the accepted slip of
  // about 9.
  const Case cases[] = {
      {"tap", {640, 512}, {640, 512}, {"down 640,360", "tap 640,360", "up 640,360"}},
      {"small slip is still a tap", {100, 200}, {108, 204}, {"down 100,48", "tap 100,48", "up 108,52"}},
      {"drag", {100, 200}, {300, 200}, {"down 100,48", "up 300,48"}},
      {"released over a bar", {640, 160}, {640, 10}, {"down 640,8", "up 640,0"}},
      {"pressed on a bar", {640, 100}, {640, 100}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tracker.Press(Source::Mouse, 0, c.press, input);
    tracker.Release(Source::Mouse, 0, c.release, input);
    EXPECT_EQ(Events(), c.events);
    EXPECT_FALSE(tracker.pressed());
  }
}

TEST_F(PointerTrackerTest, OnePointerAtATime) {
  EXPECT_TRUE(tracker.Press(Source::Finger, 7, {640, 512}, input));
  EXPECT_FALSE(tracker.Press(Source::Finger, 8, {100, 512}, input));  // a second finger
  EXPECT_FALSE(tracker.Press(Source::Mouse, 0, {100, 512}, input));
  tracker.Release(Source::Finger, 8, {100, 512}, input);  // not the finger that pressed
  tracker.Release(Source::Mouse, 0, {100, 512}, input);
  EXPECT_EQ(Events(), (std::vector<std::string>{"down 640,360"}));
  tracker.Release(Source::Finger, 7, {640, 512}, input);
  EXPECT_EQ(Events(), (std::vector<std::string>{"tap 640,360", "up 640,360"}));
  tracker.Release(Source::Finger, 7, {640, 512}, input);  // nothing left to release
  EXPECT_EQ(Events(), (std::vector<std::string>{}));
}

TEST_F(PointerTrackerTest, ACancelledPressEndsWithoutATap) {
  tracker.Press(Source::Mouse, 0, {640, 512}, input);
  // The cancel itself sends the up, at the point of the press, so the release after it finds no
  // press to end.
  tracker.Cancel(input);
  tracker.Release(Source::Mouse, 0, {640, 512}, input);
  EXPECT_EQ(Events(), (std::vector<std::string>{"down 640,360", "up 640,360"}));
  EXPECT_EQ(world.taps, 0);
}

TEST_F(PointerTrackerTest, OneTapOnAButtonIsOneClickAndNoWorldTap) {
  int clicks = 0;
  ButtonAt({640, 360}, {200, 100}, &clicks);
  Frames(1);
  struct Case {
    const char* name;
    Vec2 press, release;  // output pixels
    int clicks, worldTaps;
  };
  // The button covers x 540 to 740 and y 310 to 410 in reference pixels. The second case moves 120
  // pixels, too far for a tap, yet still clicks because both ends lie on the button. The last
  // leaves it and counts for neither side.
  const Case cases[] = {
      {"tap on the button", {640, 512}, {640, 512}, 1, 0},
      {"drag ending on the button", {580, 512}, {700, 512}, 1, 0},
      {"tap beside the button", {100, 512}, {100, 512}, 0, 1},
      {"drag off the button", {640, 512}, {640, 900}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The button and the world handler live through all the cases, so their counters start afresh
    // in each.
    clicks = 0;
    world.taps = 0;
    tracker.Press(Source::Mouse, 0, c.press, input);
    // A frame between press and release delivers the down on its own, whereas the event table
    // above sends both within one frame.
    Frames(1);
    tracker.Release(Source::Mouse, 0, c.release, input);
    Frames(1);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(world.taps, c.worldTaps);
  }
}

}  // namespace
}  // namespace hotel::test
