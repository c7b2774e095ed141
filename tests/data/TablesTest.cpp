/*
 * Loads tables into a World made from a standard fixture, in some tests with broken files or
 * remote values mixed in, and checks what the hotel, level, boost and helper controllers answer.
 * AddTables is the step that reads the tables, so files and remote values are put in place before
 * it. The Progress tests boot the World with a save too, then win levels or set item levels and
 * ask for the next level, the boost unlocks and the recommended upgrades. Those answers join both
 * sources: wins are held against a hotel's requirement, item levels against its recommendations.
 */
#include <gtest/gtest.h>

#include "data/DataTest.h"
#include "data/TableSource.h"
#include "platform/Localization.h"

namespace hotel::test {
namespace {

class Tables : public DataTest {};

TEST_F(Tables, HotelTablesLoadInResourceOrderAndFlattenWithTheirHotelIds) {
  World w{FixtureTables::Standard()};
  w.AddTables();
  ASSERT_EQ(w.hotels->hotelsData.size(), 3u);
  EXPECT_EQ(w.hotels->hotelsData[0].id, 1);
  EXPECT_EQ(w.hotels->hotelsData[2].id, 3);
  ASSERT_EQ(w.hotels->roomsData.size(), 2u);
  ASSERT_EQ(w.hotels->machinesData.size(), 3u);
  EXPECT_EQ(w.hotels->machinesData[2].id, 1999);
  EXPECT_EQ(w.hotels->machinesData[2].hotelId, 2) << "set from the owning hotel, not the file";
  EXPECT_EQ(w.hotels->GetIngredientById(1401)->hotelId, 1);
  EXPECT_EQ(w.hotels->GetMachineDataById(1302)->level, 2);
  EXPECT_EQ(w.hotels->GetHotelDataById(2)->requirement, 6);

  // Room and machine 1999 share an id: the room answers.
  const ItemData* shared = w.hotels->GetItemDataById(1999);
  // The lookup returns the ItemData base, so the room pointer is cast before the comparison.
  // Comparing addresses shows that it is the very entry of the rooms list and not the machine with
  // the same id.
  EXPECT_EQ(shared, static_cast<const ItemData*>(w.hotels->GetRoomDataById(1999)));
  EXPECT_EQ(w.hotels->GetItemDataById(1302), static_cast<const ItemData*>(w.hotels->GetMachineDataById(1302)));
  EXPECT_EQ(w.hotels->GetItemDataById(1401), static_cast<const ItemData*>(w.hotels->GetIngredientById(1401)));
  EXPECT_EQ(w.hotels->GetItemDataById(777), nullptr);
  EXPECT_EQ(w.hotels->GetHotelDataById(9), nullptr);
}

TEST_F(Tables, RecordDefaultsApplyToMissingFields) {
  MachineData m;
  ASSERT_TRUE(FromJson(R"({"id": 5})", m));
  EXPECT_EQ(m.level, 1);
  EXPECT_EQ(m.unlock, 1);
  // The per-level lists default to five zeros, not to an empty list.
  EXPECT_EQ(m.upgradeGem, (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(m.activeTimes, (std::vector<float>{0, 0, 0, 0, 0}));
  HotelData h;
  // A key the record does not have is passed over, and the parse still succeeds.
  ASSERT_TRUE(FromJson(R"({"id": 5, "unknown": [1]})", h));
  EXPECT_EQ(h.requirement, 10);
  LevelData l;
  // Defaults reach nested records too: the customer gives only its room and still gets an
  // appearDelay of 5.
  ASSERT_TRUE(FromJson(R"({"customers": [{"roomId": 1201}]})", l));
  EXPECT_EQ(l.maxQueueCount, 4);
  ASSERT_EQ(l.customers.size(), 1u);
  EXPECT_EQ(l.customers[0].appearDelay, 5.f);
}

TEST_F(Tables, UnreadableTablesAreSkippedWithoutStoppingTheOthers) {
  LogCapture log;
  World w{FixtureTables::Standard()};
  // Hotel4 and level_1_13 are additional files, so skipping them leaves the standard 3 hotels and
  // 21 levels. The boost file replaces the only one there is, so that table ends up empty, and
  // lookups in it answer null or false.
  WriteText(w.assetsDir() / "HotelsData/Hotel4.json", "{ not json");
  WriteText(w.assetsDir() / "LevelsData/level_1_13.json", "[1, 2");
  WriteText(w.assetsDir() / "boost_data.json", "\x01\x02garbage");
  w.AddTables();
  EXPECT_EQ(w.hotels->hotelsData.size(), 3u);
  EXPECT_EQ(w.levels->levelsData.size(), 21u);
  EXPECT_TRUE(w.boosts->Boosts().empty());
  EXPECT_EQ(w.boosts->GetBoostData(BoostType::Magic), nullptr);
  EXPECT_FALSE(w.boosts->IsBoostUnlocked(BoostType::Magic));
  EXPECT_TRUE(log.Contains("Hotel4"));
  EXPECT_TRUE(log.Contains("level_1_13"));
}

TEST_F(Tables, RemoteValueIsUsedOnlyWhenFetchedThisRunAndNotEmpty) {
  PassHelper remoteTable;
  remoteTable.passHelpers.push_back({});
  remoteTable.passHelpers[0].id = 0;
  remoteTable.passHelpers[0].speedMult = 99;
  const std::string remoteJson = ToJson(remoteTable);
  struct Case {
    const char* name;
    bool fetched;
    std::optional<std::string> value;
    int expectedSpeedMult;  // 99 remote, 0 bundled
  } cases[] = {
      {"fetched and present", true, remoteJson, 99},
      {"fetched but empty", true, std::string(), 0},
      {"fetched, no value", true, std::nullopt, 0},
      {"not fetched this run", false, remoteJson, 0},
      {"fetched but unreadable", true, std::string("{broken"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The remote state has to be set before AddTables, so each case builds a new World after
    // changing it.
    remote->fetched = c.fetched;
    remote->values.clear();
    if (c.value) remote->values["guarantee_pass_data"] = *c.value;
    World w{FixtureTables::Standard()};
    w.AddTables();
    const HelperData* h = w.helpers->GetHelperData(0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->speedMult, c.expectedSpeedMult);
    // The remote table holds one entry and the bundled one five. A size of 1 shows that the remote
    // value replaces the whole table; the two are not merged by id.
    EXPECT_EQ(w.helpers->passHelpers.passHelpers.size(), c.expectedSpeedMult == 99 ? 1u : 5u);
  }
}

TEST_F(Tables, HotelTablesTakeTheirRemoteValueByResourceName) {
  remote->fetched = true;
  HotelData replaced;
  replaced.id = 2;
  replaced.hotelName = "Remote Inn";
  remote->values["Hotel2"] = ToJson(replaced);
  // The key is the bare resource name. With the folder in front it matches nothing, so hotel 1
  // keeps its bundled name.
  remote->values["HotelsData/Hotel1"] = "{\"id\": 1, \"hotelName\": \"wrong key\"}";
  World w{FixtureTables::Standard()};
  w.AddTables();
  EXPECT_EQ(w.hotels->GetHotelDataById(2)->hotelName, "Remote Inn");
  EXPECT_EQ(w.hotels->GetHotelDataById(1)->hotelName, "First Inn");
  // Room 1999 belongs to the bundled hotel 2, so its absence shows that the flattened room list is
  // built from the remote value and not from the file it replaced.
  EXPECT_EQ(w.hotels->GetRoomDataById(1999), nullptr) << "the remote hotel 2 has no rooms";
}

TEST_F(Tables, RemoteLevelsReplaceMatchingLevelsButNeverAddThem) {
  remote->fetched = false;  // the overlay uses the active values regardless
  LevelData l12;
  l12.chapter = 1;
  l12.id = 2;
  l12.limitTime = 999;
  LevelData unknown;
  unknown.chapter = 7;
  unknown.id = 1;
  LevelData notALevelKey;
  notALevelKey.chapter = 1;
  notALevelKey.id = 3;
  notALevelKey.limitTime = 555;
  // The key my_level_1_2 counts although level_ is not at its start. The one for 7-1 parses but
  // matches no level and is dropped, the broken and empty values are skipped, and stage_1_3 lacks
  // level_, so level 1-3 keeps its limit of 63.
  remote->values = {{"my_level_1_2", ToJson(l12)},
                    {"level_7_1", ToJson(unknown)},
                    {"level_bad", "{oops"},
                    {"level_empty", ""},
                    {"stage_1_3", ToJson(notALevelKey)}};
  World w{FixtureTables::Standard()};
  w.AddTables();
  ASSERT_EQ(w.levels->levelsData.size(), 21u);
  EXPECT_EQ(w.levels->GetLevelData(1, 2)->limitTime, 999);
  EXPECT_EQ(w.levels->GetLevelData(1, 2), &w.levels->levelsData[1]) << "kept in its place";
  EXPECT_EQ(w.levels->GetLevelData(1, 3)->limitTime, 63);
  EXPECT_EQ(w.levels->GetLevelData(7, 1), nullptr);
}

TEST_F(Tables, LevelFilesComeInNaturalOrder) {
  World w{FixtureTables::Standard()};
  w.AddTables();
  std::vector<std::pair<int, int>> order;
  for (const auto& l : w.levels->levelsData) order.emplace_back(l.chapter, l.id);
  ASSERT_EQ(order.size(), 21u);
  EXPECT_EQ(order[0], (std::pair{1, 1}));
  // Numbers in the file names compare as numbers: index 9 is level 10, and index 12 begins hotel 2
  // after the 12 levels of hotel 1. In plain text order level_1_10 would come straight after
  // level_1_1.
  EXPECT_EQ(order[9], (std::pair{1, 10}));
  EXPECT_EQ(order[12], (std::pair{2, 1}));
  EXPECT_EQ(w.levels->GetTotalHotelLevels(1), 12);
  EXPECT_EQ(w.levels->GetTotalHotelLevels(4), 0);
  EXPECT_EQ(w.levels->GetMaxLevelData(), w.levels->GetLevelData(3, 3));
}

TEST_F(Tables, HelperEntryForALossCount) {
  World w{FixtureTables::Standard()};
  w.AddTables();
  // Loss counts past the last entry, id 4, stay on that entry, so 5 and 7 both give 4. A negative
  // count has no entry and gives null.
  for (auto [lost, expected] : {std::pair{0, 0}, {3, 3}, {4, 4}, {5, 4}, {7, 4}}) {
    const HelperData* h = w.helpers->GetHelperData(lost);
    ASSERT_NE(h, nullptr) << lost;
    EXPECT_EQ(h->id, expected) << lost;
  }
  EXPECT_EQ(w.helpers->GetHelperData(-1), nullptr);
}

// ---- progress: the next level ----

class Progress : public DataTest {
 protected:
  // The base set-up runs before the World is made. Boot then loads a save as well as the tables,
  // which the bare Tables tests do without.
  void SetUp() override {
    DataTest::SetUp();
    w = std::make_unique<World>(FixtureTables::Standard());
    w->Boot();
  }
  // Gives {0, 0} when there is no next level, so a null shows up as a failed comparison instead of
  // a crash.
  std::pair<int, int> Latest() {
    const LevelData* l = w->levels->GetLatestLevel();
    return l ? std::pair{l->chapter, l->id} : std::pair{0, 0};
  }
  std::unique_ptr<World> w;
};

TEST_F(Progress, NextLevelFollowsWinsAndTheHotelRequirement) {
  EXPECT_EQ(Latest(), (std::pair{1, 1})) << "fresh save";
  // Win takes a hotel, then the first and last level to win: levels 1 to 3 here and 5 alone on the
  // next line, which leaves 4 as the first gap.
  w->Win(1, 1, 3);
  w->Win(1, 5, 5);
  EXPECT_EQ(Latest(), (std::pair{1, 4})) << "the first unwon level, even behind a won one";
  w->Win(1, 4, 9);
  EXPECT_EQ(Latest(), (std::pair{1, 10})) << "9 of the 10 required";
  w->Win(1, 10, 10);
  EXPECT_EQ(Latest(), (std::pair{2, 1})) << "10 won opens hotel 2";
  w->Win(2, 1, 3);
  EXPECT_EQ(Latest(), (std::pair{2, 4}));
  // Hotel 2 asks for 6 wins and these bring it from 3 to 6, so the search moves on to hotel 3.
  w->Win(2, 4, 6);
  EXPECT_EQ(Latest(), (std::pair{3, 1}));
  w->Win(1, 11, 12);
  w->Win(3, 1, 3);
  EXPECT_EQ(Latest(), (std::pair{3, 3})) << "everything won: the last level of the highest hotel";
  // All levels of the fixture: 12 in hotel 1, 6 in hotel 2 and 3 in hotel 3.
  EXPECT_EQ(w->levels->GetCurrentTotalPassedLevel(), 21);
}

TEST_F(Progress, NextLevelIsSoughtFromTheHighestHotelWithAWin) {
  w->Win(3, 1, 3);  // hotels 1 and 2 untouched
  // Hotel 3 is complete and no hotel follows it, so its last level is the answer; the unwon levels
  // of hotels 1 and 2 are not looked at.
  EXPECT_EQ(Latest(), (std::pair{3, 3}));
  w->levels->InitCurrentLevel();
  ASSERT_TRUE(w->levels->currentLevel);
  EXPECT_EQ(w->levels->currentLevel->chapter, 3);
}

TEST_F(Progress, HotelQuestions) {
  w->Win(1, 1, 12);
  w->Win(2, 2, 2);
  EXPECT_EQ(w->levels->GetLatestLevelDoneByHotel(1), 12);
  EXPECT_TRUE(w->levels->IsReadyToChangeWorld(1));
  // One win in hotel 2 is short of the 6 it requires.
  EXPECT_FALSE(w->levels->IsReadyToChangeWorld(2));
  EXPECT_FALSE(w->levels->IsReadyToChangeWorld(8)) << "unknown hotel";
  EXPECT_EQ(w->levels->GetLatestLevelByHotel(1), w->levels->GetLevelData(1, 12)) << "all won: the last";
  // Level 2 is won but level 1 is not, so the first unwon level lies before the won one.
  EXPECT_EQ(w->levels->GetLatestLevelByHotel(2), w->levels->GetLevelData(2, 1));
  EXPECT_EQ(w->levels->GetCurrentTotalPassedLevel(), 13);

  // The player has finished hotel 1: level 1 of hotel 2 is offered unless already won.
  EXPECT_EQ(w->levels->GetNextIncompletedLevel(1, true), w->levels->GetLevelData(2, 1));
  w->Win(2, 1, 1);
  w->Win(3, 1, 1);
  // Hotels 2 and 3 have level 1 won; there is no hotel 4, so the first unwon of hotel 3.
  EXPECT_EQ(w->levels->GetNextIncompletedLevel(1, true), w->levels->GetLevelData(3, 2));
  w->Win(3, 2, 3);
  EXPECT_EQ(w->levels->GetNextIncompletedLevel(1, true), w->levels->GetMaxLevelData());
  // With false the search stays in the hotel asked about: levels 1 and 2 of hotel 2 are won, so
  // level 3 is next.
  EXPECT_EQ(w->levels->GetNextIncompletedLevel(2, false), w->levels->GetLevelData(2, 3));
}

// ---- boosts ----

TEST_F(Progress, BoostUnlocksAtItsLevelOrLater) {
  // Writes the save's level entries directly, clearing those from the position on, so calls may
  // move backwards as well as forwards. For (2, 5) it wins all of hotel 1 and four levels of hotel
  // 2, which is still under that hotel's requirement of 6. The result tells whether DoubleCoin is
  // unlocked there.
  const auto magicAt = [&](int chapter, int id) {
    // Positions the next level at (chapter, id) by winning everything before it.
    for (auto& s : w->data->gameData->levels)
      s.level = (s.chapterId < chapter || (s.chapterId == chapter && s.id < id)) ? 1 : 0;
    EXPECT_EQ(Latest(), (std::pair{chapter, id}));
    return w->boosts->IsBoostUnlocked(BoostType::DoubleCoin);  // "2_5"
  };
  EXPECT_FALSE(magicAt(1, 9));
  EXPECT_FALSE(magicAt(2, 4));
  EXPECT_TRUE(magicAt(2, 5));
  EXPECT_TRUE(magicAt(2, 6));
  // The hotel is compared before the level: 3-1 lies past 2-5 although 1 is less than 5.
  EXPECT_TRUE(magicAt(3, 1));

  // Called only to place the next level at 1-4; the result is not used.
  magicAt(1, 4);
  std::vector<int> unlocked;
  for (const auto& b : w->boosts->UnlockedBoosts()) unlocked.push_back(static_cast<int>(b.id));
  EXPECT_EQ(unlocked, (std::vector<int>{1000000, 6000000})) << "table order";
}

TEST_F(Progress, BoostUnlockMessageNamesTheLevelAndTheHotel) {
  EXPECT_EQ(w->boosts->GetBoostUnlockMessage(BoostType::DoubleCoin), "Unlock at Level 5 of Second Inn.");
  // A boost missing from the table leaves both placeholders empty and does not fail.
  EXPECT_EQ(w->boosts->GetBoostUnlockMessage(static_cast<BoostType>(42)), "Unlock at Level  of .") << "unknown boost";
}

TEST_F(Tables, BoostUnlockMessageIsTranslated) {
  World w{FixtureTables::Standard()};
  WriteText(w.assetsDir() / "strings/fr.json", R"({"boost_unlock_message": "Niveau {0} de {1}"})");
  w.AddTables();
  Localization::SetLanguage("fr");
  const std::string french = w.boosts->GetBoostUnlockMessage(BoostType::Candy);
  // The language is shared by the whole process, so it goes back to English before the checks, and
  // the French text is taken beforehand.
  Localization::SetLanguage("en");
  EXPECT_EQ(french, "Niveau 1 de Third Inn");
  EXPECT_EQ(w.boosts->GetBoostUnlockMessage(BoostType::Candy), "Unlock at Level 1 of Third Inn.") << "fallback";
}

// ---- recommended upgrades ----

TEST_F(Progress, UpgradeProgressPointsAtTheFirstOwnedItemBelowItsRecommendation) {
  // "3_1201_2-5_1201_3-3_1301_2"
  auto progress = [&](int chapter, int level) { return w->hotels->GetUpgradeProgress(chapter, level); };
  // An entry reads level, item, item level: 3_1201_2 wants item 1201 at level 2 by level 3.
  // Entries are tried in the order of the text, so 1201 comes before 1301.
  EXPECT_EQ(progress(1, 3), (std::pair{1201, 2}));
  w->data->SetItemLevel(1201, 2);
  EXPECT_EQ(progress(1, 3), (std::pair{1301, 2})) << "the next entry of that level";
  w->data->SetItemLevel(1301, 2);
  EXPECT_EQ(progress(1, 3), std::nullopt);
  EXPECT_EQ(progress(1, 4), std::nullopt) << "no entry for level 4";
  // Item 1201 is at level 2 by now, which meets the entry for level 3 but not 5_1201_3.
  EXPECT_EQ(progress(1, 5), (std::pair{1201, 3}));
  EXPECT_EQ(progress(2, 3), std::nullopt) << "no recommendations";
  EXPECT_EQ(progress(9, 3), std::nullopt) << "unknown hotel";
  // Relies on 1301 being the first item in the save.
  w->data->gameData->items.erase(w->data->gameData->items.begin());  // 1301 no longer owned
  w->data->SetItemLevel(1201, 1);
  EXPECT_EQ(progress(1, 3), (std::pair{1201, 2}));
  w->data->SetItemLevel(1201, 2);
  EXPECT_EQ(progress(1, 3), std::nullopt) << "an item the player does not own is passed over";
}

TEST_F(Progress, RecommendedLevelIsTheHighestUpToTheLevel) {
  struct {
    // Unlike the upgrade progress, entries of earlier levels count here: item 1201 gets 2 at
    // levels 3 and 4, and 3 from level 5 on. The answer is 1 before an item's first entry, for an
    // item without entries, and for a hotel that is unknown or has no recommendations.
    int id, chapter, level, expected;
  } cases[] = {{1201, 1, 1, 1}, {1201, 1, 3, 2}, {1201, 1, 4, 2}, {1201, 1, 5, 3}, {1201, 1, 99, 3},
               {1301, 1, 3, 2}, {1401, 1, 9, 1}, {1201, 2, 9, 1}, {1201, 9, 9, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(w->hotels->GetItemRecommendLevel(c.id, c.chapter, c.level), c.expected)
        << c.id << " " << c.chapter << " " << c.level;
}

TEST(Recommends, MalformedEntriesAreSkipped) {
  // Splitting at the dashes gives an empty part, a part with a letter, one with two numbers, one
  // with four and one whose last number is blank; all of these are dropped. Spaces around a part
  // are accepted, so the one for level 6 is kept as the second result.
  auto parsed = HotelDataController::ParseRecommends("3_1201_2--x_1_2-4_1202-5_1203_3_1- 6_1204_2 -7_1205_");
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[0].itemId, 1201);
  EXPECT_EQ(parsed[1].level, 6);
  EXPECT_EQ(parsed[1].itemLevel, 2);
  EXPECT_TRUE(HotelDataController::ParseRecommends("").empty());
}

}  // namespace
}  // namespace hotel::test
