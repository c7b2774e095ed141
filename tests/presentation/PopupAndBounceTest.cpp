/*
 * Runs a selected object's bounce and a message popup frame by frame, and checks them at chosen
 * moments. The bounce is read from the object's scale, the popup from whether its object still
 * exists. Some popup checks freeze the game clock, which tells waits on game time from waits on
 * real time.
 */
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/selection/Selectable.h"
#include "platform/ui/Text.h"
#include "presentation/MessagePopup.h"
#include "presentation/TweenScale.h"
#include "support/World.h"

namespace hotel::test {
namespace {

class Feel : public WorldTest {
 protected:
  void Seconds(double s) {
    // The small margin keeps rounding in the sum from adding one frame too many.
    for (double t = 0; t < s - 1e-9; t += kStep) engine.Frame(kStep);
  }
  // The tap is only queued here, so a frame has to run before a popup can react to it.
  void TapScreen() { InputSystem::Of(engine)->QueueTap({640, 360}); }
  MessagePopup* MakePopup() {
    GameObject* o = Make("Popup");
    o->SetActive(false);
    auto* label = o->CreateChild("Text")->AddComponent<Text>();
    auto* popup = o->AddComponent<MessagePopup>();
    popup->text = label;
    o->SetActive(true);
    return popup;
  }
};

TEST_F(Feel, ASelectedObjectBouncesUpUnderAndBack) {
  GameObject* desk = Make("Desk");
  desk->transform.localScale = {2, 2, 1};
  auto* selectable = desk->AddComponent<Selectable>();
  desk->AddComponent<TweenScale>();
  Frames(1);
  selectable->Select();
  Seconds(0.16);
  // The bounce is relative to the resting scale of 2: up to about 1.15 times (2.3), then under to
  // 0.93 times (1.86), then back to exactly 2.
  EXPECT_NEAR(desk->transform.localScale.x, 2.3f, 0.05f);
  Seconds(0.16);
  EXPECT_NEAR(desk->transform.localScale.x, 1.86f, 0.05f);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(desk->transform.localScale.x, 2);
  EXPECT_FLOAT_EQ(desk->transform.localScale.z, 1);
  // Taps in a row never leave it grown.
  for (int i = 0; i < 5; ++i) {
    // Each selection interrupts the bounce before it. If a bounce took the scale of that moment as
    // its rest, the desk would end up larger than 2.
    selectable->Select();
    Seconds(0.05);
  }
  Seconds(0.6);
  EXPECT_FLOAT_EQ(desk->transform.localScale.x, 2);
}

TEST_F(Feel, APopupStaysThroughAnEarlyTapAndGoesByItself) {
  MessagePopup* popup = MakePopup();
  // The Ref turns false once the object is gone, when `popup` itself may no longer be used.
  Ref<GameObject> shown(&popup->gameObject());
  Seconds(0.2);
  TapScreen();
  Seconds(0.1);
  EXPECT_TRUE(shown) << "a tap 0.2 s in does not close it";
  Seconds(1.0);
  EXPECT_FALSE(shown) << "gone after 1.25 s";
}

TEST_F(Feel, APopupGoesAtATapOnceSeenEvenWhileTheLevelIsFrozen) {
  MessagePopup* popup = MakePopup();
  popup->Init("Serve 5 guests");
  EXPECT_EQ(popup->text->text, "Serve 5 guests");
  Ref<GameObject> shown(&popup->gameObject());
  Seconds(0.5);
  TapScreen();
  Seconds(0.05);
  EXPECT_FALSE(shown);

  // With the clock frozen (the target screen), the grace never runs out, and the popup
  // leaves on real time.
  Time::SetTimeScale(0);
  MessagePopup* frozen = MakePopup();
  Ref<GameObject> still(&frozen->gameObject());
  // In real time 0.6 s is past the grace, yet the tap is refused because game time stands still.
  // At 1.35 s the popup has left by itself.
  Seconds(0.6);
  TapScreen();
  Seconds(0.05);
  EXPECT_TRUE(still);
  Seconds(0.7);
  EXPECT_FALSE(still);
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace hotel::test
