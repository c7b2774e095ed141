// The level's screens as scene data: what the session and the simulator rely on, the
// HUD's layout, and the buttons' bindings.
#include "platform/ComponentRegistry.h"
#include "platform/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiActions.h"
#include "screens/ScreenLevel.h"
#include "screens/level/PlayState.h"

namespace hotel::test {
namespace {

// Checks the built scene itself: how the screens are wired to the session, where the HUD's parts
// lie and what the buttons call. The tests open a level and walk its object tree, reading states,
// rectangles and click actions without pressing anything. Screens are found by name and buttons
// call methods by name, so a renamed state or method fails here rather than when a player taps.
// The HUD's layout is measured with every part of it showing.
class LevelScreensScene : public ScreenLevel {
 protected:
  // The screen rectangle covering an element and everything below it.
  static Rect Bounds(const GameObject& o) {
    // Grows the element's own rectangle by those of its children, at any depth. For example, 0,0
    // sized 10 by 10 with a child at 5,5 sized 20 by 10 gives 0,0 sized 25 by 15. Hidden children
    // are counted too.
    Rect r = RectTransform::ScreenRectOf(o);
    for (const auto& child : o.children()) {
      const Rect c = Bounds(*child);
      const float x0 = std::min(r.x, c.x), y0 = std::min(r.y, c.y);
      r = {x0, y0, std::max(r.xMax(), c.xMax()) - x0, std::max(r.yMax(), c.yMax()) - y0};
    }
    return r;
  }
};

TEST_F(LevelScreensScene, BuildsCleanlyWithTheMachinesTheSessionDrives) {
  Open(Level(3, 60, 0, 10, 1));
  ASSERT_FALSE(HasFatalFailure());
  for (const auto& w : warnings())
    // The world's sprites are the window's type, not registered in a headless build.
    if (w.find("unknown component type SpriteRenderer") == std::string::npos) ADD_FAILURE() << "while building: " << w;

  ASSERT_NE(session(), nullptr);
  // The session holds its own references to the two machines, so they have to point at the very
  // objects the tests look at.
  ASSERT_EQ(session()->mainStateMachine.Get(), Main());
  ASSERT_EQ(session()->subStateMachine.Get(), Sub());
  std::vector<std::string> main, sub;
  for (auto* s : Main()->States()) main.push_back(s->StateName());
  for (auto* s : Sub()->States()) sub.push_back(s->StateName());
  EXPECT_EQ(main,
            (std::vector<std::string>{"TargetState", "PlayState", "PauseState", "QuitState", "WinState", "LoseState"}))
      << "the HUD is the screen at index 1";
  EXPECT_EQ(sub, (std::vector<std::string>{"ViolateState", "SecondChanceState", "AdsSecondChanceState"}));
  for (auto* s : Main()->States()) {
    // The target card is the opening screen and is left out; the others have to start hidden or
    // they would cover it.
    if (s->StateName() != "TargetState") {
      EXPECT_FALSE(s->gameObject().activeSelf()) << s->StateName();
    }
  }
  for (auto* s : Sub()->States()) EXPECT_FALSE(s->gameObject().activeSelf()) << s->StateName();

  auto* hud = Main()->GetState("PlayState");
  // The cast gives null if the state carries the right name but is another type, which stops the
  // test before its fields are read.
  auto* play = dynamic_cast<PlayState*>(hud);
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->mask && play->objectiveIcon && play->objective && play->objectiveProgress && play->timeCountDown &&
              play->customerCountDown && play->clockHand && play->clockForeground && play->pauseBtn && play->hatProp &&
              play->candyProp);
  EXPECT_EQ(play->conditions.size(), 3u);
  for (const auto& c : play->conditions) EXPECT_TRUE(c);
  EXPECT_EQ(CustomerFactory::Instance()->objectiveIcon.Get(), &play->objectiveIcon->gameObject())
      << "the guests' objective icons fly to the HUD's";
}

TEST_F(LevelScreensScene, TheHudFitsTheScreenWithNothingOverlapping) {
  // All three conditions are set, so the condition row is measured at its widest.
  Open(Level(3, 60, 0, 10, 1, {0, 1, 2}));
  ASSERT_FALSE(HasFatalFailure());
  for (int id = 1; id < 12; ++id) save()->GetLevelById(1, id)->level = 1;  // every boost button shows
  ASSERT_TRUE(WaitForScreen(kMain, "PlayState", 5));
  GameObject& hud = Main()->GetState("PlayState")->gameObject();
  std::vector<std::pair<std::string, Rect>> groups;
  for (const auto& child : hud.children()) {
    // A hidden part would still have a rectangle, so each one has to be showing for the layout
    // checks to mean anything.
    ASSERT_TRUE(child->activeSelf()) << child->name << " shows while playing";
    groups.emplace_back(child->name, Bounds(*child));
  }
  EXPECT_EQ(groups.size(), 8u);
  const Rect screen(0, 0, Canvas::kScreenWidth, Canvas::kScreenHeight);
  for (const auto& [name, r] : groups) {
    // Two opposite corners are enough: if both lie on the screen, so does the whole upright
    // rectangle.
    EXPECT_TRUE(screen.Contains({r.x, r.y}) && screen.Contains({r.xMax(), r.yMax()})) << name;
    EXPECT_GE(std::min(r.width, r.height), 40) << name << " is big enough to read or tap";
  }
  // The inner loop starts after the outer one, so each pair is tested once and none against
  // itself: 28 pairs for eight groups.
  for (std::size_t i = 0; i < groups.size(); ++i)
    for (std::size_t j = i + 1; j < groups.size(); ++j) {
      const Rect overlap = groups[i].second.Intersect(groups[j].second);
      // Parts that only touch share an area of zero width or height and are allowed.
      EXPECT_TRUE(overlap.width <= 0 || overlap.height <= 0) << groups[i].first << " overlaps " << groups[j].first;
    }
  auto where = [&](const std::string& name) {
    for (const auto& [n, r] : groups)
      if (n == name) return r.center();
    return Vec2{-1, -1};
  };
  EXPECT_NEAR(where("Clock").x, 640, 1) << "top centre";
  // Screen y grows downwards, so small values lie at the top and those above 560 at the bottom.
  EXPECT_LT(where("Clock").y, 100);
  EXPECT_LT(where("Objective").x, 400) << "top left";
  EXPECT_LT(where("Objective").y, 100);
  for (const char* name : {"Guests", "Pause", "Conditions"}) {
    EXPECT_GT(where(name).x, 900) << name << " top right";
    EXPECT_LT(where(name).y, 200) << name;
  }
  for (const char* name : {"MagicButton", "CandyButton"}) {
    EXPECT_GT(where(name).x, 1000) << name << " bottom right";
    EXPECT_GT(where(name).y, 560) << name;
  }
}

TEST_F(LevelScreensScene, EveryButtonCallsARegisteredMethodOnItsScreen) {
  Open(Level(3, 60, 0, 10, 1));
  ASSERT_FALSE(HasFatalFailure());
  std::vector<Button*> buttons;
  // Only the target screen is active just after opening, so buttons on hidden screens have to be
  // gathered as well.
  for (Scene* s : engine().Scenes().LoadedScenes()) s->FindComponents(buttons, true);
  auto* library = TemplateLibrary::Of(engine());
  // These two are made from templates when needed and are not in the scene yet, so their
  // prototypes' buttons join the same list.
  for (const char* name : {"BuyBoostPanel", "MessagePopup"}) {
    Template* t = library->Find(name);
    ASSERT_NE(t, nullptr) << name;
    t->prototype()->GetComponentsInChildren(buttons, true);
  }
  // Guards the loop below, which would pass without checking anything if no buttons were found.
  EXPECT_GT(buttons.size(), 20u);
  const auto& registry = ComponentRegistry::Global();
  for (Button* b : buttons) {
    ASSERT_FALSE(b->clickActions.empty()) << b->gameObject().Path();
    for (const UiAction& a : b->clickActions) {
      EXPECT_TRUE(UiActions::Global().Has(a.method)) << a.method;
      // Takes the part before the dot, so T.M gives T, which has to be a registered component
      // type.
      const std::string type = a.method.substr(0, a.method.find('.'));
      const ComponentRegistry::Entry* entry = registry.Find(type);
      ASSERT_NE(entry, nullptr) << type;
      // An action without a target falls back to the button's own object.
      const GameObject* target = a.target ? a.target.Get() : &b->gameObject();
      bool found = false;
      // Looks only at the target's own components, not at its children's, so the action has to
      // point at the exact object that carries the screen.
      for (const auto& c : target->components()) found = found || entry->isType(*c);
      EXPECT_TRUE(found) << b->gameObject().Path() << ": " << a.method << " on " << target->Path();
    }
  }
}

}  // namespace
}  // namespace hotel::test
