// The hotel scenes as a player meets them in their last level, when every machine is
// there: each machine and room is on screen, can be tapped where it is drawn (no other
// tap area and no part of the HUD over it), and the assistant and the guests can walk to
// every place the machines send them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/LevelRunner.h"
#include "core/GameController.h"
#include "machines/Fireplace.h"
#include "machines/FloatStorage.h"
#include "machines/FlowerGarden.h"
#include "machines/MachineBase.h"
#include "machines/QueueMachine.h"
#include "machines/SouvenirStall.h"
#include "machines/TaxiMachine.h"
#include "machines/TwoSidedQueueMachine.h"
#include "machines/WelcomeGate.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/selection/Selectable.h"
#include "platform/selection/SelectionInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "tutorials/TutorialEvents.h"

namespace hotel::app {
namespace {

constexpr float kViewWidth = 1280, kViewHeight = 720;

struct TapArea {
  std::string name;
  GameObject* object;
  Shape2D shape;
};

// Looks at the scene once, in the first frame of play (the HUD is up then).
class LayoutCheck : public Player {
 public:
  void OnFrame(LevelRunner& runner) override {
    if (done) return;
    done = true;
    Engine& e = runner.engine();
    std::vector<Selectable*> selectables;
    std::vector<MachineBase*> machines;
    for (Scene* s : e.Scenes().LoadedScenes()) {
      s->FindComponents(selectables);
      s->FindComponents(machines);
    }
    for (Selectable* sel : selectables) {
      if (!sel->CanBeSelected()) continue;
      auto* collider = sel->gameObject().GetComponent<Collider2D>();
      if (!collider) {
        errors.push_back(sel->gameObject().name + " can be tapped but has no tap area");
        continue;
      }
      areas.push_back({sel->gameObject().name, &sel->gameObject(), collider->WorldShape()});
    }
    // The HUD's panels: the children of the play screen.
    if (GameObject* play = runner.FindNamed("PlayState"))
      for (auto& panel : play->children())
        if (panel->GetComponent<RectTransform>()) hud.emplace_back(panel->name, RectTransform::ScreenRectOf(*panel));
    if (hud.empty()) errors.push_back("no HUD found");
    CheckTapAreas(e);
    for (MachineBase* m : machines) {
      if (!m->gameObject().activeInHierarchy()) continue;
      const bool tappable =
          std::any_of(areas.begin(), areas.end(), [&](const TapArea& a) { return a.object == &m->gameObject(); });
      if (!tappable) errors.push_back(m->gameObject().name + " is a machine nobody can tap");
      CheckWalkable(e, m->gameObject().name + "'s working spot", m->TargetPosition());
      CheckServicePlaces(e, m);
    }
    ++checked;
  }

  void CheckTapAreas(Engine& e) {
    const Camera* cam = Camera::main();
    if (!cam) {
      errors.push_back("no main camera");
      return;
    }
    for (std::size_t i = 0; i < areas.size(); ++i) {
      const TapArea& a = areas[i];
      const Rect2& b = a.shape.bounds();
      for (Vec2 corner : {b.min, b.max}) {
        const Vec2 s = cam->WorldToScreen({corner.x, corner.y, 0});
        if (s.x < -0.5f || s.x > kViewWidth + 0.5f || s.y < -0.5f || s.y > kViewHeight + 0.5f)
          errors.push_back(a.name + " reaches out of the 1280x720 view");
      }
      for (std::size_t j = i + 1; j < areas.size(); ++j)
        if (a.shape.Overlaps(areas[j].shape)) errors.push_back(a.name + " and " + areas[j].name + " overlap");
      // Nothing of the HUD is drawn over it, shown in this level or not.
      const Vec2 top = cam->WorldToScreen({b.min.x, b.max.y, 0}), bottom = cam->WorldToScreen({b.max.x, b.min.y, 0});
      const Rect onScreen{top.x, top.y, bottom.x - top.x, bottom.y - top.y};
      for (const auto& [panel, rect] : hud)
        if (onScreen.x < rect.xMax() && rect.x < onScreen.xMax() && onScreen.y < rect.yMax() &&
            rect.y < onScreen.yMax())
          errors.push_back(a.name + " lies under the HUD's " + panel);
      // A finger on the middle of what is drawn reaches it, and no other object first.
      const Vec2 middle{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
      if (UiInput::Of(e)->IsPointerOverUi(cam->WorldToScreen({middle.x, middle.y, 0})))
        errors.push_back(a.name + " cannot be tapped through the HUD");
      Selectable* picked = SelectionInput::Of(e)->Pick(middle);
      if (!picked || &picked->gameObject() != a.object)
        errors.push_back("a tap on " + a.name + " picks " +
                         (picked ? picked->gameObject().name : std::string("nothing")));
    }
  }

  void CheckWalkable(Engine& e, const std::string& what, Vec3 at) {
    const NavMesh& mesh = NavigationSystem::Of(e)->Mesh();
    // The guests and the assistant come in at the entrance.
    std::vector<Vec2> corners;
    bool partial = false;
    if (!mesh.IsOnMesh({at.x, at.y}, 0.05f)) errors.push_back(what + " is off the walk plane");
    else if (!mesh.FindPath({0, -5.0f}, {at.x, at.y}, &corners, &partial) || partial)
      errors.push_back(what + " cannot be reached from the entrance");
  }

  void CheckServicePlaces(Engine& e, MachineBase* m) {
    const std::string name = m->gameObject().name;
    auto place = [&](const Ref<GameObject>& p, const char* what) {
      if (!p) errors.push_back(name + " has no " + what);
      else
        CheckWalkable(e, name + "'s " + what, p->transform.position());
    };
    if (auto* g = dynamic_cast<WelcomeGate*>(m)) place(g->queueTarget, "line head");
    if (auto* f = dynamic_cast<Fireplace*>(m)) place(f->queueTarget, "line head");
    if (auto* g = dynamic_cast<FlowerGarden*>(m)) place(g->queueTarget, "line head");
    if (auto* s = dynamic_cast<SouvenirStall*>(m)) place(s->queueTarget, "line head");
    if (auto* t = dynamic_cast<TwoSidedQueueMachine*>(m)) {
      place(t->targetPos, "line head");
      // Both sides of a two-sided line, four guests deep.
      if (t->targetPos)
        for (float side : {-1.f, 1.f})
          CheckWalkable(e, name + "'s line",
                        t->targetPos->transform.position() + Vec3{side * (1 + 4 * t->offSet.x), 0, 0});
    }
    if (auto* t = dynamic_cast<TaxiMachine*>(m)) place(t->taxiWaitPos, "taxi stop");
    if (auto* f = dynamic_cast<FloatStorage*>(m)) place(f->disposePos, "way out");
  }

  bool done = false;
  int checked = 0;
  std::vector<TapArea> areas;
  std::vector<std::pair<std::string, Rect>> hud;
  std::vector<std::string> errors;
};

class HotelLayout : public ::testing::TestWithParam<int> {};

TEST_P(HotelLayout, EveryMachineIsOnScreenTappableAndReachable) {
  const int chapter = GetParam();
  Log::Sink quiet = Log::SetSink([](LogLevel, std::string_view) {});
  SimOptions o;
  o.chapter = chapter;
  o.level = 20;  // every machine and room of the hotel is open by then
  o.assets = HOTEL_SOURCE_ASSETS;
  LevelRunner runner(o);
  std::string error;
  ASSERT_TRUE(runner.Setup(&error)) << error;
  CompleteAllTutorialEvents();  // a player past the tutorials: their dialogs would cover the level
  LayoutCheck check;
  runner.Play(&check);
  Log::SetSink(quiet);
  ASSERT_EQ(check.checked, 1) << "the level never reached play";
  EXPECT_GE(check.areas.size(), 15u);
  for (const auto& e : check.errors) ADD_FAILURE() << "hotel " << chapter << ": " << e;
}

INSTANTIATE_TEST_SUITE_P(Hotels, HotelLayout, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Hotel" + std::to_string(info.param); });

}  // namespace
}  // namespace hotel::app
