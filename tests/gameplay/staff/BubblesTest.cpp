/*
 * Checks the bubbles the assistant shows over its head: which picture appears, how long it stays
 * and whether OnFullHand is sent. The fixture records that message on the bus while ThrowBubble is
 * called directly with each type. A bubble lasts 0.8 seconds of real time, so the tests wait 0.85
 * to see it gone. The pictures hang on the assistant while the holder is switched on and off
 * separately, which is why both are checked.
 */
#include <gtest/gtest.h>

#include "gameplay/staff/AssistantWorld.h"

namespace hotel::test {
namespace {

class Bubble : public AssistantWorld {
 protected:
  Bubble() {
    AddItem(12);
    AddFactories();
    AddAssistant();
    bus->AddSubcriber(PellMessageType::OnFullHand, &rec);
  }
  // The bus belongs to the base fixture and outlives rec, so rec has to be unsubscribed first.
  ~Bubble() override { bus->RemoveSubcriber(PellMessageType::OnFullHand, &rec); }
  BusLog rec;
};

TEST_F(Bubble, EachTypeShowsItsPictureAndOnlyTheFullHandOneTellsTheTutorials) {
  struct Case {
    BubbleType type;
    // A 1 in this list is what silences the message: {0, 2} still sends it, {0, 1} does not.
    std::vector<int> conditions;
    const char* picture;
    int fullHandMessages;
  };
  const Case cases[] = {
      {BubbleType::FULLHAND, {}, "FullHandBubble", 1},     {BubbleType::FULLHAND, {0, 2}, "FullHandBubble", 1},
      {BubbleType::FULLHAND, {0, 1}, "FullHandBubble", 0},  // the level forbids throwing away
      {BubbleType::WORKING, {}, "BusyBubble", 0},          {BubbleType::NOROOM, {}, "FullHandBubble", 0},
  };
  for (const Case& c : cases) {
    levels->currentLevel->conditions = c.conditions;
    rec.heard.clear();
    assistant->ThrowBubble(c.type, 0);
    EXPECT_EQ(Bubbles(c.picture).size(), 1u) << static_cast<int>(c.type);
    EXPECT_EQ(rec.Count(PellMessageType::OnFullHand), c.fullHandMessages) << static_cast<int>(c.type);
    // The wait also clears the bubble away before the next case counts its pictures.
    RunRealtime(0.85);
    EXPECT_TRUE(Bubbles(c.picture).empty());
    EXPECT_FALSE(assistant->bubble->activeSelf());
  }
}

TEST_F(Bubble, MissingShowsThePictureOfTheNeededItemAndReturnsIt) {
  assistant->ThrowBubble(BubbleType::MISSING, 12);
  std::vector<HotelProduct*> shown;
  assistant->gameObject().GetComponentsInChildren(shown);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->FoodId(), 12);
  EXPECT_EQ(shown[0]->gameObject().transform.position(), assistant->bubble->transform.position() - Vec3(0, 0, 0.1f));
  EXPECT_TRUE(assistant->bubble->activeSelf());
  RunRealtime(0.85);
  EXPECT_FALSE(assistant->bubble->activeSelf());
  // The picture goes back to the pool 0.1 seconds after the bubble ends, at about 0.9 seconds, so
  // the pool is checked at 1.0.
  RunRealtime(0.15);
  EXPECT_EQ(products->foodsPool.size(), 1u);
  EXPECT_EQ(products->foodsPool[0].Get(), shown[0]);

  // With no valid item to show, the holder still appears but stays without a picture.
  for (int none : {0, -3}) {
    assistant->ThrowBubble(BubbleType::MISSING, none);
    EXPECT_TRUE(assistant->bubble->activeSelf());
    std::vector<HotelProduct*> any;
    assistant->gameObject().GetComponentsInChildren(any);
    EXPECT_TRUE(any.empty());
    RunRealtime(0.85);
  }
  EXPECT_EQ(rec.Count(PellMessageType::OnFullHand), 0);
}

TEST_F(Bubble, OverlappingBubblesHideTheHolderWhenTheFirstEnds) {
  assistant->ThrowBubble(BubbleType::WORKING, 0);
  RunRealtime(0.4);
  assistant->ThrowBubble(BubbleType::FULLHAND, 0);
  // At 0.85 seconds the first bubble, due at 0.8, has ended and switched off the shared holder.
  // The second started at 0.4 and keeps its picture until 1.2.
  RunRealtime(0.45);
  EXPECT_FALSE(assistant->bubble->activeSelf());
  EXPECT_TRUE(Bubbles("BusyBubble").empty());
  EXPECT_EQ(Bubbles("FullHandBubble").size(), 1u);
  RunRealtime(0.4);
  EXPECT_TRUE(Bubbles("FullHandBubble").empty());
}

TEST_F(Bubble, UnsetPicturesAndHolderAreTolerated) {
  assistant->bubbleObject.clear();
  assistant->bubble = nullptr;
  for (auto t : {BubbleType::FULLHAND, BubbleType::WORKING, BubbleType::MISSING, BubbleType::NOROOM})
    assistant->ThrowBubble(t, 12);
  RunRealtime(1.0);
  // The message does not depend on a picture, and of the four types only FULLHAND sends it.
  EXPECT_EQ(rec.Count(PellMessageType::OnFullHand), 1);
}

}  // namespace
}  // namespace hotel::test
