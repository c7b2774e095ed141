/*
 * Checks the two factories that hand out items, one for food that is carried and one for the
 * pictures shown on signs and in bubbles. Items and ingredients are added first and AddFactories
 * then makes both factories know them. Disposed objects return to a pool and are handed out again
 * for the same id, food at once and pictures after a tenth of a second. The last tests work out
 * what an item is worth from its ingredients, their saved levels and the coin boost.
 */
#include <gtest/gtest.h>

#include "gameplay/staff/StaffWorld.h"

namespace hotel::test {
namespace {

class Items : public StaffWorld {};

TEST_F(Items, FactoriesListDistinctIdsInTemplateOrderAndKnowOnlyThose) {
  AddItem(7);
  AddItem(5);
  // The two templates with id 7 differ only in being throwable, which lets the checks below tell
  // which one was used.
  AddItem(7, false);  // a second template of id 7
  AddFactories();
  EXPECT_EQ(foods->foodIds, (std::vector<int>{7, 5}));
  EXPECT_EQ(products->foodIds, (std::vector<int>{7, 5}));
  GameObject* parent = Make("Parent");
  EXPECT_EQ(foods->SpawnFoodById(99, parent), nullptr);
  EXPECT_EQ(products->SpawnFoodById(99, parent), nullptr);
  EXPECT_EQ(foods->GetFood(99), nullptr);
  // The first template answers questions; the last one is copied.
  ASSERT_NE(foods->GetFood(7), nullptr);
  EXPECT_TRUE(foods->GetFood(7)->isThrowable);
  Food* made = foods->SpawnFoodById(7, parent);
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->isThrowable);
  EXPECT_EQ(made->gameObject().parent(), parent);
  EXPECT_TRUE(made->gameObject().activeInHierarchy());
}

TEST_F(Items, ReturnedFoodIsReusedAndPlacedUnderTheNewParent) {
  AddItem(5);
  AddItem(6);
  AddFactories();
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  b->transform.localPosition = {3, 4, 0};
  // The new parent is moved and turned so that the checks can tell what a reused item takes over:
  // it gets the parent's position but keeps a world rotation of 0.
  b->transform.localRotationY = 180;
  Food* first = foods->SpawnFoodById(5, a);
  ASSERT_NE(first, nullptr);
  // The changed position and scale must not survive the trip through the pool.
  first->gameObject().transform.localPosition = {1, 1, 1};
  first->gameObject().transform.localScale = {2, 2, 2};
  first->DisposeFood();
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_EQ(first->gameObject().parent(), &foods->gameObject());
  first->DisposeFood();  // returned twice: still one spare copy
  EXPECT_EQ(foods->foodsPool.size(), 1u);

  EXPECT_NE(foods->SpawnFoodById(6, a), first) << "another id makes its own copy";
  Food* again = foods->SpawnFoodById(5, b);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(foods->foodsPool.empty());
  EXPECT_EQ(again->gameObject().parent(), b);
  EXPECT_TRUE(again->gameObject().activeInHierarchy());
  EXPECT_EQ(again->gameObject().transform.position(), Vec3(3, 4, 0));
  EXPECT_EQ(again->gameObject().transform.rotationY(), 0.f);
  EXPECT_EQ(again->gameObject().transform.localScale, Vec3(1, 1, 1));
  EXPECT_NE(foods->SpawnFoodById(5, b), first) << "the one copy is in use: a new one is made";
}

TEST_F(Items, AReturnedPictureStaysShownForATenthOfASecondThenIsReused) {
  AddItem(12);
  AddFactories();
  GameObject* sign = Make("Sign");
  HotelProduct* p = products->SpawnFoodById(12, sign);
  ASSERT_NE(p, nullptr);
  p->DisposeFood();
  // The second call comes while the first return is still pending and must not lead to a second
  // pool entry.
  p->DisposeFood();
  EXPECT_TRUE(p->gameObject().activeInHierarchy()) << "still visible while it disappears";
  EXPECT_EQ(p->gameObject().parent(), &products->gameObject());
  EXPECT_TRUE(products->foodsPool.empty());
  RunRealtime(0.05);
  EXPECT_TRUE(p->gameObject().activeInHierarchy());
  RunRealtime(0.1);
  EXPECT_FALSE(p->gameObject().activeSelf());
  EXPECT_EQ(products->foodsPool.size(), 1u);
  EXPECT_EQ(products->SpawnFoodById(12, sign), p);
  EXPECT_TRUE(p->gameObject().activeInHierarchy());
  // Longer than the 0.1 second delay, so a second pending return would have hidden the picture by
  // now.
  RunRealtime(0.2);
  EXPECT_TRUE(p->gameObject().activeInHierarchy()) << "no leftover return takes it away again";
}

TEST_F(Items, ValueIsTheIngredientsGoldsAtTheirLevelsDoubledByTheCoinBoost) {
  // Level 2 of 1401 is worth 5 and level 1 of 1402 is worth 4, so item 20 gives 9, or 18 with the
  // coin boost.
  AddIngredient(1401, {3, 5}, 2);
  AddIngredient(1402, {4, 6}, 1);
  AddItem(20, true, {1401, 1402});
  AddItem(21);                      // no ingredients
  AddItem(22, true, {1401, 9999});  // an unknown ingredient counts nothing
  AddFactories();
  Food* food = foods->SpawnFoodById(20, Make("Hand"));
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->GetFoodValue(), 9);
  EXPECT_EQ(products->GetFoodReward(20), 9);
  EXPECT_EQ(products->GetFoodReward(21), 0);
  EXPECT_EQ(products->GetFoodReward(22), 5);
  EXPECT_EQ(products->GetFoodReward(404), 0);
  levels->boosts = {BoostType::MoveSpeed, BoostType::DoubleCoin};
  EXPECT_EQ(food->GetFoodValue(), 18);
  EXPECT_EQ(products->GetFoodReward(20), 18);
  // An upgrade raises every item made with the ingredient.
  save->SetItemLevel(1402, 2);
  // 1402 now gives 6, so the sum is 5 + 6 = 11, and the boost is still on.
  EXPECT_EQ(products->GetFoodReward(20), 22);
}

TEST_F(Items, ALevelBeyondTheGoldsTableReadsItsLastEntry) {
  AddIngredient(1401, {3, 5}, 1);
  hotels->ingredientsData.back().upgradeDuration.assign(5, 1);  // five levels, two golds
  // Level 4 would be the fourth entry of a table with two, so the last one, 5, is used.
  save->SetItemLevel(1401, 4);
  AddItem(20, true, {1401});
  AddFactories();
  EXPECT_EQ(products->GetFoodReward(20), 5);
}

}  // namespace
}  // namespace hotel::test
