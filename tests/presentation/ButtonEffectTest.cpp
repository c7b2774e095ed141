/*
 * Presses buttons that carry a ButtonEffect and checks their scale, material, lock and log
 * messages. MakeButton sets an object up while it is inactive and then wakes it, as the effect
 * looks at its fields and neighbours on waking. Tap sends a press and runs one frame, so a test
 * can count frames against the one-second lock. Clicks and log lines gather in the fixture, where
 * the tests read them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ButtonEffect.h"
#include "support/World.h"

namespace hotel::test {
namespace {

class ButtonFeel : public WorldTest {
 protected:
  // The sink writes into this fixture, so the destructor must put the old one back before `logs`
  // is gone.
  ButtonFeel() {
    previousSink = Log::SetSink([this](LogLevel, std::string_view text) { logs.emplace_back(text); });
  }
  ~ButtonFeel() override { Log::SetSink(previousSink); }

  // A button with an image and, unless told otherwise, an effect with two materials.
  GameObject* MakeButton(const std::string& name, std::vector<std::string> materials = {"normal", "pressed"}) {
    GameObject* o = Make(name);
    o->SetActive(false);  // fields first, as a scene sets them before the object wakes
    o->AddComponent<RectTransform>();
    o->AddComponent<Image>()->material = "normal";
    button = o->AddComponent<Button>();
    button->onClick.Add([this] { ++clicks; });
    o->AddComponent<EventTrigger>();
    effect = o->AddComponent<ButtonEffect>();
    effect->effects = std::move(materials);
    // Waking comes last: the effect judges its list of materials then, and would find it empty if
    // it woke when it was added.
    o->SetActive(true);
    Frames(1);
    return o;
  }
  void Tap(GameObject* o) {
    TapObject(*o);
    Frames(1);
  }
  bool Logged(const std::string& part) const {
    for (const auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  Log::Sink previousSink;
  std::vector<std::string> logs;
  // Both point at the parts of the button made last; a test that builds its own button sets
  // `button` itself.
  Button* button = nullptr;
  ButtonEffect* effect = nullptr;
  int clicks = 0;
};

TEST_F(ButtonFeel, ShrinksAndTakesThePressedMaterialWhileDown) {
  GameObject* o = MakeButton("Play");
  DeliverPointerEvent(o, PointerEventKind::Down);
  EXPECT_EQ(o->transform.localScale, Vec3(0.9f, 0.9f, 1));
  EXPECT_EQ(o->GetComponent<Image>()->material, "pressed");
  EXPECT_EQ(button->transition, ButtonTransition::None) << "the material swap replaces the tint";
  // Sliding off the button undoes the press without an Up event.
  DeliverPointerEvent(o, PointerEventKind::Exit);
  EXPECT_EQ(o->transform.localScale, Vec3(1, 1, 1));
  EXPECT_EQ(o->GetComponent<Image>()->material, "normal");
}

TEST_F(ButtonFeel, APressLocksTheButtonForASecond) {
  GameObject* o = MakeButton("Play");
  Tap(o);
  Tap(o);
  EXPECT_EQ(clicks, 1) << "a second press within the second is ignored";
  // The lock shows in IsInteractable(), not in this field. That keeps it apart from the screen's
  // own switch.
  EXPECT_TRUE(button->interactable) << "the lock leaves the screen's switch alone";
  // With the two frames run by the taps, 62 frames have passed since the first press.
  Frames(60);
  Tap(o);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonFeel, TheLockNeverReenablesAButtonTheScreenDisabled) {
  GameObject* o = MakeButton("Upgrade");
  Tap(o);
  button->SetInteractable(false);  // the screen turns it off meanwhile (no coins left)
  // The lock runs out during these frames. If its end simply set `interactable` to true, the
  // disabled button would come back on.
  Frames(70);
  EXPECT_FALSE(button->IsInteractable());
  Tap(o);
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(true);
  Tap(o);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonFeel, HidingTheScreenLiftsTheLock) {
  GameObject* panel = Make("Panel");
  GameObject* o = MakeButton("Close");
  o->SetParent(panel);
  Tap(o);
  EXPECT_FALSE(button->IsInteractable());
  // No frame runs between hiding, showing and the check, so it is the hiding or showing that lifts
  // the lock, not the passing of time.
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_TRUE(button->IsInteractable());
  Tap(o);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonFeel, AMissingThirdMaterialLeavesTheImageAsItIs) {
  GameObject* o = MakeButton("Play");
  // The list holds indexes 0 and 1, so 2 and 5 lie past its end. Those calls, and the one with no
  // button, must change nothing.
  effect->ApplyMaterial(2);
  ButtonEffect::ApplyMaterial(button, 5);
  ButtonEffect::ApplyMaterial(nullptr, 2);
  EXPECT_EQ(o->GetComponent<Image>()->material, "normal");
  // With a third entry, index 2 becomes valid at once, since the list is read at the time of the
  // call.
  effect->effects.push_back("disabled");
  ButtonEffect::ApplyMaterial(button, 2);
  EXPECT_EQ(o->GetComponent<Image>()->material, "disabled");
}

TEST_F(ButtonFeel, TooFewMaterialsTurnTheSwapOffWithAMessage) {
  GameObject* o = MakeButton("Play", {"normal"});
  // One material gives nothing to swap to, so the swap is off while the shrinking goes on.
  EXPECT_FALSE(effect->hasCustomMaterial);
  EXPECT_TRUE(Logged("MUST FILL effects WITH AT LEAST 2 MATERIAL"));
  DeliverPointerEvent(o, PointerEventKind::Down);
  EXPECT_EQ(o->transform.localScale, Vec3(0.9f, 0.9f, 1)) << "it still shrinks";
  EXPECT_EQ(o->GetComponent<Image>()->material, "normal");
}

TEST_F(ButtonFeel, OnAChildItDrivesTheParentButtonAndWithoutOneItSwitchesOff) {
  GameObject* parent = Make("Buy");
  parent->AddComponent<RectTransform>();
  button = parent->AddComponent<Button>();
  button->onClick.Add([this] { ++clicks; });
  GameObject* label = parent->CreateChild("Label");
  label->AddComponent<RectTransform>();
  auto* child = label->AddComponent<ButtonEffect>();
  Frames(1);
  // The label has no Button of its own, so the effect takes the one on its parent and locks that.
  EXPECT_EQ(child->button(), button);
  EXPECT_TRUE(Logged("does not come with EventTrigger"));
  Tap(parent);
  Tap(parent);
  EXPECT_EQ(clicks, 1) << "the parent's presses are locked";

  GameObject* lone = Make("Lone");
  auto* orphan = lone->AddComponent<ButtonEffect>();
  // The object is already active, so the effect wakes as it is added and has switched itself off
  // before any frame runs.
  EXPECT_FALSE(orphan->enabled());
  EXPECT_TRUE(Logged("THIS SCRIPT MUST BE ADD TO A BUTTON OR A CHILD OF A BUTTON"));
  EXPECT_TRUE(Logged("THIS SCRIPT MUST BE ADD TO A GAMEOBJECT THAT HAVE IMAGE COMPONENT"));
}

}  // namespace
}  // namespace hotel::test
