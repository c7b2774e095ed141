/*
 * Checks how sprite data is read and interpreted, then which sprites are drawn and in what order.
 * The data tests use bare components without an engine, because shape and fill are stored as text
 * and interpreted when asked for. The order tests place sprites in a world, run a frame, and
 * compare the names from the engine's draw list, where a later entry is drawn over an earlier one.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/RecordJson.h"
#include "platform/SpriteRenderer.h"
#include "support/World.h"

namespace hotel::test {
namespace {

TEST(SpriteRendererData, SceneFilesSetTheDeclaredFields) {
  SpriteRenderer s;
  // The key "unknown" matches no field and does not make the read fail. The test stops here on
  // failure, since the checks below need the loaded values.
  ASSERT_TRUE(FromJson(R"({"emoji": "☕", "shape": "roundrect", "color": [0.5, 0.25, 1],
                           "size": [2, 1.5], "outlineColor": [0, 0, 0, 0.5], "outlineWidth": 0.1,
                           "label": "Coffee", "sortOffset": -1, "flipX": true,
                           "fillMethod": "radial", "fillAmount": 0.4, "unknown": 3})",
                       s));
  EXPECT_EQ(s.emoji, "☕");
  EXPECT_EQ(s.ParsedShape(), SpriteRenderer::Shape::RoundRect);
  EXPECT_EQ(s.color, (std::array<float, 4>{0.5f, 0.25f, 1, 1}));  // missing alpha keeps its default
  EXPECT_EQ(s.size, Vec2(2, 1.5f));
  EXPECT_EQ(s.outlineColor[3], 0.5f);
  EXPECT_EQ(s.label, "Coffee");
  EXPECT_EQ(s.sortOffset, -1);
  EXPECT_TRUE(s.flipX);
  EXPECT_EQ(s.ParsedFill(), SpriteRenderer::Fill::Radial);
  EXPECT_FLOAT_EQ(s.FillAmount(), 0.4f);
}

// Names match exactly, including case: "Circle" gives None just as an empty name does.
TEST(SpriteRendererData, NamesOfShapesAndFills) {
  const std::pair<const char*, SpriteRenderer::Shape> shapes[] = {
      {"none", SpriteRenderer::Shape::None},
      {"rect", SpriteRenderer::Shape::Rect},
      {"roundrect", SpriteRenderer::Shape::RoundRect},
      {"circle", SpriteRenderer::Shape::Circle},
      {"ellipse", SpriteRenderer::Shape::Ellipse},
      {"Circle", SpriteRenderer::Shape::None},
      {"", SpriteRenderer::Shape::None},
  };
  for (auto& [name, shape] : shapes) {
    SpriteRenderer s;
    s.shape = name;
    EXPECT_EQ(s.ParsedShape(), shape) << name;
  }
  SpriteRenderer s;
  // "linear" is not a recognized fill, so it gives None like the empty name.
  for (const char* name : {"none", "linear", ""}) {
    s.fillMethod = name;
    EXPECT_EQ(s.ParsedFill(), SpriteRenderer::Fill::None) << name;
  }
}

TEST(SpriteRendererData, FillAmountStaysInRange) {
  SpriteRenderer s;
  // NaN needs its own case: it compares false with both limits, so a clamp built on comparisons
  // alone could let it through. Here it must become 0.
  const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {-1, 0}, {7, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (auto [in, out] : cases) {
    s.SetFillAmount(in);
    EXPECT_EQ(s.FillAmount(), out);
    // The field can be written without the setter, so the range has to hold on reading as well.
    s.fillAmount = in;  // set directly, as data does
    EXPECT_EQ(s.FillAmount(), out);
  }
}

class SpriteOrder : public WorldTest {
 protected:
  // The position is local, so under a parent it is relative to that parent. The shape gives the
  // sprite something to draw; tests that need an empty one change it afterwards.
  SpriteRenderer* Sprite(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
    GameObject* o = parent ? parent->CreateChild(name) : Make(name);
    o->transform.localPosition = at;
    auto* s = o->AddComponent<SpriteRenderer>();
    s->shape = "rect";
    return s;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto* s : SpritesInDrawOrder(engine.Scenes())) out.push_back(s->gameObject().name);
    return out;
  }
};

// Larger z is farther away and comes first. At z 0, guestHigh at y 3 comes before guestLow at y
// -2. By height alone the rug at y -4 would follow both, but its offset of 5 puts it behind them,
// still in front of the floor at z 10.
TEST_F(SpriteOrder, NearerDrawsLaterAndLowerDrawsLaterAtEqualDepth) {
  Sprite("floor", {0, 0, 10});
  Sprite("guestLow", {0, -2, 0});
  Sprite("guestHigh", {0, 3, 0});
  Sprite("clock", {0, 5, -1});
  Sprite("rug", {0, -4, 0})->sortOffset = 5;  // pushed behind the guests by data
  Frames(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"floor", "rug", "guestHigh", "guestLow", "clock"}));
}

TEST_F(SpriteOrder, UsesWorldPositionsThroughParents) {
  GameObject* desk = Make("desk");
  desk->transform.localPosition = {0, 0, 4};
  Sprite("bell", {0, 0, -5}, desk);  // world z -1
  Sprite("guest", {0, 0, 0});
  Frames(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"guest", "bell"}));
}

// The sprites share one position and each left-out one differs from "shown" in a single respect,
// so its absence has one cause. "underInactive" is not switched off itself; its parent is.
TEST_F(SpriteOrder, SkipsWhatDoesNotShow) {
  Sprite("shown", {0, 0, 0});
  Sprite("hidden", {0, 0, 0})->visible = false;
  Sprite("faded", {0, 0, 0})->alpha = 0;
  Sprite("disabled", {0, 0, 0})->SetEnabled(false);
  Sprite("empty", {0, 0, 0})->shape = "none";
  GameObject* off = Make("off");
  Sprite("underInactive", {0, 0, 0}, off);
  off->SetActive(false);
  Frames(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"shown"}));
}

TEST_F(SpriteOrder, DrawsEveryLoadedSceneIncludingThePersistentOne) {
  Sprite("here", {0, 0, 0});
  Scene& other = engine.Scenes().CreateScene("Other");
  // An emoji alone, or a label alone as on "kept" below, is enough for a sprite to be drawn.
  other.CreateObject("there")->AddComponent<SpriteRenderer>()->emoji = "🌻";
  GameObject* kept = Make("kept");
  kept->AddComponent<SpriteRenderer>()->label = "HUD";
  kept->transform.localPosition = {0, 0, -3};
  engine.Scenes().DontDestroyOnLoad(kept);
  Frames(1);
  auto names = Names();
  // Stops the test on a wrong count, because back() on an empty vector is undefined. The order of
  // the other two is left open.
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names.back(), "kept");
}

}  // namespace
}  // namespace hotel::test
