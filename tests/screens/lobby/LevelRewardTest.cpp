/*
 * Checks the boxes won by passing levels, how their contents are added to a save, and how a
 * damaged save is brought back into range. Box draws are random, so they are repeated many times
 * and held to ranges, while the save tests use fixed numbers. The current time is passed in as an
 * argument, so no test waits on a real clock.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Random.h"
#include "screens/lobby/LevelReward.h"
#include "screens/lobby/SaveRepair.h"

namespace hotel {
namespace {

using Kind = BoxReward::Kind;

TEST(LevelReward, BoxesComeEveryFifthLevelAndTheTenthsAreLarger) {
  const std::vector<BoostType> unlocked{BoostType::MoveSpeed, BoostType::Candy};
  // The fixed seed gives the same draws on every run, so a failure can be repeated.
  RandomGenerator random(7);
  // Zero is a multiple of five as well, yet it must give no box.
  for (int passed : {0, 1, 4, 7, 9, 11, 14})
    EXPECT_FALSE(LevelReward::DrawProgressBox(passed, random, unlocked)) << passed;

  std::set<Kind> large, small;
  for (int i = 0; i < 2000; ++i) {
    // Runs through 10, 20 and 30 passed levels; the smaller box below uses 15, 25 and 35.
    auto box = LevelReward::DrawProgressBox(10 * (1 + i % 3), random, unlocked);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->skin, 2);
    large.insert(box->kind);
    switch (box->kind) {
      case Kind::UnlimitedEnergy:
        EXPECT_EQ(box->amount, 900);
        break;
      case Kind::Coins:
        EXPECT_TRUE(box->amount >= 1000 && box->amount <= 1199) << box->amount;
        break;
      case Kind::Gems:
        EXPECT_TRUE(box->amount == 10 || box->amount == 11) << box->amount;
        break;
      case Kind::Boost:
        EXPECT_EQ(box->amount, 1);
        EXPECT_TRUE(box->boostId == 1000000 || box->boostId == 5000000) << box->boostId;
        break;
    }
    auto half = LevelReward::DrawProgressBox(15 + 10 * (i % 3), random, unlocked);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->skin, 1);
    small.insert(half->kind);
    switch (half->kind) {
      case Kind::UnlimitedEnergy:
        EXPECT_EQ(half->amount, 600);
        break;
      case Kind::Coins:
        EXPECT_TRUE(half->amount >= 300 && half->amount <= 499) << half->amount;
        break;
      case Kind::Gems:
        EXPECT_TRUE(half->amount == 4 || half->amount == 5) << half->amount;
        break;
      case Kind::Boost:
        ADD_FAILURE() << "the smaller box holds no boost";
        break;
    }
  }
  // With 2000 draws of each size, a kind that can be drawn is all but certain to appear: four for
  // the large box, three for the small one.
  EXPECT_EQ(large.size(), 4u);
  EXPECT_EQ(small.size(), 3u);
  // Without an unlocked boost the large box never holds one.
  for (int i = 0; i < 500; ++i) EXPECT_NE(LevelReward::DrawProgressBox(10, random, {})->kind, Kind::Boost);
}

TEST(LevelReward, ABoxAddsToTheSave) {
  GameData d;
  // Adding 1000 would give 2147484000, past the largest int, so the sum must stop at 2147483647
  // instead of wrapping.
  d.coin = 2147483000;
  d.unlimitedHeartDuration = 300;
  d.unlimitedHeartTimeStamp = 1000;
  d.boosts.push_back({1000000, 2, false});
  LevelReward::AddTo(d, {Kind::Coins, 1000, 0, 2}, 1100);
  EXPECT_EQ(d.coin, 2147483647);
  LevelReward::AddTo(d, {Kind::UnlimitedEnergy, 600, 0, 1}, 1100);  // 200 s of the old stretch were left
  // The 200 seconds left plus 600 make 800, counted from the new stamp. With the old stamp, the
  // 100 seconds already used would be taken off again.
  EXPECT_EQ(d.unlimitedHeartDuration, 800);
  EXPECT_DOUBLE_EQ(d.unlimitedHeartTimeStamp, 1100);
  // A boost the save already has grows from 2 to 3; one it lacks gets a new entry.
  LevelReward::AddTo(d, {Kind::Boost, 1, 1000000, 2}, 1100);
  LevelReward::AddTo(d, {Kind::Boost, 1, 5000000, 2}, 1100);
  EXPECT_EQ(d.GetBoost(1000000)->quantity, 3);
  EXPECT_EQ(d.GetBoost(5000000)->quantity, 1);
  EXPECT_EQ(LevelReward::BarPosition(10), 0);
  EXPECT_EQ(LevelReward::BarPosition(27), 7);
}

TEST(SaveRepair, ASaveInRangeIsLeftAlone) {
  GameData d;
  d.heart = 3;
  d.heartTimeStamp = 500;
  d.coin = 10;
  EXPECT_TRUE(SaveRepair::Clamp(d, 1000, nullptr).empty());
  EXPECT_EQ(d.heart, 3);
  EXPECT_DOUBLE_EQ(d.heartTimeStamp, 500);
}

TEST(SaveRepair, OutOfRangeValuesAreClamped) {
  GameData d;
  d.heart = 12;
  d.heartTimeStamp = 5000;
  d.unlimitedHeartDuration = -7;
  d.unlimitedHeartTimeStamp = 9e9;
  d.gem = -1;
  // One entry comes back for each of the five values set above. Stamps later than the current time
  // of 1000 are pulled back to it.
  EXPECT_EQ(SaveRepair::Clamp(d, 1000, nullptr).size(), 5u);
  EXPECT_EQ(d.heart, 5);
  EXPECT_DOUBLE_EQ(d.heartTimeStamp, 1000);
  EXPECT_EQ(d.unlimitedHeartDuration, 0);
  EXPECT_DOUBLE_EQ(d.unlimitedHeartTimeStamp, 1000);
  EXPECT_EQ(d.gem, 0);
}

}  // namespace
}  // namespace hotel
