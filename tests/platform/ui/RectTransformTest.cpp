/*
 * Checks where RectTransform places UI elements, both in canvas units with y up and in screen
 * pixels with y down. Each test builds a small hierarchy, sets anchors, pivot, position and size,
 * and compares the resulting rectangles with values worked out by hand. The expected numbers rest
 * on a 1280 x 720 screen.
 */
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTestSupport.h"

namespace hotel::test {
namespace {

// The small tolerance absorbs float rounding from the anchor and scale arithmetic.
void ExpectRect(const Rect& r, const Rect& expected) {
  EXPECT_NEAR(r.x, expected.x, 1e-3f);
  EXPECT_NEAR(r.y, expected.y, 1e-3f);
  EXPECT_NEAR(r.width, expected.width, 1e-3f);
  EXPECT_NEAR(r.height, expected.height, 1e-3f);
}

class Layout : public UiFixture {};

// An element's size is the span between its anchors plus sizeDelta, so stretching with -40 gives
// 1280 - 40 = 1240. For top left, the pivot lands at (10, 700) and the rectangle hangs 50 below
// it, from y = 650. The screen y is 720 minus the top edge, here 720 - 700 = 20.
TEST_F(Layout, AnchorsPinToCornersOrStretchWithTheParent) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect canvasRect;  // y up
    Rect screenRect;  // y down
  };
  const Case cases[] = {
      {"centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {540, 310, 200, 100},
       {540, 310, 200, 100}},
      {"top left", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 650, 100, 50}, {10, 20, 100, 50}},
      {"bottom right", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {1170, 10, 100, 50}, {1170, 660, 100, 50}},
      {"stretch with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -20},
       {20, 10, 1240, 700},
       {20, 10, 1240, 700}},
      {"bar across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 640, 1280, 80}, {0, 0, 1280, 80}},
      {"offset from centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {205, -279},
       {100, 40},
       {795, 61, 100, 40},
       {795, 619, 100, 40}},
  };
  GameObject* canvas = MakeCanvas("Canvas");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = canvas->CreateChild(c.name);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.size;
    ExpectRect(rt->CanvasRect(), c.canvasRect);
    ExpectRect(rt->ScreenRect(), c.screenRect);
  }
}

// Anchors and pivot left unset act as the centre, so the panel is centred at (740, 360) and starts
// at (540, 260). The icon is pinned 10 in from that bottom-left corner, giving (550, 270).
TEST_F(Layout, ChildrenLayOutInTheirParentAndFollowItsScale) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* panel = canvas->CreateChild("Panel");
  auto* prt = panel->AddComponent<RectTransform>();
  prt->anchoredPosition = {100, 0};
  prt->sizeDelta = {400, 200};
  GameObject* icon = panel->CreateChild("Icon");
  auto* irt = icon->AddComponent<RectTransform>();
  irt->anchorMin = irt->anchorMax = {0, 0};
  irt->pivot = {0, 0};
  irt->anchoredPosition = {10, 10};
  irt->sizeDelta = {50, 50};
  GameObject* plain = icon->CreateChild("Plain");  // no RectTransform: fills its parent

  ExpectRect(prt->CanvasRect(), {540, 260, 400, 200});
  ExpectRect(irt->CanvasRect(), {550, 270, 50, 50});
  ExpectRect(RectTransform::FrameOf(*plain).CanvasRect(), {550, 270, 50, 50});

  // Shrinking the panel about its pivot (its centre, 740, 360) pulls the icon in.
  panel->transform.localScale = {0.5f, 0.5f, 1};
  ExpectRect(prt->CanvasRect(), {640, 310, 200, 100});
  // The icon's offset and size are both halved from the panel's new corner: 640 + 10 * 0.5 = 645,
  // and 50 becomes 25.
  ExpectRect(irt->CanvasRect(), {645, 315, 25, 25});
  EXPECT_EQ(irt->RectSize(), Vec2(50, 50)) << "its own size is before scale";
  const Vec2 pivot = irt->ScreenPosition();
  EXPECT_NEAR(pivot.x, 645, 1e-3f);
  EXPECT_NEAR(pivot.y, 720 - 315, 1e-3f) << "the pivot at the bottom-left corner, on the y-down screen";
}

// The canvas is 1920 wide on a 1280 screen, a factor of 2/3, so 300 x 150 units become 200 x 100
// pixels and the left edge moves from 1620 to 1080.
TEST_F(Layout, ACanvasOfAnotherResolutionIsScaledToFitTheScreen) {
  GameObject* o = MakeCanvas("Wide");
  auto* canvas = o->GetComponent<Canvas>();
  canvas->referenceResolution = {1920, 1080};
  GameObject* e = o->CreateChild("Corner");
  auto* rt = e->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {1, 1};
  rt->pivot = {1, 1};
  rt->sizeDelta = {300, 150};
  ExpectRect(rt->CanvasRect(), {1620, 930, 300, 150});
  ExpectRect(rt->ScreenRect(), {1080, 0, 200, 100});
  // The way back must undo both the scale and the y flip: the top of the screen, y = 0, is canvas
  // y = 1080.
  const Vec2 back = canvas->ScreenToCanvas({1080, 0});
  EXPECT_NEAR(back.x, 1620, 1e-2f);
  EXPECT_NEAR(back.y, 1080, 1e-2f);
  // A nonsense resolution falls back to the reference one instead of dividing by zero.
  canvas->referenceResolution = {0, -5};
  // With the fallback of 1280 x 720, the top-right element starts at 1280 - 300 = 980 and 720 -
  // 150 = 570.
  ExpectRect(rt->CanvasRect(), {980, 570, 300, 150});
}

// Without a canvas the screen itself is the parent frame. The element is centred, so its y is 310
// whichever way the axis points.
TEST_F(Layout, AnElementOutsideAnyCanvasIsLaidOutOnTheScreen) {
  GameObject* loose = Make("Loose");
  auto* rt = loose->AddComponent<RectTransform>();
  rt->sizeDelta = {100, 100};
  ExpectRect(rt->CanvasRect(), {590, 310, 100, 100});
  ExpectRect(rt->ScreenRect(), {590, 310, 100, 100});
}

}  // namespace
}  // namespace hotel::test
