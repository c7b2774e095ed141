/*
 * Checks that UI and animation components can be built from a JSON description and that fields of
 * the wrong type fall back to defaults. Build parses the text, installs a scene builder that runs
 * ObjectBuilder with the fixture's registry, and loads a scene through it. The tests then look
 * objects up by path and compare component fields, and also what the components did on waking,
 * such as the machine opening its default screen. Build replaces errors on each load, so it
 * describes the latest one.
 */
#include <gtest/gtest.h>

#include "platform/ComponentRegistry.h"
#include "platform/ObjectBuilder.h"
#include "platform/Template.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTestSupport.h"

namespace hotel::test {
namespace {

class UiSceneData : public UiFixture {
 protected:
  // The types must be registered before Build, or the builder could not look up the names in the
  // text. The registry member is already constructed when this body runs.
  UiSceneData() {
    RegisterUiComponents(registry);
    RegisterAnimComponents(registry);
  }
  // As the scene loader does: built while unloaded, so fields are set before Awake.
  Scene& Build(const char* text) {
    const Json description = Json::parse(text);
    // The builder refers to description, a local of this call, so it may run only during the load
    // below. A test that loads another scene has to go through Build again. The errors are copied
    // out because the ObjectBuilder ends with the lambda.
    engine.Scenes().SetBuilder([&](const std::string&, Scene& s) {
      ObjectBuilder builder(registry, TemplateLibrary::Of(engine));
      const bool ok = builder.BuildScene(description, s);
      errors = builder.errors();
      return ok;
    });
    // Additive, so the fixture's own scene stays loaded beside this one.
    Scene* s = engine.Scenes().LoadSceneNow("Built", LoadSceneMode::Additive);
    EXPECT_NE(s, nullptr);
    return *s;
  }
  ComponentRegistry registry;
  std::vector<std::string> errors;
};

TEST_F(UiSceneData, ScreensAreDescribedByTheirFieldNames) {
  // References are written as paths from the root. Music and Ladder name children that come later
  // in the text, so these can be resolved only once the children exist.
  Scene& s = Build(R"([
    {"name": "Canvas", "components": [
       {"type": "Canvas", "sortingOrder": 5},
       {"type": "ScreenStateMachine", "defaultState": "PlayState"}],
     "children": [
       {"name": "PlayState", "components": [
          {"type": "ScreenState", "disappearDuration": 0.15},
          {"type": "Animator", "defaultState": "Idle",
           "states": [{"name": "Appear", "length": 0.25}, {"name": "Idle", "length": 1, "loop": true}]}],
        "children": [
          {"name": "Clock", "components": [
             {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
              "anchoredPosition": [20, -20], "sizeDelta": [120, 120]},
             {"type": "Image", "sprite": "clock_face", "color": "#FF8000", "fillMethod": 3, "fillAmount": 0.4}]},
          {"name": "Title", "components": [
             {"type": "Text", "text": "Level 3", "fontSize": 40, "alignment": 1, "color": [0, 0, 0, 0.5]}]},
          {"name": "Music", "components": [
             {"type": "Image"}, {"type": "Toggle", "isOn": true, "checkmark": "Canvas/PlayState/Music/On"}],
           "children": [{"name": "On"}]},
          {"name": "Ladder", "components": [
             {"type": "RectTransform", "sizeDelta": [600, 200]}, {"type": "RectMask"},
             {"type": "ScrollView", "content": "Canvas/PlayState/Ladder/Content", "vertical": false}],
           "children": [{"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": [1800, 200]}]}]},
          {"name": "Hero", "components": [{"type": "SkeletonAnimation", "skin": "2", "defaultState": "Idle",
                                           "states": [{"name": "Idle", "length": 1, "loop": true}]}]}
        ]},
       {"name": "PauseState", "components": [{"type": "ScreenState"}]}
     ]}
  ])");
  // front() may not be called on an empty vector, hence the condition in the message.
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());

  auto* machine = ScreenStateMachine::Find("Canvas");
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->CurrentStateName(), "PlayState");
  EXPECT_EQ(machine->GetState("PlayState")->disappearDuration, 0.15f);
  EXPECT_FALSE(machine->GetState("PauseState")->gameObject().activeSelf());
  EXPECT_EQ(s.Find("Canvas")->GetComponent<Canvas>()->sortingOrder, 5);

  auto* anim = s.Find("Canvas/PlayState")->GetComponent<Animator>();
  ASSERT_EQ(anim->states.size(), 2u);
  EXPECT_TRUE(anim->states[1].loop);
  // The animator's own defaultState is Idle; the screen's opening has to win over it.
  EXPECT_EQ(anim->CurrentStateName(), "Appear") << "the screen opened with its Appear";
  // The description does not set this field, so the value comes from the screen.
  EXPECT_TRUE(anim->unscaledTime) << "screens animate on real time";

  auto* clock = s.Find("Canvas/PlayState/Clock")->GetComponent<Image>();
  EXPECT_EQ(clock->sprite, "clock_face");
  EXPECT_EQ(clock->fillMethod, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(clock->FillAmount(), 0.4f);
  // Hex 80 is 128, which gives 128 / 255 for green; without alpha digits the colour is opaque.
  EXPECT_EQ(clock->color, Color(1, 128 / 255.f, 0, 1));
  const Rect r = clock->gameObject().GetComponent<RectTransform>()->ScreenRect();
  // Anchor and pivot are the top left corner and y points up in anchoredPosition, so {20, -20}
  // lies 20 right and 20 down. ScreenRect counts y from the top, which makes it positive.
  EXPECT_EQ(r, Rect(20, 20, 120, 120));

  auto* title = s.Find("Canvas/PlayState/Title")->GetComponent<Text>();
  EXPECT_EQ(title->text, "Level 3");
  EXPECT_EQ(title->alignment, TextAlignment::UpperCenter);
  EXPECT_EQ(title->color.a, 0.5f);

  auto* toggle = s.Find("Canvas/PlayState/Music")->GetComponent<Toggle>();
  EXPECT_TRUE(toggle->isOn);
  EXPECT_EQ(toggle->checkmark.Get(), s.Find("Canvas/PlayState/Music/On"));

  auto* scroll = s.Find("Canvas/PlayState/Ladder")->GetComponent<ScrollView>();
  // 1800 - 600 = 1200 across; the heights are equal, so nothing is left to scroll down.
  EXPECT_EQ(scroll->ScrollRange(), Vec2(1200, 0));

  auto* hero = s.Find("Canvas/PlayState/Hero")->GetComponent<SkeletonAnimation>();
  EXPECT_EQ(hero->Skin(), "2");
  EXPECT_EQ(hero->AnimationName(), "Idle");
}

TEST_F(UiSceneData, DamagedValuesKeepTheirDefaults) {
  // Nearly every field here has the wrong type, and a bad field must cost no more than itself: the
  // objects and components around it are still built.
  Scene& s = Build(R"([
    {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": "high"}],
     "children": [
       {"name": "Icon", "components": [
          {"type": "Image", "color": "#GG0000", "fillAmount": "full", "raycastTarget": 7},
          {"type": "Button", "clickActions": [{"method": 5}, "junk"]},
          {"type": "Animator", "states": [{"name": 3, "length": "long"}, 12]}]}
     ]}
  ])");
  GameObject* icon = s.Find("Canvas/Icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(s.Find("Canvas")->GetComponent<Canvas>()->sortingOrder, 0);
  auto* image = icon->GetComponent<Image>();
  EXPECT_EQ(image->color, Color::White());
  EXPECT_EQ(image->fillAmount, 1.f);
  // Both broken entries stay in the list, as actions without a usable method, so the click has to
  // step over them.
  EXPECT_EQ(icon->GetComponent<Button>()->clickActions.size(), 2u);
  EXPECT_TRUE(Button::PressByPath(s, "Canvas/Icon")) << "actions without a method are skipped";
  // No state of this name came out of the damaged list. Playing it must still end as finished, or
  // code that waits for IsFinished would hang.
  icon->GetComponent<Animator>()->Play("Appear");
  Frames(2);
  EXPECT_TRUE(icon->GetComponent<Animator>()->IsFinished());
}

}  // namespace
}  // namespace hotel::test
