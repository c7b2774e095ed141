/*
 * Checks single UI elements: image fill, buttons pressed by path, click actions bound by name,
 * toggles, input fields and scroll views. The tests build elements on a canvas and work them
 * through taps, path presses or direct setters, then compare the element's fields and the lines
 * its listeners left in the journal j. Since press, click and value listeners write to the same
 * journal, its lines also prove the order in which they ran.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/InputField.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTestSupport.h"

namespace hotel::test {
namespace {

using Lines = std::vector<std::string>;

class Elements : public UiFixture {};

TEST_F(Elements, FillAmountIsKeptAsGivenWithinZeroToOne) {
  struct Case {
    float given, stored;
  };
  // NaN compares false with both bounds, so a plain clamp could let it through; the setter has to
  // turn it into 0. Values within range must come back bit for bit, hence the exact comparison
  // below.
  const Case cases[] = {{0.37f, 0.37f},
                        {0, 0},
                        {1, 1},
                        {-0.2f, 0},
                        {1.7f, 1},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {std::numeric_limits<float>::infinity(), 1}};
  auto* image = Make("Clock")->AddComponent<Image>();
  image->fillMethod = FillMethod::Radial360;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    image->SetFillAmount(c.given);
    EXPECT_EQ(image->fillAmount, c.stored);
    EXPECT_EQ(image->FillAmount(), c.stored);
  }
  // A value straight from data is brought into range when the image wakes.
  GameObject* o = Make("FromData");
  // With the object off, 3 can be written to the field before Awake runs. Switching it on is what
  // clamps the value to 1.
  o->SetActive(false);
  auto* loaded = o->AddComponent<Image>();
  loaded->fillAmount = 3;
  o->SetActive(true);
  EXPECT_EQ(loaded->fillAmount, 1.f);
}

TEST_F(Elements, ButtonsArePressedByPathAsAFingerWould) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* pause = canvas->CreateChild("PauseState");
  GameObject* resume = ButtonAt(pause, "ResumeButton", {640, 360}, {200, 80});
  resume->CreateChild("Label");
  auto* trigger = resume->AddComponent<EventTrigger>();
  // The "down" line shows that PressByPath sends a real press through the pointer events and does
  // not just call the click listeners.
  trigger->Add(PointerEventKind::Down, [&] { j.Add("down"); });

  EXPECT_TRUE(Button::PressByPath(engine, "Canvas/PauseState/ResumeButton"));
  EXPECT_EQ(j.Take(), (Lines{"down", "click ResumeButton"}));
  EXPECT_TRUE(Button::PressByPath(*scene, "Canvas/PauseState/ResumeButton/Label")) << "the label's button";
  EXPECT_EQ(j.Take(), (Lines{"down", "click ResumeButton"}));

  resume->GetComponent<Button>()->SetInteractable(false);
  EXPECT_FALSE(Button::PressByPath(engine, "Canvas/PauseState/ResumeButton"));
  EXPECT_EQ(j.Take(), (Lines{"down"})) << "the finger still lands; the button does not react";
  resume->GetComponent<Button>()->SetInteractable(true);
  pause->SetActive(false);
  EXPECT_FALSE(Button::PressByPath(engine, "Canvas/PauseState/ResumeButton")) << "hidden screens cannot be pressed";
  EXPECT_FALSE(Button::PressByPath(*scene, "Canvas/PauseState/ResumeButton"));
  EXPECT_FALSE(Button::PressByPath(engine, "Canvas/Nowhere"));
  EXPECT_FALSE(Button::PressByPath(engine, ""));
  EXPECT_TRUE(j.Take().empty());
}

TEST_F(Elements, BoundActionsCallRegisteredMethodsWithTheirArgument) {
  struct Panel : Component {
    std::vector<std::string> calls;
  };
  UiActions::Global().RegisterMethod<Panel>(
      "Panel.OnClickCondition", [](Panel& p, const std::string& arg) { p.calls.push_back("condition " + arg); });
  GameObject* canvas = MakeCanvas("Canvas");
  auto* panel = canvas->AddComponent<Panel>();
  GameObject* b = ButtonAt(canvas, "Condition", {640, 360}, {100, 100});
  auto* button = b->GetComponent<Button>();
  // An entry is a target, a registered method name and the argument passed to it as a string. The
  // second entry has no target and an unregistered name, and must not disturb the first.
  button->clickActions = {{canvas, "Panel.OnClickCondition", "2"}, {nullptr, "Panel.Missing", ""}};
  Tap({640, 360});
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"condition 2"}));
  EXPECT_EQ(j.Take(), (Lines{"click Condition"})) << "code listeners run first, an unknown method is skipped";
}

TEST_F(Elements, TogglesFlipOnClickAndReportOnlyChanges) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* o = Element(canvas, "Music", {640, 360}, {80, 80});
  o->AddComponent<Image>();
  GameObject* mark = o->CreateChild("Check");
  auto* toggle = o->AddComponent<Toggle>();
  toggle->checkmark = mark;
  // Done before the listener is added and without notifying, yet it still has to hide the
  // checkmark.
  toggle->SetIsOnWithoutNotify(false);
  toggle->onValueChanged.Add([&](bool on) { j.Add(on ? "on" : "off"); });
  EXPECT_FALSE(mark->activeSelf());
  Tap({640, 360});
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(mark->activeSelf());
  // The tap already turned it on, so this is no change and adds no line; the press after it gives
  // the "off".
  toggle->SetIsOn(true);
  EXPECT_TRUE(Button::PressByPath(engine, "Canvas/Music"));
  EXPECT_EQ(j.Take(), (Lines{"on", "off"}));
  toggle->interactable = false;
  Tap({640, 360});
  EXPECT_FALSE(toggle->isOn);
}

TEST_F(Elements, InputFieldsEditWithinTheirLimitAndEndWhenTheFingerLeaves) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* o = Element(canvas, "Code", {640, 500}, {300, 60});
  o->AddComponent<Image>();
  auto* field = o->AddComponent<InputField>();
  field->characterLimit = 4;
  field->onEndEdit.Add([&](const std::string& t) { j.Add("end " + t); });
  ButtonAt(canvas, "Redeem", {640, 200}, {200, 80});

  field->AppendInput("x");
  EXPECT_EQ(field->text, "") << "typing goes nowhere until focused";
  Tap({640, 500});
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(ui->FocusedField(), field);
  // Two characters in three bytes. Of "llo" only "ll" still fits the limit of 4, which makes five
  // bytes. The later Backspace calls must remove both bytes of the accented letter together, or a
  // broken sequence would remain.
  field->AppendInput("h\xC3\xA9");  // "hé"
  field->AppendInput("llo");
  EXPECT_EQ(field->text, "h\xC3\xA9ll") << "four characters, not four bytes";
  field->Backspace();
  EXPECT_EQ(field->text, "h\xC3\xA9l");
  field->Backspace();
  field->Backspace();
  EXPECT_EQ(field->text, "h") << "a two-byte character goes in one";
  // The tap lands on another element, so the field loses focus first and reports its end before
  // the button clicks.
  Tap({640, 200});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(j.Take(), (Lines{"end h", "click Redeem"}));

  // Works without focus, cuts the text to the first 4 characters and reports the end like an edit
  // by hand.
  field->Submit("GIFT2024");
  EXPECT_EQ(field->text, "GIFT");
  EXPECT_EQ(j.Take(), (Lines{"end GIFT"}));
  // The literal is split because a hex escape takes in every hex digit after it, so "a" and "b"
  // would join the last \x80. The two stray bytes together count as one character, which with "a"
  // and "b" makes 3.
  EXPECT_EQ(InputField::CharacterCount("\x80\x80"
                                       "ab"),
            3u)
      << "stray bytes count, without crashing";
}

TEST_F(Elements, ScrollViewsKeepTheirOffsetWithinTheContent) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* viewport = Element(canvas, "Ladder", {640, 360}, {1000, 300});
  auto* scroll = viewport->AddComponent<ScrollView>();
  GameObject* content = viewport->CreateChild("Content");
  auto* crt = content->AddComponent<RectTransform>();
  crt->anchorMin = crt->anchorMax = crt->pivot = {0, 1};
  crt->sizeDelta = {3000, 300};
  scroll->content = crt;
  scroll->vertical = false;

  EXPECT_EQ(scroll->ScrollRange(), Vec2(2000, 0));
  // The range is content minus viewport: 3000 - 1000 = 2000 across and 300 - 300 = 0 down, so
  // {2500, 80} becomes {2000, 0}. The content moves against the offset, hence the negative
  // position.
  scroll->SetContentOffset({2500, 80});
  EXPECT_EQ(scroll->ContentOffset(), Vec2(2000, 0));
  EXPECT_EQ(crt->anchoredPosition, Vec2(-2000, 0));
  scroll->SetHorizontalNormalizedPosition(0.25f);
  EXPECT_EQ(scroll->ContentOffset().x, 500.f);
  EXPECT_EQ(crt->anchoredPosition.x, -500.f);
  // 500 - 800 = -300, which is held at 0.
  scroll->ScrollBy({-800, 0});
  EXPECT_EQ(scroll->ContentOffset().x, 0.f);
  scroll->SetNormalizedPosition({std::numeric_limits<float>::quiet_NaN(), 2});
  EXPECT_EQ(scroll->NormalizedPosition(), Vec2(0, 0));

  // Content shorter than its viewport cannot scroll.
  crt->sizeDelta = {600, 300};
  // 600 - 1000 would be -400; the range stops at 0, so a normalized position of 1 also gives
  // offset 0.
  EXPECT_EQ(scroll->ScrollRange(), Vec2(0, 0));
  scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_EQ(scroll->ContentOffset(), Vec2(0, 0));
}

}  // namespace
}  // namespace hotel::test
