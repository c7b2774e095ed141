// The level as a player sees it on a phone (844x390, the 1280x720 frame shown at
// 390/720 of its size): everything tappable is big enough for a finger, what must be
// read is big enough to read, nothing of the game is drawn outside the frame, the
// guests of a line stand apart at the longest line any level makes, and the coin
// pop-up reads what was paid.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/common/LevelRunner.h"
#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "machines/QueueMachine.h"
#include "machines/RestRoom.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/physics/Collider2D.h"
#include "platform/selection/Selectable.h"
#include "platform/selection/SelectionInput.h"
#include "presentation/LineSpread.h"

namespace hotel::app {
namespace {

using Json = nlohmann::json;

constexpr float kPhoneScale = 390.f / 720.f;  // phone pixels per reference pixel
constexpr float kMinTapPhonePx = 40;          // a fingertip
constexpr float kMinReadPhonePx = 22;         // a picture to tell apart
constexpr float kMinTextPhonePx = 12;         // text to read

Json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return Json::parse(in, nullptr, false);
}

float PhonePx(float worldUnits) { return worldUnits * Camera::kReferenceHeight / 12.f * kPhoneScale; }

// Backdrops may go on past the frame: that is what wide screens show beside it (and
// the way out at the bottom leads off the picture).
bool IsBackdrop(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->name == "Scenery" || p->name == "Wall" || p->name == "Entrance") return true;
  return false;
}

const Json* SpriteOf(const Json& object) {
  if (!object.contains("components")) return nullptr;
  for (const Json& c : object["components"])
    if (c.value("type", "") == "SpriteRenderer") return &c;
  return nullptr;
}

// Looks at the scene once, in the first frame of play.
class LookCheck : public Player {
 public:
  explicit LookCheck(int chapter) : chapter(chapter) {}

  void OnFrame(LevelRunner& runner) override {
    if (done) return;
    done = true;
    Engine& e = runner.engine();
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    std::vector<Selectable*> selectables;
    std::vector<SpriteRenderer*> sprites;
    std::vector<QueueMachine*> queues;
    std::vector<RestRoom*> rooms;
    std::vector<LineSpread*> spreads;
    for (Scene* s : e.Scenes().LoadedScenes()) {
      s->FindComponents(selectables);
      s->FindComponents(sprites);
      s->FindComponents(queues);
      s->FindComponents(rooms);
      s->FindComponents(spreads);
    }
    for (Selectable* sel : selectables) {
      auto* collider = sel->gameObject().GetComponent<Collider2D>();
      if (!sel->CanBeSelected() || !collider) continue;
      const Rect2 b = collider->WorldShape().bounds();
      const float w = PhonePx(b.max.x - b.min.x), h = PhonePx(b.max.y - b.min.y);
      if (std::min(w, h) < kMinTapPhonePx)
        errors.push_back(sel->gameObject().name + " is " + std::to_string(w) + "x" + std::to_string(h) +
                         " phone pixels to tap");
      // A neighbour's area reaching over it must not take a fingertip's taps at its middle.
      const Vec2 middle{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
      const float r = kMinTapPhonePx / 2 / PhonePx(1);
      for (int k = 0; k <= 8; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 4;
        const Vec2 p = k == 8 ? middle : Vec2{middle.x + r * std::cos(a), middle.y + r * std::sin(a)};
        const Selectable* picked = SelectionInput::Of(e)->Pick(p);
        if (picked != sel)
          errors.push_back("a fingertip on " + sel->gameObject().name + " taps " +
                           (picked ? picked->gameObject().name : std::string("nothing")));
      }
    }
    for (SpriteRenderer* s : sprites) {
      if (!s->DrawsSomething() || IsBackdrop(s->gameObject())) continue;
      const Vec3 scale = s->transform().lossyScale();
      const float ppu = camera->PixelsPerUnit();
      const float hx = std::max(s->size.x * std::abs(scale.x), s->emojiSize) / 2 * ppu;
      const float hy = std::max(s->size.y * std::abs(scale.y), s->emojiSize) / 2 * ppu;
      const Vec2 c = camera->WorldToScreen(s->transform().position());
      if (c.x - hx < -0.5f || c.y - hy < -0.5f || c.x + hx > Camera::kReferenceWidth + 0.5f ||
          c.y + hy > Camera::kReferenceHeight + 0.5f)
        errors.push_back(s->gameObject().name + " is drawn beyond the 1280x720 frame");
      if (!s->label.empty() && PhonePx(s->labelSize) < kMinTextPhonePx)
        errors.push_back(s->gameObject().name + "'s label is too small to read");
    }
    CheckLines(queues, rooms, spreads.empty() ? nullptr : spreads.front());
    ++checked;
  }

  // Guests of a line are drawn a guest's width (and a clock's) apart at its longest.
  void CheckLines(const std::vector<QueueMachine*>& queues, const std::vector<RestRoom*>& rooms,
                  const LineSpread* spread) {
    if (!spread) {
      errors.push_back("no LineSpread in the level");
      return;
    }
    const std::filesystem::path assets = HOTEL_SOURCE_ASSETS;
    const Json scene = ReadJson(assets / "scenes" / ("Hotel_" + std::to_string(chapter) + ".json"));
    float widest = 0;  // what one guest takes along a line: its figure or its clock
    for (const auto& [name, t] : scene["templates"].items()) {
      if (name.rfind("Guest_", 0) != 0) continue;
      for (const Json& child : t["children"]) {
        if (child.value("name", "") == "Spine")
          if (const Json* s = SpriteOf(child)) widest = std::max(widest, s->value("emojiSize", 0.f));
        if (child.value("template", "") == "RoundClock") {
          const float k = child.contains("scale") ? child["scale"][0].get<float>() : 1.f;
          for (const Json& face : scene["templates"]["RoundClock"]["children"])
            if (const Json* s = SpriteOf(face)) widest = std::max(widest, s->at("size").value("x", 0.f) * k);
        }
      }
    }
    ASSERT_GT(widest, 0);
    int longest = 0;
    for (const auto& f : std::filesystem::directory_iterator(assets / "LevelsData")) {
      const std::string file = f.path().filename().string();
      if (file.rfind("level_" + std::to_string(chapter) + "_", 0) != 0) continue;
      const Json level = ReadJson(f.path());
      longest = std::max(longest, level.value("maxQueueCount", 0));
    }
    ASSERT_GT(longest, 0);
    const int checkOutLongest = std::max(longest, static_cast<int>(rooms.size()));
    struct Line {
      std::string name;
      Vec3 step;
      int count;
    };
    std::vector<Line> lines = {{"check-in line", {-CustomerFactory::LINE_SPACING, 0, 0}, longest},
                               {"check-out line", {CustomerFactory::LINE_SPACING, 0, 0}, checkOutLongest}};
    for (QueueMachine* q : queues) lines.push_back({q->gameObject().name + "'s line", q->offSet, checkOutLongest});
    for (const Line& line : lines) {
      const auto places = LineSpread::DrawnPlaces({}, line.step, line.count, spread->guestGap);
      for (std::size_t i = 1; i < places.size(); ++i) {
        const float apart = std::hypot(places[i].x - places[i - 1].x, places[i].y - places[i - 1].y);
        if (apart + 1e-4f < widest)
          errors.push_back(line.name + ": guests " + std::to_string(i - 1) + " and " + std::to_string(i) +
                           " are drawn " + std::to_string(apart) + " apart, less than a guest's " +
                           std::to_string(widest));
      }
    }
  }

  int chapter;
  bool done = false;
  int checked = 0;
  std::vector<std::string> errors;
};

class LevelLook : public ::testing::TestWithParam<int> {};

TEST_P(LevelLook, TappableReadableInsideTheFrameAndLinesApartAtPhoneSize) {
  const int chapter = GetParam();
  Log::Sink quiet = Log::SetSink([](LogLevel, std::string_view) {});
  SimOptions o;
  o.chapter = chapter;
  o.level = 20;  // every machine and room is open by then
  o.assets = HOTEL_SOURCE_ASSETS;
  LevelRunner runner(o);
  std::string error;
  ASSERT_TRUE(runner.Setup(&error)) << error;
  LookCheck check(chapter);
  runner.Play(&check);
  Log::SetSink(quiet);
  ASSERT_EQ(check.checked, 1) << "the level never reached play";
  for (const auto& e : check.errors) ADD_FAILURE() << "hotel " << chapter << ": " << e;
}

// The pictures a guest or a room shows of what is wanted, and what the assistant carries.
TEST_P(LevelLook, ItemPicturesAreBigEnoughToTellApartOnAPhone) {
  const int chapter = GetParam();
  const Json scene =
      ReadJson(std::filesystem::path(HOTEL_SOURCE_ASSETS) / "scenes" / ("Hotel_" + std::to_string(chapter) + ".json"));
  ASSERT_TRUE(scene.is_object());
  int seen = 0;
  for (const auto& [name, t] : scene["templates"].items()) {
    if (name.rfind("Product_", 0) != 0 && name.rfind("Food_", 0) != 0) continue;
    const Json* s = SpriteOf(t);
    ASSERT_NE(s, nullptr) << name;
    ++seen;
    EXPECT_GE(PhonePx(s->value("emojiSize", 0.f)), kMinReadPhonePx) << name;
  }
  EXPECT_GT(seen, 5);
}

INSTANTIATE_TEST_SUITE_P(Hotels, LevelLook, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Hotel" + std::to_string(info.param); });

TEST(LineSpreadLayout, DrawsTheGuestsOfALineAGapApartWhateverTheirPlaces) {
  const struct {
    Vec3 step;
    float gap;
    float apart;
  } cases[] = {
      {{-0.5f, 0, 0.01f}, 1.15f, 1.15f},  // the reception's half-unit places
      {{0, 0.4f, 0}, 1.0f, 1.0f},         // a line up the screen
      {{1.5f, 0, 0}, 1.0f, 1.5f},         // already far enough apart: left as they are
      {{0, 0, 0}, 1.0f, 0.0f},            // no direction: nothing to spread along
  };
  for (const auto& c : cases) {
    const auto places = LineSpread::DrawnPlaces({2, 3, 0}, c.step, 4, c.gap);
    ASSERT_EQ(places.size(), 4u);
    EXPECT_FLOAT_EQ(places[0].x, 2) << "the front guest is drawn where it stands";
    EXPECT_FLOAT_EQ(places[0].y, 3);
    for (std::size_t i = 1; i < places.size(); ++i)
      EXPECT_NEAR(std::hypot(places[i].x - places[i - 1].x, places[i].y - places[i - 1].y), c.apart, 1e-4f)
          << c.step.x << "," << c.step.y << " place " << i;
  }
}

TEST(CoinPopup, ReadsThePaymentWithItsSign) {
  const struct {
    int amount;
    const char* text;
  } cases[] = {{75, "+75"}, {1, "+1"}, {0, "0"}, {-5, "-5"}};
  for (const auto& c : cases) EXPECT_EQ(CustomerController::CoinPopupText(c.amount), c.text);
}

}  // namespace
}  // namespace hotel::app
