/*
 * Checks what becomes of a player's record once it is loaded and while it changes. The first tests
 * put hand-made lists into a booted controller's record, call UpdateGamedata and read the result
 * back, with a slow reference merge as a second opinion on random input. The later ones drive the
 * controller's setters and compare the value in memory, the file parsed afresh and the delayed
 * uploads. Exact stamps can be compared because the wall clock stands still between explicit
 * advances.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/IMessageHandle.h"
#include "data/DataTest.h"
#include "data/SaveFile.h"
#include "data/Utils.h"
#include "platform/KeyValueStorage.h"
#include "platform/Time.h"
#include "platform/Utf16.h"

namespace hotel::test {
namespace {

// ---- reconciling a loaded save with the tables ----

class Reconcile : public DataTest {
 protected:
  // d aims at the controller's own record, so a list replaced through it is what the next
  // UpdateGamedata works on. It is taken after Boot because the record exists only once the load
  // has run.
  void SetUp() override {
    DataTest::SetUp();
    w = std::make_unique<World>(FixtureTables::Standard());
    w->Boot();
    d = &*w->data->gameData;
  }
  const ItemState* Item(int id) { return d->GetItem(id); }
  std::vector<int> ItemIds() {
    std::vector<int> ids;
    for (const auto& i : d->items) ids.push_back(i.id);
    return ids;
  }
  std::unique_ptr<World> w;
  GameData* d = nullptr;
};

// Id 1999 belongs to both a machine and a room, hence six items for five ids. The 21 levels are 12
// in hotel 1, 6 in hotel 2 and 3 in hotel 3.
TEST_F(Reconcile, NewGameHoldsEveryTableItemBoostAndLevel) {
  EXPECT_EQ(ItemIds(), (std::vector<int>{1301, 1302, 1999, 1401, 1201, 1999}))
      << "machines, ingredients, rooms; the shared id twice until a load merges it";
  EXPECT_EQ(Item(1302)->level, 2) << "the table's starting level";
  ASSERT_EQ(d->boosts.size(), 6u);
  for (const auto& b : d->boosts) {
    EXPECT_EQ(b.quantity, 3);
    EXPECT_TRUE(b.firstTime);
  }
  EXPECT_EQ(d->levels.size(), 21u);
  EXPECT_EQ(d->GetTotalLevel(), 0);
  EXPECT_EQ(d->heart, 5);
  EXPECT_EQ(d->heartTimeStamp, Utils::ConvertToUnixTime(World::kNow));
  EXPECT_EQ(d->firstDayTimeStamp, Utils::ConvertToUnixTime(World::kNow) + World::kLocalOffset) << "the local clock";
}

TEST_F(Reconcile, OldFormatListsMoveIntoItems) {
  d->items.clear();
  d->machines = {{{1301, 4, 12.5}}, {{1302, 1, 0}}};
  d->rooms = {{{1201, 2, 0}}};
  d->ingredients = {{{1401, 3, 0}}};
  w->data->UpdateGamedata();
  EXPECT_TRUE(d->machines.empty());
  EXPECT_TRUE(d->rooms.empty());
  EXPECT_TRUE(d->ingredients.empty());
  EXPECT_EQ(Item(1301)->level, 4);
  EXPECT_EQ(Item(1301)->timeStamp, 12.5);
  EXPECT_EQ(Item(1302)->level, 2) << "below the table's starting level: the table wins";
  EXPECT_EQ(Item(1201)->level, 2);
  EXPECT_EQ(Item(1401)->level, 3);
  // The moved states lead, in the order machines, rooms, ingredients; 1999, which no old list
  // held, comes last.
  EXPECT_EQ(ItemIds(), (std::vector<int>{1301, 1302, 1201, 1401, 1999})) << "each id once";
}

TEST_F(Reconcile, SavedLevelsWinAtOrAboveTheTableStartAndUnknownItemsGo) {
  // A state replaces the current one when its level is equal or higher. 1301 takes level 3 with
  // stamp 7, then refuses level 2 with stamp 9: level and stamp travel together.
  d->items = {{1302, 1, 5}, {1301, 3, 7}, {555, 4, 0}, {1301, 2, 9}, {1401, 4, 0}, {1401, 5, 1}};
  w->data->UpdateGamedata();
  EXPECT_EQ(Item(1302)->level, 2);
  EXPECT_EQ(Item(1302)->timeStamp, 0) << "the ignored state brings no stamp either";
  EXPECT_EQ(Item(1301)->level, 3) << "a later, lower duplicate does not lower it";
  EXPECT_EQ(Item(1301)->timeStamp, 7);
  EXPECT_EQ(Item(1401)->level, 5) << "a later, higher duplicate raises it";
  EXPECT_EQ(Item(555), nullptr);
  EXPECT_EQ(Item(1201)->level, 1) << "missing from the save: the default";
}

TEST_F(Reconcile, ItemsSharingAnIdAreMergedToTheHigher) {
  // The one saved state raises both the machine and the room 1999 to level 3; the merged item then
  // keeps the machine's place, the earlier of the two.
  d->items = {{1999, 3, 0}};
  w->data->UpdateGamedata();
  EXPECT_EQ(ItemIds(), (std::vector<int>{1301, 1302, 1999, 1401, 1201}));
  EXPECT_EQ(Item(1999)->level, 3);
}

TEST_F(Reconcile, LevelAboveTheTableMaximumIsLoweredWhenRead) {
  d->items = {{1201, 4, 0}};  // room 1201 has 3 upgrade durations
  w->data->UpdateGamedata();
  // UpdateGamedata keeps levels above the maximum, as the huge list below shows with this room at
  // 5. It is GetItemLevel that lowers 4 to 3 and writes it back, so it must run before the next
  // check.
  EXPECT_EQ(w->data->GetItemLevel(1201), 3);
  EXPECT_EQ(Item(1201)->level, 3) << "in memory";
  EXPECT_EQ(w->data->GetItemLevel(424242), 1) << "unknown item";
}

TEST_F(Reconcile, BoostsFilledUpWhenTheTableHasMore) {
  d->boosts.clear();
  for (int i = 1; i <= 5; ++i) d->boosts.push_back({i * 1000000, i, false});
  w->data->UpdateGamedata();
  ASSERT_EQ(d->boosts.size(), 6u);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(d->boosts[i - 1].quantity, i);
    EXPECT_FALSE(d->boosts[i - 1].firstTime);
  }
  EXPECT_EQ(d->boosts[5].id, 6000000);
  EXPECT_EQ(d->boosts[5].quantity, 3);
  EXPECT_TRUE(d->boosts[5].firstTime);

  // As many as the table (or more): left as saved, even in another order.
  d->boosts = {{6000000, 1, false}, {42, 9, false},     {1000000, 0, true}, {2000000, 0, true},
               {3000000, 0, true},  {4000000, 0, true}, {5000000, 0, true}};
  // The rule compares counts, not ids: seven states are no fewer than the table's six, so nothing
  // is added and the unknown id 42 stays.
  w->data->UpdateGamedata();
  EXPECT_EQ(d->boosts.size(), 7u);
  EXPECT_EQ(d->boosts[1].id, 42);
}

TEST_F(Reconcile, NewTableLevelsAreAppendedAndRemovedOnesKept) {
  // The save knows 1_1..1_12, 2_1..2_5 and a level 9_1 that the tables dropped; 2_6 and
  // hotel 3 are new.
  std::vector<LevelState> saved;
  // Indexes for the checks below: 0 to 11 hold hotel 1, 12 to 16 hotel 2 and 17 the dropped 9_1;
  // the four new levels follow at 18 to 21.
  for (int id = 1; id <= 12; ++id) saved.push_back({1, id, id <= 3 ? 1 : 0});
  for (int id = 1; id <= 5; ++id) saved.push_back({2, id, 0});
  saved.push_back({9, 1, 1});
  d->levels = saved;
  w->data->UpdateGamedata();
  ASSERT_EQ(d->levels.size(), 22u);
  EXPECT_EQ(d->levels[17].chapterId, 9) << "kept, in place";
  EXPECT_EQ(d->levels[18].chapterId, 2);
  EXPECT_EQ(d->levels[18].id, 6);
  EXPECT_EQ(d->levels[18].level, 0);
  EXPECT_EQ(d->levels[21].chapterId, 3);
  EXPECT_EQ(d->GetTotalLevel(), 4);
}

TEST_F(Reconcile, MoreSavedLevelsThanTableLevelsAreLeftAlone) {
  std::vector<LevelState> saved;
  // With 23 states against 21 table levels neither the append nor the merge of duplicates runs:
  // hotels 2 and 3 stay absent and 1_1 stays twice.
  for (int id = 1; id <= 22; ++id) saved.push_back({1, id, 0});
  saved.push_back({1, 1, 1});  // a duplicate, left too
  d->levels = saved;
  w->data->UpdateGamedata();
  EXPECT_EQ(d->levels.size(), 23u);
}

TEST_F(Reconcile, DuplicateLevelStatesKeepTheWonOne) {
  // Seven states shrink to three levels, and the table's 18 others are appended to reach 21. The
  // first 1_1 is the one removed, which moves 1_2 to the front.
  d->levels = {{1, 1, 0}, {1, 2, 1}, {1, 1, 1}, {1, 2, 0}, {1, 3, 0}, {1, 3, 0}, {1, 3, 1}};
  w->data->UpdateGamedata();
  EXPECT_EQ(d->levels.size(), 21u);
  ASSERT_NE(d->GetLevel(1, 1), nullptr);
  EXPECT_EQ(d->GetLevel(1, 1)->level, 1) << "the earlier unwon one went";
  EXPECT_EQ(d->GetLevel(1, 2)->level, 1) << "the later one went after a won one";
  EXPECT_EQ(d->GetLevel(1, 3)->level, 1);
  int count13 = 0;
  for (const auto& s : d->levels) count13 += (s.chapterId == 1 && s.id == 3);
  EXPECT_EQ(count13, 1);
  EXPECT_EQ(d->levels[0].chapterId, 1);
  EXPECT_EQ(d->levels[0].id, 2) << "the surviving states keep their order";
}

// The merge as the rules state it, one erase at a time; the game's linear merge must agree.
struct ReferenceMerge {
  // Lays the saved states over the table's entries. The test is >= so that among equal levels the
  // later state wins and brings its stamp; as entry is overwritten, the bar rises with it. Saved
  // ids without a table entry are never copied, which is how unknown items vanish.
  static std::vector<ItemState> Items(std::vector<ItemState> fresh, const std::vector<ItemState>& saved) {
    for (auto& entry : fresh)
      for (const auto& s : saved)
        if (s.id == entry.id && s.level >= entry.level) entry = s;
    for (std::size_t i = 0; i < fresh.size(); ++i)
      for (std::size_t j = i + 1; j < fresh.size();) {
        if (fresh[j].id != fresh[i].id) {
          ++j;
          continue;
        }
        // Strictly higher, so on a tie the earlier entry stays. After the erase j does not
        // advance, because the next entry has slid into its place.
        if (fresh[j].level > fresh[i].level) fresh[i] = fresh[j];
        fresh.erase(fresh.begin() + static_cast<std::ptrdiff_t>(j));
      }
    return fresh;
  }
  // Level 1 means won. A won state removes later ones of the same level, while an unwon one gives
  // way to the later, won or not: {1_1 unwon, 1_2 won, 1_1 won} becomes {1_2 won, 1_1 won}.
  static std::vector<LevelState> Levels(std::vector<LevelState> states) {
    for (std::size_t i = 0; i < states.size(); ++i)
      for (std::size_t j = i + 1; j < states.size();) {
        if (states[j].chapterId != states[i].chapterId || states[j].id != states[i].id) {
          ++j;
          continue;
        }
        if (states[i].level == 1) {
          states.erase(states.begin() + static_cast<std::ptrdiff_t>(j));
        } else {
          states.erase(states.begin() + static_cast<std::ptrdiff_t>(i));
          // The next state has slid into slot i, so its comparisons start over from the one right
          // behind it.
          j = i + 1;
        }
      }
    return states;
  }
};

TEST_F(Reconcile, TheLinearMergeAgreesWithTheRuleOnRandomSaves) {
  std::vector<ItemState> table;
  for (const auto& m : w->hotels->machinesData) table.push_back({m.id, m.level, 0});
  for (const auto& i : w->hotels->ingredientsData) table.push_back({i.id, i.level, 0});
  for (const auto& r : w->hotels->roomsData) table.push_back({r.id, 1, 0});
  std::vector<int> ids;
  for (const auto& t : table) ids.push_back(t.id);
  ids.push_back(999999);  // not in the tables
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<ItemState> saved;
    // 0 tries an empty save, and 30 draws from seven entries make duplicates common. The stamp is
    // the draw's index k, so the JSON shows which of two otherwise equal states survived.
    const int n = std::uniform_int_distribution<int>(0, 30)(random);
    for (int k = 0; k < n; ++k)
      saved.push_back({ids[std::uniform_int_distribution<std::size_t>(0, ids.size() - 1)(random)],
                       std::uniform_int_distribution<int>(1, 5)(random), static_cast<double>(k)});
    std::vector<LevelState> levels;
    // At most 19 keeps the save below the table's 21 levels; a save with more levels than the
    // table is left unmerged.
    const int m = std::uniform_int_distribution<int>(0, 19)(random);
    for (int k = 0; k < m; ++k)
      levels.push_back(
          {1, std::uniform_int_distribution<int>(1, 6)(random), std::uniform_int_distribution<int>(0, 1)(random)});
    d->items = saved;
    d->levels = levels;
    w->data->UpdateGamedata();
    EXPECT_EQ(ToJson(d->items), ToJson(ReferenceMerge::Items(table, saved))) << "round " << round;
    auto expectedLevels = ReferenceMerge::Levels(levels);
    for (const auto& l : w->levels->levelsData) {
      bool have = false;
      for (const auto& s : expectedLevels) have |= s.chapterId == l.chapter && s.id == l.id;
      if (!have) expectedLevels.push_back({l.chapter, l.id, 0});
    }
    EXPECT_EQ(ToJson(d->levels), ToJson(expectedLevels)) << "round " << round;
  }
}

TEST_F(Reconcile, AHugeSavedListMergesToOneStatePerItem) {
  d->items.clear();
  // Levels cycle through 1 to 5, and the last level 5 falls on k = 299999, as 299999 % 5 is 4.
  // Erasing duplicates one at a time from such a list would be quadratic work.
  for (int k = 0; k < 300000; ++k) d->items.push_back({1201, 1 + k % 5, static_cast<double>(k)});
  w->data->UpdateGamedata();
  ASSERT_NE(Item(1201), nullptr);
  EXPECT_EQ(Item(1201)->level, 5);
  EXPECT_EQ(Item(1201)->timeStamp, 299999) << "the last state of the highest level";
  int count = 0;
  for (const auto& i : d->items) count += i.id == 1201;
  EXPECT_EQ(count, 1);
}

TEST(GameDataCounters, TheLossCountStopsAtTheLargestInt) {
  GameData g;
  g.lostCount = 2147483646;
  g.CountLoss();
  g.CountLoss();
  EXPECT_EQ(g.lostCount, 2147483647);
}

TEST_F(Reconcile, MissingItemTablesDoNotWipeTheSavedUpgrades) {
  // With all three tables empty each saved item would look unknown and be dropped, so this case
  // has to leave the list alone and log it.
  w->hotels->roomsData.clear();
  w->hotels->machinesData.clear();
  w->hotels->ingredientsData.clear();
  d->items = {{1201, 3, 0}, {1301, 4, 0}};
  LogCapture log;
  w->data->UpdateGamedata();
  EXPECT_EQ(d->items.size(), 2u);
  EXPECT_EQ(d->GetItem(1301)->level, 4);
  EXPECT_TRUE(log.Contains("no item tables"));
}

// ---- properties ----

struct Counter : IMessageHandle {
  int count = 0;
  void Handle(const Message&) override { ++count; }
};

class Properties : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    w = std::make_unique<World>(FixtureTables::Standard());
    w->Boot();
    data = w->data;
  }
  // The save on disk, parsed.
  GameData OnDisk() {
    // Reads the file anew on each call and does not reconcile it, so a test sees what the last
    // save wrote. A failed read or parse is recorded as a test failure, and the test goes on with
    // whatever g holds.
    std::string error;
    auto json = SaveFile::Read(w->savePath(), Utf16::FromUtf8(World::kSaveKey), &error);
    EXPECT_TRUE(json) << error;
    GameData g;
    if (json) {
      EXPECT_TRUE(FromJson(*json, g));
    }
    return g;
  }
  std::unique_ptr<World> w;
  DataController* data = nullptr;
};

TEST_F(Properties, CurrenciesAreClampedAndSaved) {
  // The inputs are 64-bit so that 5000000000 arrives whole and is cut to the largest int instead
  // of wrapping.
  struct {
    std::int64_t value;
    int stored;
  } cases[] = {{-10, 0}, {0, 0}, {1234, 1234}, {2147483647, 2147483647}, {5000000000LL, 2147483647}};
  for (const auto& c : cases) {
    data->SetCoin(c.value);
    data->SetGem(c.value);
    EXPECT_EQ(data->Coin(), c.stored) << c.value;
    EXPECT_EQ(data->Gem(), c.stored) << c.value;
    EXPECT_EQ(OnDisk().coin, c.stored) << c.value;
    EXPECT_EQ(OnDisk().gem, c.stored) << c.value;
  }
}

TEST_F(Properties, HeartRestampsOnGainsAndOnSpendingTheFirstOfAFullStock) {
  Counter changes;
  w->bus->AddSubcriber(PellMessageType::OnDataChange, &changes);
  // Full is 5. The stamp moves on a rise (3 to 4) and on leaving the full stock (5 to 4), but not
  // on 4 to 3. 5 to 9 restamps while 5 to 5 does not, so the requested value is compared before it
  // is clamped.
  struct {
    int from, to, stored;
    bool restamped;
  } cases[] = {{5, 4, 4, true},   {4, 3, 3, false}, {3, 4, 4, true},  {1, 0, 0, false},
               {0, -2, 0, false}, {5, 9, 5, true},  {2, 2, 2, false}, {5, 5, 5, false}};
  for (const auto& c : cases) {
    data->gameData->heart = c.from;
    data->gameData->heartTimeStamp = 1;
    WallClock::Advance(60);
    const int before = changes.count;
    data->SetHeart(c.to);
    EXPECT_EQ(data->Heart(), c.stored) << c.from << "->" << c.to;
    EXPECT_EQ(data->gameData->heartTimeStamp != 1, c.restamped) << c.from << "->" << c.to;
    if (c.restamped) {
      EXPECT_EQ(data->gameData->heartTimeStamp, Utils::ConvertToUnixTime(WallClock::UtcNow()));
    }
    EXPECT_EQ(changes.count, before + 1) << "announced";
    EXPECT_EQ(OnDisk().heart, c.stored) << "saved";
  }
  w->bus->RemoveSubcriber(PellMessageType::OnDataChange, &changes);
}

TEST_F(Properties, UnlimitedHeartDurationIsNeverNegativeAndStamped) {
  WallClock::Advance(90);
  data->SetUnlimitedHeartDuration(-5);
  EXPECT_EQ(data->UnlimitedHeartDuration(), 0);
  data->SetUnlimitedHeartDuration(3600);
  EXPECT_EQ(data->UnlimitedHeartDuration(), 3600);
  EXPECT_EQ(data->gameData->unlimitedHeartTimeStamp, Utils::ConvertToUnixTime(World::kNow) + 90);
  EXPECT_EQ(OnDisk().unlimitedHeartDuration, 3600);
}

TEST_F(Properties, FirstUseOfABoostIsFree) {
  // Starting from 3, the five uses leave 3, 2, 1, 0, 0: the first only clears firstTime. The check
  // for a missing file works because booting a new game writes none.
  const int id = static_cast<int>(BoostType::Magic);
  data->UseBoost(id);
  EXPECT_EQ(data->GetBoostQuantity(id), 3);
  EXPECT_FALSE(data->gameData->GetBoost(id)->firstTime);
  EXPECT_FALSE(std::filesystem::exists(w->savePath())) << "not saved at that moment";
  data->UseBoost(id);
  EXPECT_EQ(data->GetBoostQuantity(id), 2);
  EXPECT_EQ(OnDisk().GetBoost(id)->quantity, 2);
  data->UseBoost(id);
  data->UseBoost(id);
  data->UseBoost(id);
  EXPECT_EQ(data->GetBoostQuantity(id), 0) << "never below 0";
  data->AddBoost(id, 4);
  EXPECT_EQ(data->GetBoostQuantity(id), 4);
  EXPECT_EQ(OnDisk().GetBoost(id)->quantity, 4);
  data->AddBoost(id, 2147483647);
  EXPECT_EQ(data->GetBoostQuantity(id), 2147483647) << "no overflow";
  data->UseBoost(999);  // unknown: nothing
  EXPECT_EQ(data->GetBoostQuantity(999), 0);
}

TEST_F(Properties, ItemLevelsAreClampedAndAFinishedUpgradeRaisesTheEffectFlag) {
  for (auto [value, stored] : {std::pair{0, 1}, {-3, 1}, {3, 3}, {5, 5}, {9, 5}}) {
    data->SetItemLevel(1301, value);
    EXPECT_EQ(data->gameData->GetItem(1301)->level, stored) << value;
  }
  auto& storage = w->engine.Storage();
  // A non-zero stamp marks an upgrade under way; setting it back to 0 ends it and raises the flag,
  // stored under the item's id as text.
  data->SetItemStamp(1301, 4321.5);
  EXPECT_EQ(data->gameData->GetItem(1301)->timeStamp, 4321.5);
  EXPECT_FALSE(storage.HasKey("1301")) << "an upgrade starting raises no flag";
  data->SetItemStamp(1301, 0);
  EXPECT_EQ(storage.GetInt("1301"), 1);
  EXPECT_EQ(data->gameData->GetItem(1301)->timeStamp, 0);
}

TEST_F(Properties, TutorialCompletionsAreRecordedOnceThroughTheEventRecords) {
  ASSERT_EQ(TutorialRecords::Current(), data) << "installed once the save loaded";
  EXPECT_FALSE(data->HasTutorial(17));
  data->AddTutorialAndSave(17);
  EXPECT_TRUE(data->HasTutorial(17));
  EXPECT_EQ(OnDisk().tutorialsData, (std::vector<int>{17}));
}

// ---- the cloud copy ----

TEST_F(Properties, CloudCopyFollowsTheLastOfABurstOfSavesAfterFiveSecondsOfGameTime) {
  // In seconds from the first coin: saves at 0 and 3, nothing sent at 7.5 because only 4.5 have
  // passed since the second, and one upload by 8.5 that holds coin 2.
  auto account = std::make_shared<FakeAccount>();
  AccountService::SetCurrent(account);
  w->RunRealtime(6);  // the start-up left nothing unsaved
  ASSERT_TRUE(account->uploads.empty());
  data->SetCoin(1);
  w->RunRealtime(3);
  data->SetCoin(2);
  w->RunRealtime(4.5);
  EXPECT_TRUE(account->uploads.empty()) << "the second save restarted the delay";
  w->RunRealtime(1);
  ASSERT_EQ(account->uploads.size(), 1u);
  GameData uploaded;
  ASSERT_TRUE(FromJson(account->uploads[0], uploaded));
  EXPECT_EQ(uploaded.coin, 2);
  w->RunRealtime(10);
  EXPECT_EQ(account->uploads.size(), 1u) << "nothing new to send";

  // Frozen game time holds the copy back.
  data->SetCoin(3);
  // Twenty real seconds pass, but at scale 0 they add nothing to the delay; back at scale 1, 5.5
  // seconds complete it.
  Time::SetTimeScale(0);
  w->RunRealtime(20);
  EXPECT_EQ(account->uploads.size(), 1u);
  Time::SetTimeScale(1);
  w->RunRealtime(5.5);
  EXPECT_EQ(account->uploads.size(), 2u);

  // Signed out, the delay still runs to its end and clears isDataDirty, but nothing is uploaded.
  account->loggedIn = false;
  data->SetCoin(4);
  w->RunRealtime(6);
  EXPECT_EQ(account->uploads.size(), 2u);
  EXPECT_FALSE(data->isDataDirty) << "the measure restarts even when nobody is signed in";
}

}  // namespace
}  // namespace hotel::test
