/*
 * Checks the assistant's two hands and the slots that mirror them on screen. Items come in through
 * Give and go out either as a delivery by RemoveItem or as a throw by ThrowItem, which a tap on a
 * slot also reaches. Slots follow these changes through the assistant's OnTakeFood and
 * OnRemoveFood events and show a copy of the food. GameController counts the throws, and a refused
 * throw leaves the item in the hand and shows a bubble instead.
 */
#include <gtest/gtest.h>

#include "core/GameController.h"
#include "gameplay/RightHandSlotTrack.h"
#include "gameplay/staff/AssistantWorld.h"

namespace hotel::test {
namespace {

class Hands : public AssistantWorld {
 protected:
  Hands() {
    AddItem(5);
    AddItem(7);
    AddItem(9, false);  // cannot be thrown away
    AddFactories();
    AddAssistant();
    session = Make("GameController")->AddComponent<GameController>();
  }
  GameController* session = nullptr;
};

TEST_F(Hands, FillLeftThenRightAndLeftAgainAfterADelivery) {
  int takes = 0;
  assistant->OnTakeFood.AddListener(nullptr, [&] { ++takes; });
  EXPECT_TRUE(assistant->CanHoldItem());
  Food* first = Give(5);
  EXPECT_EQ(first->gameObject().parent(), assistant->hands[0].Get());
  EXPECT_EQ(first->gameObject().transform.localPosition, Vec3());
  Give(7);
  EXPECT_EQ(Held(0), 5);
  EXPECT_EQ(Held(1), 7);
  EXPECT_FALSE(assistant->CanHoldItem());
  EXPECT_EQ(takes, 2);

  assistant->RemoveItem(5);  // delivered
  EXPECT_EQ(Held(0), 0);
  EXPECT_EQ(assistant->hands[0]->childCount(), 0u);
  EXPECT_TRUE(assistant->CanHoldItem());
  // The left hand is free again while the right still holds 7, so the new item goes left.
  Give(9);
  EXPECT_EQ(Held(0), 9);
  EXPECT_EQ(Held(1), 7);
}

TEST_F(Hands, HaveAndRemoveLookAtBothHandsLeftFirst) {
  Give(7);
  Give(7);
  // With the same id in both hands, this pointer tells which of the two copies a removal leaves
  // behind.
  Food* right = assistant->handItems[1].Get();
  EXPECT_TRUE(assistant->HaveItem(7));
  EXPECT_FALSE(assistant->HaveItem(5));
  int removals = 0;
  assistant->OnRemoveFood.AddListener(nullptr, [&] { ++removals; });
  assistant->RemoveItem(5);  // not held: nothing happens
  EXPECT_EQ(removals, 0);
  assistant->RemoveItem(7);
  EXPECT_EQ(Held(0), 0);
  EXPECT_EQ(assistant->handItems[1].Get(), right);
  EXPECT_EQ(removals, 1);
  EXPECT_EQ(foods->foodsPool.size(), 1u) << "the delivered item went back to the pool";
  EXPECT_TRUE(assistant->HaveItem(7));
  assistant->RemoveItem(7);
  EXPECT_FALSE(assistant->HaveItem(7));
}

TEST_F(Hands, HiddenItemsStayHeld) {
  Food* a = Give(5);
  assistant->HideItems();
  // Hiding only deactivates the object; the hand keeps its reference, so HaveItem still finds it.
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_TRUE(assistant->HaveItem(5));
  assistant->ShowItems();
  EXPECT_TRUE(a->gameObject().activeSelf());
}

TEST_F(Hands, AThrowableItemIsThrownAwayAndTheSlotEmpties) {
  HandItemSlot* left = AddSlot(0);
  HandItemSlot* right = AddSlot(1);
  Frames(1);  // slots start listening
  Give(5);
  Give(7);
  ASSERT_TRUE(left->activeFood);
  EXPECT_EQ(left->activeFood->FoodId(), 5);
  // The slot shows a food object of its own, parented to the slot, while the held one hangs on the
  // hand.
  EXPECT_EQ(left->activeFood->gameObject().parent(), &left->gameObject());
  EXPECT_EQ(left->activeFood->gameObject().transform.localPosition, Vec3(0, 0.05f, -0.1f));
  EXPECT_EQ(left->shownSprite, "filled");
  ASSERT_TRUE(right->activeFood);
  EXPECT_EQ(right->activeFood->FoodId(), 7);

  // The pointer is saved before the tap because the slot then clears activeFood. The copy is only
  // deactivated, so it can still be looked at afterwards.
  Food* shownCopy = right->activeFood.Get();
  right->OnSelect();  // the player taps the right slot
  EXPECT_EQ(session->throwCount, 1);
  EXPECT_EQ(Held(1), 0);
  EXPECT_EQ(Held(0), 5);
  EXPECT_FALSE(right->activeFood);
  EXPECT_EQ(right->shownSprite, "empty");
  EXPECT_FALSE(shownCopy->gameObject().activeSelf());
  EXPECT_TRUE(left->activeFood) << "the other slot keeps its copy";
  EXPECT_EQ(sounds, (std::vector<std::string>{"throw_item"})) << "the throw is heard, no refusal";
  EXPECT_TRUE(Bubbles("FullHandBubble").empty());
  right->OnSelect();  // an empty slot: nothing
  EXPECT_EQ(Held(0), 5);
  EXPECT_EQ(session->throwCount, 1);
  // Condition 1 keeps the full-hand message from being sent, but it does not stop the throw or its
  // count.
  levels->currentLevel->conditions = {1};  // throwing away breaks this level: still counted
  left->OnSelect();
  EXPECT_EQ(session->throwCount, 2);
  EXPECT_FALSE(assistant->HaveItem(5));
}

TEST_F(Hands, ANonThrowableItemIsRefusedWithTheFullHandBubbleFor800Ms) {
  BusLog rec;
  bus->AddSubcriber(PellMessageType::OnFullHand, &rec);
  Give(9);
  assistant->ThrowItem(0);
  EXPECT_EQ(Held(0), 9) << "kept";
  EXPECT_EQ(session->throwCount, 0);
  // "error" is the clip name that AddAssistant gives to errorHandClip.
  EXPECT_EQ(sounds, (std::vector<std::string>{"error"}));
  EXPECT_EQ(rec.Count(PellMessageType::OnFullHand), 1);
  ASSERT_EQ(Bubbles("FullHandBubble").size(), 1u);
  EXPECT_TRUE(assistant->bubble->activeSelf());
  const Vec3 holder = assistant->bubble->transform.position();
  EXPECT_EQ(Bubbles("FullHandBubble")[0]->transform.position(), holder - Vec3(0, 0, 0.1f));
  // The bubble is still there at 0.7 seconds and gone at 0.85, on either side of its 0.8.
  RunRealtime(0.7);
  EXPECT_EQ(Bubbles("FullHandBubble").size(), 1u);
  RunRealtime(0.15);
  EXPECT_TRUE(Bubbles("FullHandBubble").empty());
  EXPECT_FALSE(assistant->bubble->activeSelf());
  // rec is local to this test, so the bus must let go of it before it goes out of scope.
  bus->RemoveSubcriber(PellMessageType::OnFullHand, &rec);
}

TEST_F(Hands, ADestroyedSlotStopsListening) {
  HandItemSlot* left = AddSlot(0);
  AddSlot(1);
  Frames(1);
  // Each slot adds one listener to the event, so destroying one of the two must bring the count
  // down to 1.
  EXPECT_EQ(assistant->OnTakeFood.Count(), 2u);
  Destroy(&left->gameObject());
  Frames(1);
  EXPECT_EQ(assistant->OnTakeFood.Count(), 1u);
  EXPECT_EQ(assistant->OnRemoveFood.Count(), 1u);
  // Taking and removing an item fires both events once more, now with one slot gone.
  Give(5);
  assistant->RemoveItem(5);
  EXPECT_EQ(Held(0), 0);
}

TEST_F(Hands, ATrackerFollowsTheNamedSlotKeepingItsDepth) {
  HandItemSlot* right = AddSlot(1);
  right->gameObject().transform.localPosition = {-8.5f, -5.25f, 1};
  auto* tracker = Make("Tracker")->AddComponent<RightHandSlotTrack>();
  tracker->targetName = "RightSlot";
  tracker->gameObject().transform.localPosition = {0, 0, -3};
  Frames(1);
  EXPECT_EQ(tracker->target.Get(), &right->gameObject());
  // x and y come from the slot, while z stays at the tracker's own -3 and not the slot's 1.
  EXPECT_EQ(tracker->gameObject().transform.position(), Vec3(-8.5f, -5.25f, -3));
  right->gameObject().transform.localPosition = {2, 3, 1};
  Frames(1);
  EXPECT_EQ(tracker->gameObject().transform.position(), Vec3(2, 3, -3));
}

TEST_F(Hands, OutOfRangeAndEmptyThrowsDoNothing) {
  // -1 and 2 lie outside the two hands, 0 and 1 are empty; none of them may count as a refusal
  // with its sound and bubble.
  for (int index : {-1, 0, 1, 2}) assistant->ThrowItem(index);
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(Bubbles("FullHandBubble").empty());
}

}  // namespace
}  // namespace hotel::test
