/*
 * Checks where a tap ends up: on which canvas and element, whether a button clicks, and whether
 * the tap goes on to the world. Buttons log their clicks in the journal j, while world.taps
 * collects what no UI element took, so the two together show who received a tap. Most tests send
 * taps with Tap; the frame and press tests queue them in the InputSystem, where they take effect
 * when Frames runs. Elements are placed by centre and size on a 1280 by 720 canvas.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestSupport.h"

namespace hotel::test {
namespace {

using Lines = std::vector<std::string>;

class Taps : public UiFixture {};

TEST_F(Taps, TheHigherCanvasWinsWhereCanvasesOverlap) {
  GameObject* hud = MakeCanvas("Hud", 0);
  GameObject* popup = MakeCanvas("Popup", 10);
  ButtonAt(hud, "Back", {640, 360}, {1280, 720});
  ButtonAt(popup, "Front", {640, 360}, {200, 100});
  EXPECT_TRUE(Tap({640, 360}));
  // Front covers x 540 to 740 and y 310 to 410, so this point lies outside it and falls to the
  // full-size Back on the lower canvas.
  EXPECT_TRUE(Tap({100, 100}));
  EXPECT_EQ(j.Take(), (Lines{"click Front", "click Back"}));
  popup->GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_TRUE(Tap({640, 360}));
  EXPECT_EQ(j.Take(), (Lines{"click Back"})) << "orders are read at the tap";
  EXPECT_TRUE(world.taps.empty());
}

TEST_F(Taps, WithinACanvasTheLastDrawnSiblingWinsAndHiddenOrDeafOnesAreSkipped) {
  GameObject* canvas = MakeCanvas("Canvas");
  ButtonAt(canvas, "A", {640, 360}, {300, 300});
  GameObject* b = ButtonAt(canvas, "B", {640, 360}, {100, 100});
  Tap({640, 360});
  EXPECT_EQ(j.Take(), (Lines{"click B"}));
  b->SetActive(false);
  Tap({640, 360});
  EXPECT_EQ(j.Take(), (Lines{"click A"})) << "inactive elements are not hit";
  b->SetActive(true);
  b->GetComponent<Image>()->raycastTarget = false;
  Tap({640, 360});
  EXPECT_EQ(j.Take(), (Lines{"click A"})) << "an element that is no raycast target lets the tap through";
  b->GetComponent<Image>()->raycastTarget = true;
  b->GetComponent<Image>()->SetEnabled(false);
  Tap({640, 360});
  EXPECT_EQ(j.Take(), (Lines{"click A"})) << "nor does a disabled image";
  canvas->GetComponent<Canvas>()->SetEnabled(false);
  Tap({640, 360});
  EXPECT_TRUE(j.Take().empty()) << "a disabled canvas is not hit at all";
  // The earlier taps were all taken by A or B. Just the last one, with the canvas disabled, got
  // through to the world.
  EXPECT_EQ(world.taps.size(), 1u);
}

TEST_F(Taps, ATapOnNoUiGoesOnToTheWorld) {
  GameObject* canvas = MakeCanvas("Canvas");
  ButtonAt(canvas, "Pause", {1240, 680}, {60, 60});
  canvas->CreateChild("EmptyGroup");  // a full-screen object without a graphic
  // True although no UI was hit: the result also covers a tap that the world takes.
  EXPECT_TRUE(Tap({300, 300}));
  ASSERT_EQ(world.taps.size(), 1u);
  EXPECT_EQ(world.taps[0], Screen({300, 300}));
  EXPECT_FALSE(ui->IsPointerOverUi(Screen({300, 300})));
  EXPECT_TRUE(ui->IsPointerOverUi(Screen({1240, 680})));
  // Through the frame, as the window and the scripts deliver it.
  InputSystem::Of(engine)->QueueTap(Screen({1240, 680}));
  // Both taps are handled in the same frame, and each is tested by itself: the first clicks Pause,
  // the second becomes the world's second tap.
  InputSystem::Of(engine)->QueueTap(Screen({10, 10}));
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"click Pause"}));
  EXPECT_EQ(world.taps.size(), 2u);
  EXPECT_TRUE(ui->PointerWentDownThisFrame());
  Frames(1);
  EXPECT_FALSE(ui->PointerWentDownThisFrame());
}

TEST_F(Taps, LabelsPassTheClickToTheirButtonAndBlockersSwallowTaps) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* button = ButtonAt(canvas, "Play", {640, 360}, {200, 80});
  GameObject* label = button->CreateChild("Label");
  label->AddComponent<Text>()->text = "Play";
  // The hit is the label, drawn over its button. The click then goes up to the nearest button, so
  // HitTest and the clicked object may differ.
  EXPECT_EQ(ui->HitTest(Screen({640, 360})), label);
  Tap({640, 360});
  EXPECT_EQ(j.Take(), (Lines{"click Play"}));

  // A full-screen blocker above the world: taken, though nothing reacts.
  GameObject* blocker = Element(canvas, "Blocker", {640, 360}, {1280, 720});
  // A fully transparent image still counts as a hit. As the last sibling it also covers Play, so
  // the tap at the centre no longer clicks.
  blocker->AddComponent<Image>()->color = Color::Clear();
  EXPECT_TRUE(Tap({100, 100}));
  EXPECT_TRUE(Tap({640, 360}));
  EXPECT_TRUE(j.Take().empty());
  EXPECT_TRUE(world.taps.empty());
}

TEST_F(Taps, ADisabledButtonStillStopsTheTapButDoesNotClick) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* b = ButtonAt(canvas, "Buy", {640, 360}, {200, 80});
  b->GetComponent<Button>()->interactable = false;
  EXPECT_TRUE(Tap({640, 360}));
  EXPECT_TRUE(j.Take().empty());
  EXPECT_TRUE(world.taps.empty());
}

TEST_F(Taps, CanvasGroupsAndMasksShapeWhatIsHit) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* panel = Element(canvas, "Panel", {640, 360}, {400, 400});
  ButtonAt(panel, "Inside", {200, 200}, {100, 100});
  // The panel spans x 440 to 840, and child positions count from its corner, so Overhang is
  // centred on x 440 and spans 390 to 490. A tap at 420 hits it outside the panel, one at 460
  // inside; the mask added later cuts off just the first.
  ButtonAt(panel, "Overhang", {0, 200}, {100, 100});  // half outside the panel, on its left
  auto* group = panel->AddComponent<CanvasGroup>();

  group->interactable = false;
  EXPECT_TRUE(Tap({640, 360}));
  EXPECT_TRUE(j.Take().empty()) << "a non-interactable group stops taps without clicks";
  group->interactable = true;
  group->blocksRaycasts = false;
  EXPECT_TRUE(Tap({640, 360}));
  EXPECT_EQ(world.taps.size(), 1u) << "a group that blocks no raycasts lets taps through";
  group->blocksRaycasts = true;

  Tap({420, 360});  // the left half of Overhang, outside the panel
  EXPECT_EQ(j.Take(), (Lines{"click Overhang"}));
  panel->AddComponent<RectMask>();
  Tap({420, 360});
  EXPECT_TRUE(j.Take().empty()) << "a mask clips its subtree's taps";
  Tap({460, 360});
  EXPECT_EQ(j.Take(), (Lines{"click Overhang"}));
}

TEST_F(Taps, PressAndReleaseClickOnlyWhenReleasedOnTheElement) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* b = ButtonAt(canvas, "Ok", {640, 360}, {200, 100});
  auto* button = b->GetComponent<Button>();
  auto* trigger = b->AddComponent<EventTrigger>();
  trigger->Add(PointerEventKind::Down, [&] {
    j.Add("down");
    // The button reaches from x 540 to 740, so the press at 730 is inside. At half size about its
    // centre it would end at 690, and a release tested against the shrunken shape would miss.
    b->transform.localScale = {0.5f, 0.5f, 1};  // a press effect
  });
  trigger->Add(PointerEventKind::Up, [&] {
    j.Add("up");
    b->transform.localScale = {1, 1, 1};
  });
  trigger->Add(PointerEventKind::Exit, [&] { j.Add("exit"); });
  auto* input = InputSystem::Of(engine);

  // Pressed at the edge: the press effect shrinks it, the release still counts.
  input->QueueDown(Screen({730, 360}));
  Frames(1);
  EXPECT_TRUE(button->IsPressed());
  input->QueueUp(Screen({730, 360}));
  Frames(1);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(j.Take(), (Lines{"down", "up", "click Ok"}));

  input->QueueDown(Screen({640, 360}));
  input->QueueUp(Screen({100, 100}));
  Frames(1);
  // The pressed button gets its "up" even though the finger left it. The release point has no UI,
  // but a press that began on a button does not turn into a world tap.
  EXPECT_EQ(j.Take(), (Lines{"down", "up", "exit"})) << "released elsewhere: no click";
  EXPECT_TRUE(world.taps.empty());

  EXPECT_TRUE(Tap({640, 360}));
  EXPECT_EQ(j.Take(), (Lines{"down", "up", "click Ok"})) << "a tap is a press and a release";
}

TEST_F(Taps, ListenersOfADeadOwnerAreDropped) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* b = ButtonAt(canvas, "Ok", {640, 360}, {200, 100});
  GameObject* screen = Make("Screen");
  auto* owner = screen->AddComponent<EventTrigger>();
  int calls = 0;
  // The listener is tied to a component on another object than the button. Once that owner is
  // destroyed the counter stays at 1, while the button's own click line is still written.
  b->GetComponent<Button>()->onClick.Add(owner, [&] { ++calls; });
  Tap({640, 360});
  Destroy(screen);
  Frames(1);
  Tap({640, 360});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(j.Take(), (Lines{"click Ok", "click Ok"}));
}

}  // namespace
}  // namespace hotel::test
