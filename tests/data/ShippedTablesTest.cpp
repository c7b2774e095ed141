/*
 * Runs the real controllers over the shipped tables and follows the references between them:
 * hotels to items, levels to rooms, boosts to their unlock levels. The controllers share one scene
 * with an empty data folder, so the record is that of a new game. It skips itself while there are
 * no hotel tables.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/DataTest.h"
#include "platform/Resources.h"

namespace hotel::test {
namespace {

// The tables shipped in assets/, once they exist: every lookup the game makes answers.
TEST(ShippedTables, EveryLookupAnswers) {
  Resources shipped{std::filesystem::path(HOTEL_SOURCE_ASSETS)};
  if (shipped.ListFolder("HotelsData").empty()) GTEST_SKIP() << "no hotel tables shipped yet";
  RemoteConfig::SetCurrent(nullptr);
  WallClock::SetFixed(World::kNow, 0);
  // Declared outside the block so that the folder outlives the engine using it.
  TempDir dataDir;
  {
    Engine engine(EngineOptions{1, {}, dataDir.path()});
    Scene& scene = engine.Scenes().CreateScene("Boot");
    auto* hotels = scene.CreateObject("h")->AddComponent<HotelDataController>();
    auto* levels = scene.CreateObject("l")->AddComponent<LevelDataController>();
    auto* boosts = scene.CreateObject("b")->AddComponent<BoostDataController>();
    auto* helpers = scene.CreateObject("p")->AddComponent<PassHelperController>();
    auto* data = scene.CreateObject("d")->AddComponent<DataController>();
    engine.RunFor(0.6);
    ASSERT_TRUE(data->gameData);

    ASSERT_FALSE(hotels->hotelsData.empty());
    // Filled across all hotels and all three kinds of item, because a load merges items that share
    // an id into one.
    std::set<int> itemIds;
    for (std::size_t i = 0; i < hotels->hotelsData.size(); ++i) {
      const HotelData& h = hotels->hotelsData[i];
      EXPECT_EQ(h.id, static_cast<int>(i) + 1) << "hotels are numbered without gaps";
      EXPECT_EQ(hotels->GetHotelDataById(h.id), &h);
      EXPECT_FALSE(h.sceneName.empty()) << h.id;
      for (const auto& r : HotelDataController::ParseRecommends(h.upgradeRecommends))
        EXPECT_NE(hotels->GetItemDataById(r.itemId), nullptr) << "recommended item " << r.itemId;
      // The number of upgrade durations is also the highest level: an item with three must report
      // a level from 1 to 3. The hotelId check ties the item back to the hotel that lists it.
      auto check = [&](const ItemData& item) {
        EXPECT_TRUE(itemIds.insert(item.id).second) << "item id " << item.id << " is used twice";
        EXPECT_EQ(item.hotelId, h.id);
        EXPECT_FALSE(item.upgradeDuration.empty()) << item.id;
        EXPECT_TRUE(data->HasItem(item.id)) << item.id;
        const int level = data->GetItemLevel(item.id);
        EXPECT_GE(level, 1);
        EXPECT_LE(level, static_cast<int>(item.upgradeDuration.size())) << item.id;
      };
      for (const auto& r : h.rooms) {
        check(r);
        EXPECT_EQ(hotels->GetRoomDataById(r.id), hotels->GetItemDataById(r.id));
        // Values are needed for each level, so a room with three durations needs at least three
        // rewards and three wait times. Extra entries do no harm.
        EXPECT_GE(r.checkInRewards.size(), r.upgradeDuration.size()) << r.id;
        EXPECT_GE(r.ordersWaitTime.size(), r.upgradeDuration.size()) << r.id;
      }
      for (const auto& m : h.machines) {
        check(m);
        EXPECT_NE(hotels->GetMachineDataById(m.id), nullptr);
        EXPECT_GE(m.workTimes.size(), m.upgradeDuration.size()) << m.id;
      }
      for (const auto& g : h.ingredients) {
        check(g);
        EXPECT_NE(hotels->GetIngredientById(g.id), nullptr);
        EXPECT_GE(g.golds.size(), g.upgradeDuration.size()) << g.id;
      }
      const int total = levels->GetTotalHotelLevels(h.id);
      EXPECT_GT(total, 0) << "hotel " << h.id << " has levels";
      // The count doubles as the last id, so a gap in the numbering makes a lookup fail. That
      // check is an ASSERT because l is dereferenced below.
      for (int id = 1; id <= total; ++id) {
        const LevelData* l = levels->GetLevelData(h.id, id);
        ASSERT_NE(l, nullptr) << h.id << "_" << id << ": level ids run from 1 without gaps";
        EXPECT_NE(data->GetLevelById(h.id, id), nullptr);
        for (const auto& c : l->customers)
          EXPECT_NE(hotels->GetRoomDataById(c.roomId), nullptr) << h.id << "_" << id << " asks for room " << c.roomId;
      }
      EXPECT_NE(levels->GetLatestLevelByHotel(h.id), nullptr);
    }
    // The reverse direction: a level naming an unknown hotel would be missed by the loop over
    // hotels.
    for (const auto& l : levels->levelsData) EXPECT_NE(hotels->GetHotelDataById(l.chapter), nullptr) << l.chapter;

    // Nothing has been won yet, so the next level to play has to be 1_1.
    const LevelData* next = levels->GetLatestLevel();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->chapter, 1);
    EXPECT_EQ(next->id, 1);
    ASSERT_NE(levels->GetMaxLevelData(), nullptr);

    EXPECT_FALSE(boosts->Boosts().empty());
    for (const auto& b : boosts->Boosts()) {
      // The unlock text must yield both a chapter and a level; one alone fails.
      const auto unlock = BoostDataController::ParseUnlock(b.unlock);
      EXPECT_TRUE(unlock.chapter && unlock.level)
          << "boost " << static_cast<int>(b.id) << " unlock '" << b.unlock << "'";
      EXPECT_EQ(boosts->GetBoostData(b.id), &b);
      EXPECT_EQ(data->GetBoostQuantity(static_cast<int>(b.id)), 3);
      EXPECT_NE(boosts->GetBoostUnlockMessage(b.id).find(unlock.levelText), std::string::npos);
    }
    for (int lost = 0; lost <= 6; ++lost) EXPECT_NE(helpers->GetHelperData(lost), nullptr) << lost;
  }
  WallClock::ClearFixed();
}

}  // namespace
}  // namespace hotel::test
