/*
 * Checks the drawing arithmetic, which needs no window: fitting the 1280x720 reference into a
 * window, telling taps from drags, draw order, meshes for fills and shapes, sprite names, colours
 * and image shrinking. Y grows downwards throughout, so up is negative. Shapes are mostly judged
 * by the area of their mesh, compared with the exact formula within a small tolerance. Zero,
 * negative and NaN input must give an empty or bounded result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "platform/RenderMath.h"

namespace hotel {
namespace {

// NaN makes every ordered comparison false, so it slips past checks written as "less than zero";
// many cases here feed it in for that reason.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPi = std::numbers::pi_v<float>;

TEST(Letterbox, FitsTheReferenceUniformlyWithBarsOnTheSpareSides) {
  struct Case {
    float w, h;
    float scale, offsetX, offsetY;
  };
  // The scale is the smaller of w / 1280 and h / 720, and each offset is half of what is left
  // over. For 640x720: min(0.5, 1) = 0.5, the picture is 360 high, so (720 - 360) / 2 = 180 above
  // and below.
  const Case cases[] = {
      {1280, 720, 1, 0, 0},      // exact
      {1920, 1080, 1.5f, 0, 0},  // same aspect, larger
      {1280, 1024, 1, 0, 152},   // taller: bars above and below
      {2560, 720, 1, 640, 0},    // wider: bars left and right
      {640, 720, 0.5f, 0, 180},  // narrow and tall
      {1000, 1000, 1000.f / 1280, 0, (1000 - 720 * (1000.f / 1280)) / 2},
  };
  for (const Case& c : cases) {
    const Letterbox box = Letterbox::Fit(c.w, c.h);
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);
    EXPECT_FLOAT_EQ(box.width, 1280 * c.scale);
    EXPECT_FLOAT_EQ(box.height, 720 * c.scale);
  }
}

TEST(Letterbox, MapsPointsBothWaysAndKnowsTheBars) {
  const Letterbox box = Letterbox::Fit(1280, 1024);  // bars of 152 px above and below
  const Vec2 points[] = {{0, 0}, {1280, 720}, {640, 360}, {17.5f, 700}};
  for (Vec2 p : points) {
    const Vec2 back = box.ToReference(box.ToWindow(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  // The window point on the lower edge of the top bar is the top of the reference: (152 - 152) / 1
  // = 0.
  EXPECT_EQ(box.ToReference({640, 152}), Vec2(640, 0));
  // The edges belong to the picture: it spans 152 to 152 + 720 = 872, both included.
  EXPECT_TRUE(box.Covers({0, 152}));
  EXPECT_TRUE(box.Covers({1280, 872}));
  EXPECT_FALSE(box.Covers({640, 100}));
  EXPECT_FALSE(box.Covers({640, 900}));
}

TEST(Letterbox, DegenerateWindowsMapNothing) {
  const float sizes[][2] = {{0, 720}, {1280, 0}, {-5, 100}, {kNaN, 720}};
  for (auto& s : sizes) {
    // A scale of 0 marks a window that can't show anything. ToReference must then answer the
    // origin instead of dividing by it.
    const Letterbox box = Letterbox::Fit(s[0], s[1]);
    EXPECT_EQ(box.scale, 0.f);
    EXPECT_FALSE(box.Covers({0, 0}));
    EXPECT_EQ(box.ToReference({10, 10}), Vec2(0, 0));
  }
}

TEST(TapDetector, AReleaseNearItsPressIsATap) {
  struct Case {
    Vec2 release;
    bool tap;
  };
  const Vec2 press{100, 100};
  // The limit is a distance of 12, itself included, measured as a circle: (109, 109) is 9 off on
  // both axes but 12.7 away, so it is no tap.
  const Case cases[] = {
      {{100, 100}, true},     {{111.9f, 100}, true}, {{112, 100}, true},  {{100, 88}, true},
      {{112.5f, 100}, false}, {{109, 109}, false},   {{400, 300}, false},
  };
  for (const Case& c : cases) {
    TapDetector d;
    d.Press(press);
    EXPECT_TRUE(d.pressed());
    EXPECT_EQ(d.Release(c.release), c.tap) << c.release.x << "," << c.release.y;
    // A release ends the press whether or not it counted as a tap.
    EXPECT_FALSE(d.pressed());
  }
}

TEST(TapDetector, NoTapWithoutAPressOrAfterCancel) {
  TapDetector d;
  EXPECT_FALSE(d.Release({0, 0}));
  d.Press({5, 5});
  EXPECT_TRUE(d.Release({5, 5}));
  EXPECT_FALSE(d.Release({5, 5}));  // the same release twice is one tap
  d.Press({5, 5});
  // Cancel forgets the press, so the release that follows has nothing to match.
  d.Cancel();
  EXPECT_FALSE(d.Release({5, 5}));
}

TEST(DrawOrder, FarthestFirstThenHigherThenTreeOrder) {
  // z, y; found in this order.
  const std::vector<DrawKey> keys = {
      DrawKey::Make(0, 0, 0),     // 0: near, low
      DrawKey::Make(5, -3, 1),    // 1: far
      DrawKey::Make(0, 2, 2),     // 2: near, higher than 0
      DrawKey::Make(0, 0, 3),     // 3: ties with 0, found later
      DrawKey::Make(-2, 9, 4),    // 4: nearest of all
      DrawKey::Make(kNaN, 1, 5),  // 5: bad depth sorts as 0
  };
  // The result lists positions in keys. The three middle places show the tie at depth 0: y = 2,
  // then y = 1 of the bad key, then the two with y = 0 by their index.
  EXPECT_EQ(DrawOrder(keys), (std::vector<std::size_t>{1, 2, 5, 0, 3, 4}));
}

TEST(DrawOrder, IsAStrictOrderEvenWithBadValues) {
  // A raw NaN compares false both ways and would break the strict order that sorting relies on.
  // The two keys must still come out in one definite order.
  const DrawKey a = DrawKey::Make(kNaN, kNaN, 0), b = DrawKey::Make(0, 0, 1);
  EXPECT_TRUE(DrawsBefore(a, b));
  EXPECT_FALSE(DrawsBefore(b, a));
  EXPECT_FALSE(DrawsBefore(a, a));
}

TEST(RadialFill, SweepsFromTwelveOClockByTheAmount) {
  const Vec2 c{100, 100}, r{10, 10};
  struct Case {
    float amount;
    bool clockwise;
    float areaShare;  // of the full disc
    Vec2 end;         // direction of the last edge from the centre
  };
  // The end lies at amount * 2 pi from the top: clockwise (sin, -cos), otherwise with x mirrored.
  // For 0.25 that is (1, 0).
  const Case cases[] = {
      {0.25f, true, 0.25f, {1, 0}},    // three o'clock on a y-down screen
      {0.25f, false, 0.25f, {-1, 0}},  // nine o'clock
      {0.5f, true, 0.5f, {0, 1}},      // six o'clock
      {0.75f, true, 0.75f, {-1, 0}},  {0.01f, true, 0.01f, {std::sin(0.02f * kPi), -std::cos(0.02f * kPi)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.amount << (k.clockwise ? " cw" : " ccw"));
    const Mesh m = RadialFillMesh(c, r, k.amount, k.clockwise, 96);
    ASSERT_FALSE(m.empty());
    EXPECT_NEAR(m.Area() / (kPi * 100), k.areaShare, 0.01);
    // positions[1] and the last position are the two ends of the rim; the entry before them is not
    // a rim point. The sweep starts at (0, -10), straight up.
    const Vec2 first = m.positions[1] - c, last = m.positions.back() - c;
    EXPECT_NEAR(first.x, 0, 1e-4);
    EXPECT_NEAR(first.y, -10, 1e-4);
    // Divided by the radius of 10 to compare a direction with k.end.
    EXPECT_NEAR(last.x / 10, k.end.x, 1e-4);
    EXPECT_NEAR(last.y / 10, k.end.y, 1e-4);
  }
}

TEST(RadialFill, NothingAtZeroTheWholeEllipseAtOne) {
  for (float amount : {0.f, -0.5f, kNaN}) EXPECT_TRUE(RadialFillMesh({0, 0}, {4, 2}, amount, true, 64).empty());
  // Amounts above 1 count as full. The ellipse has area pi * 4 * 2 = 8 pi.
  for (float amount : {1.f, 3.f}) {
    const Mesh m = RadialFillMesh({0, 0}, {4, 2}, amount, true, 256);
    EXPECT_NEAR(m.Area(), kPi * 8, 0.01);
  }
}

TEST(RadialFill, EveryTriangleIndexIsInRange) {
  // Very small and nearly full sweeps with few segments are where rounding the segment count could
  // point past the last vertex.
  for (float amount : {0.001f, 0.3f, 0.999f, 1.f}) {
    const Mesh m = RadialFillMesh({0, 0}, {1, 1}, amount, false, 12);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (int i : m.indices) {
      EXPECT_GE(i, 0);
      EXPECT_LT(i, static_cast<int>(m.positions.size()));
    }
  }
}

TEST(RadialFill, OnARectangleTheSweepIsCutAtItsEdges) {
  const Vec2 c{50, 50};
  struct Case {
    Vec2 half;
    float amount;
    bool clockwise;
    float areaShare;  // of the whole rectangle
    Vec2 end;         // the last point
  };
  // The sweep follows the angle and is cut at the sides: 0.125 is 45 degrees, which on a square
  // ends in the corner (60, 40). A full amount ends on the corner (40, 60), not back at the top.
  const Case cases[] = {
      {{10, 10}, 0.125f, true, 0.125f, {60, 40}},  // up to the top-right corner
      {{10, 10}, 0.25f, true, 0.25f, {60, 50}},    // three o'clock
      {{20, 10}, 0.25f, true, 0.25f, {70, 50}},    // wide: still a quarter by symmetry
      {{20, 10}, 0.5f, true, 0.5f, {50, 60}},     {{10, 10}, 0.25f, false, 0.25f, {40, 50}},  // nine o'clock
      {{10, 10}, 0.875f, true, 0.875f, {40, 40}},  // round to the top-left corner
      {{10, 10}, 1, true, 1, {40, 60}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.half.x << "x" << k.half.y << " " << k.amount);
    const Mesh m = RadialFillRectMesh(c, k.half, k.amount, k.clockwise);
    // half holds half sides, so the whole rectangle is 4 * half.x * half.y.
    EXPECT_NEAR(m.Area() / (4 * k.half.x * k.half.y), k.areaShare, 1e-4);
    EXPECT_NEAR(m.positions.back().x, k.end.x, 1e-3);
    EXPECT_NEAR(m.positions.back().y, k.end.y, 1e-3);
    for (Vec2 p : m.positions) {
      EXPECT_LE(std::abs(p.x - c.x), k.half.x + 1e-3);
      EXPECT_LE(std::abs(p.y - c.y), k.half.y + 1e-3);
    }
  }
  EXPECT_TRUE(RadialFillRectMesh(c, {10, 10}, 0, true).empty());
  EXPECT_TRUE(RadialFillRectMesh(c, {10, 10}, kNaN, true).empty());
}

TEST(UiSprite, NamesOfShapesAndGlyphs) {
  using Kind = UiSprite::Kind;
  // An emoji works with or without its prefix; a prefix with nothing behind it, or a plain word
  // that is no shape, is Unknown.
  const std::pair<const char*, Kind> cases[] = {
      {"", Kind::Rect},         {"rect", Kind::Rect},       {"roundrect", Kind::RoundRect},
      {"circle", Kind::Circle}, {"ellipse", Kind::Ellipse}, {"emoji:🍩", Kind::Emoji},
      {"🍩", Kind::Emoji},       {"emoji:", Kind::Unknown},  {"coin_icon", Kind::Unknown},
  };
  for (auto [name, kind] : cases) EXPECT_EQ(ParseUiSprite(name).kind, kind) << name;
  EXPECT_EQ(ParseUiSprite("emoji:🍩").emoji, "🍩");
  EXPECT_EQ(ParseUiSprite("☕").emoji, "☕");
}

TEST(ButtonTint, PressedIsDarkerAndUnusableIsFaded) {
  // The arguments are pressed, then usable. Pressing lowers the colour and leaves alpha at 1,
  // while an unusable button loses alpha.
  const auto normal = ButtonTint(false, true), pressed = ButtonTint(true, true), off = ButtonTint(false, false);
  EXPECT_EQ(normal, (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_LT(pressed[0], 1);
  EXPECT_EQ(pressed[3], 1);
  EXPECT_LT(off[3], 1);
  EXPECT_EQ(ButtonTint(true, false), off);  // a press on an unusable button shows nothing new
}

TEST(Shapes, RoundedRectanglesLoseOnlyTheirCorners) {
  struct Case {
    Vec2 size;
    float radius;
    float area;
  };
  // Each rounded corner takes (1 - pi / 4) * r * r away, four of them (4 - pi) * r * r: for radius
  // 5 that is 800 - 21.5 = 778.5. Radius 50 on a 20x20 square is cut to 10, which leaves 100 pi.
  const Case cases[] = {
      {{40, 20}, 0, 800},        {{40, 20}, 5, 800 - (4 - kPi) * 25},
      {{20, 20}, 50, kPi * 100},  // radius clamped to half the side: a disc
      {{-40, 20}, 0, 800},        // negative size is its magnitude
      {{40, 20}, kNaN, 800},
  };
  for (const Case& k : cases) {
    const auto contour = RoundRectContour({0, 0}, k.size, k.radius, 48);
    // Four corners of 48 segments have 49 points each. The count holds for radius 0 and NaN too,
    // so contours made with the same segment count can be paired point by point.
    EXPECT_EQ(contour.size(), 4u * 49u);
    for (Vec2 p : contour) {
      EXPECT_LE(std::abs(p.x), std::abs(k.size.x) / 2 + 1e-3);
      EXPECT_LE(std::abs(p.y), std::abs(k.size.y) / 2 + 1e-3);
    }
    EXPECT_NEAR(FanMesh({0, 0}, contour).Area(), k.area, k.area * 0.002);
  }
}

TEST(Shapes, OutlineRingCoversTheBandBetweenTwoContours) {
  const auto outer = EllipseContour({0, 0}, {10, 10}, 256);
  const auto inner = EllipseContour({0, 0}, {8, 8}, 256);
  EXPECT_NEAR(RingMesh(outer, inner).Area(), kPi * (100 - 64), 0.2);
  // A ring joins the two contours point by point, so differing counts give no mesh.
  EXPECT_TRUE(RingMesh(outer, EllipseContour({0, 0}, {8, 8}, 128)).empty());
  // Two points enclose no area, so there is no fan either.
  EXPECT_TRUE(FanMesh({0, 0}, {{0, 0}, {1, 1}}).empty());
}

TEST(Shapes, SegmentCountGrowsWithSizeWithinBounds) {
  // Stays between 12 and 128 segments; NaN falls to the lower bound instead of reaching the
  // conversion to int.
  EXPECT_EQ(SegmentsForRadius(0), 12);
  EXPECT_EQ(SegmentsForRadius(kNaN), 12);
  EXPECT_EQ(SegmentsForRadius(1e9f), 128);
  EXPECT_LT(SegmentsForRadius(20), SegmentsForRadius(200));
}

TEST(Colour, FloatsBecomeClampedBytes) {
  struct Case {
    std::array<float, 4> in;
    float alphaScale;
    Rgba8 out;
  };
  // Values are clamped to 0..1, multiplied by 255 and rounded: 0.5 gives 127.5 and so 128. Alpha
  // is scaled before rounding: 0.5 * 0.5 * 255 = 63.75 gives 64. NaN becomes 0.
  const Case cases[] = {
      {{1, 0, 0.5f, 1}, 1, {255, 0, 128, 255}}, {{2, -1, kNaN, 1}, 1, {255, 0, 0, 255}},
      {{0, 0, 0, 1}, 0.5f, {0, 0, 0, 128}},     {{0, 0, 0, 0.5f}, 0.5f, {0, 0, 0, 64}},
      {{0, 0, 0, 1}, kNaN, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ToRgba8(c.in, c.alphaScale), c.out);
}

TEST(FitInside, KeepsTheAspect) {
  // The smaller ratio decides: min(68 / 136, 68 / 128) = 0.5, giving 68 by 64. Small sizes are
  // enlarged as well: 10x20 grows by 5 to 50x100.
  EXPECT_EQ(FitInside({136, 128}, {68, 68}), Vec2(68, 64));
  EXPECT_EQ(FitInside({10, 20}, {100, 100}), Vec2(50, 100));
  EXPECT_EQ(FitInside({0, 20}, {100, 100}), Vec2(0, 0));
  EXPECT_EQ(FitInside({10, 20}, {-1, 100}), Vec2(0, 0));
}

TEST(ShrinkRgba, AveragesAreasWithoutDarkeningEdges) {
  // Opaque white next to transparent black: the mix is white at half alpha, not grey.
  const std::uint8_t edge[] = {255, 255, 255, 255, 0, 0, 0, 0};
  // Colour is weighted by alpha, so the transparent pixel adds none: (255 * 255 + 0 * 0) / 255 =
  // 255. Alpha is the plain mean, 127.5 rounded to 128.
  EXPECT_EQ(ShrinkRgba(edge, 2, 1, 8, 1, 1), (std::vector<std::uint8_t>{255, 255, 255, 128}));

  // A uniform colour stays itself at a ratio that splits source pixels (3 -> 2).
  std::vector<std::uint8_t> flat;
  for (int i = 0; i < 9; ++i) flat.insert(flat.end(), {200, 100, 50, 255});
  // Each output pixel covers 1.5 source pixels each way, so the middle row and column are shared.
  // Weights that did not sum to one would shift the colour.
  const auto out = ShrinkRgba(flat.data(), 3, 3, 12, 2, 2);
  ASSERT_EQ(out.size(), 16u);
  for (std::size_t i = 0; i < out.size(); i += 4)
    EXPECT_EQ((std::vector<std::uint8_t>(out.begin() + i, out.begin() + i + 4)),
              (std::vector<std::uint8_t>{200, 100, 50, 255}));
}

TEST(ShrinkRgba, HonoursRowPaddingAndRefusesBadSizes) {
  // Two rows of one red pixel each, rows 8 bytes apart (4 bytes of padding of 0xEE).
  const std::uint8_t padded[] = {255, 0, 0, 255, 0xEE, 0xEE, 0xEE, 0xEE, 255, 0, 0, 255, 0xEE, 0xEE, 0xEE, 0xEE};
  // The fourth argument is the distance between rows in bytes. Taking the rows as packed would mix
  // 0xEE into the red.
  EXPECT_EQ(ShrinkRgba(padded, 1, 2, 8, 1, 1), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  // Rows 3 bytes apart can't hold one pixel of 4 bytes, so the result is empty rather than a read
  // across rows.
  EXPECT_TRUE(ShrinkRgba(padded, 1, 2, 3, 1, 1).empty());
  EXPECT_TRUE(ShrinkRgba(padded, 1, 2, 8, 0, 1).empty());
  EXPECT_TRUE(ShrinkRgba(nullptr, 1, 2, 8, 1, 1).empty());
}

}  // namespace
}  // namespace hotel
