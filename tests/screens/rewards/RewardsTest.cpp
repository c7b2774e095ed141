/*
 * Checks what reward bundles do to the player's save, from the pop-up that shows them to the daily
 * calendar, the ladder of gem rungs and the tables they are read from. Date and table rules are
 * tested as plain functions; the rest runs in a booted lobby. There a test copies the game data,
 * opens a panel, waits for its claim button, presses it and compares the save on disk with the
 * copy. Quitting is played by destroying the engine and booting again on the same temporary
 * folder, so whatever was not written by then is lost.
 */
#include <memory>

#include "data/Pack.h"
#include "platform/KeyValueStorage.h"
#include "screens/lobby/LobbyWorld.h"
#include "screens/rewards/DailyRewardController.h"
#include "screens/rewards/FreeGemAdPanel.h"
#include "screens/rewards/RewardCalendar.h"
#include "screens/rewards/RewardPanel.h"

namespace hotel::test {
namespace {

// The panel object is gone from the scene once it has ended, so a null find at this path is how
// the tests tell that it closed.
constexpr const char* kPanel = "PopupCanvas/Popups/RewardPanel";
constexpr const char* kClaim = "PopupCanvas/Popups/RewardPanel/Views/Opened/Panel/ClaimButton";
constexpr std::int32_t kMove = static_cast<std::int32_t>(BoostType::MoveSpeed);
constexpr std::int32_t kWork = static_cast<std::int32_t>(BoostType::WorkSpeed);

// Holds one part of each kind the slots show. Items and amounts run in parallel: two of MoveSpeed,
// one of WorkSpeed. The tests below repeat these numbers by hand, so a change here must be carried
// into their sums.
Pack Bundle() {
  Pack p;
  p.id = "test_bundle";
  p.gem = 5;
  p.coin = 100;
  p.unlimitedHeartTime = 900;
  p.items = {kMove, kWork};
  p.amounts = {2, 1};
  return p;
}

// The hour defaults to noon, which keeps cases that name a bare date well away from midnight,
// where the day rules turn.
DateTime Date(int y, int m, int d, int hh = 12, int mm = 0, int ss = 0) {
  DateTime t;
  t.year = y, t.month = m, t.day = d, t.hour = hh, t.minute = mm, t.second = ss;
  return t;
}

// Opens reward panels with a chosen bundle and counts their callbacks. Tests destroy and rebuild
// the engine midway, so the helpers look objects up at each call instead of keeping pointers.
class Rewards : public LobbyWorld {
 protected:
  // The lobby of a player past the first levels but short of the daily reward.
  void Lobby(int won = 3) {
    // The levels are won in the prepare step, before the menu scene loads, so the lobby comes up
    // already knowing them.
    OpenLobby([&] { WinLevels(1, won); });
    RunReal(1.5);
  }
  RewardPanel* Panel() {
    GameObject* o = Find(kPanel);
    return o ? o->GetComponent<RewardPanel>() : nullptr;
  }
  // The panel exists before it can be claimed. This runs frames until it reports itself opened and
  // its claim button is active in the hierarchy, and returns false when the time runs out.
  bool WaitOpened(double maxSeconds = 6) {
    return RunUntil(
        [&] {
          GameObject* claim = Find(kClaim);
          return Panel() && Panel()->IsOpened() && claim && claim->activeInHierarchy();
        },
        maxSeconds);
  }
  struct Counts {
    int claims = 0;
    int closes = 0;
  };
  // The counts are shared between the test and both callbacks, because a panel may end while the
  // engine is being destroyed and the numbers are read after that.
  std::shared_ptr<Counts> Open(const Pack& pack, bool alreadyPaid = false, bool shouldClaim = true) {
    auto counts = std::make_shared<Counts>();
    RewardPanel::Request r;
    r.pack = pack;
    r.shouldClaim = shouldClaim;
    r.alreadyPaid = alreadyPaid;
    r.onClaim = [counts] { ++counts->claims; };
    r.onClose = [counts] { ++counts->closes; };
    RewardPanel::Open(std::move(r));
    return counts;
  }
  // Fetched from the current engine each time; a reference kept across an engine reset would
  // dangle.
  KeyValueStorage& Storage() { return engine->Storage(); }
  // False for a missing object as well as for a hidden one.
  bool Shown(const std::string& path) {
    GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  // The wall clock set to a local date and time (the fixture's local offset is 0).
  void SetClock(const DateTime& local) { WallClock::SetFixed(local, 0); }
};

// ---- the panel ----

TEST(RewardSlots, PartsGoToTheirSlotsInOrderAndDoubleWithTheMultiplier) {
  using Slots = std::vector<std::pair<int, std::string>>;
  // Pairs of slot number and text, in the order of display rather than of slot number: gems,
  // coins, energy, then the boosts. Energy is written in minutes, 900 s giving 15m.
  EXPECT_EQ(RewardPanel::SlotTexts(Bundle(), 1), (Slots{{0, "x5"}, {7, "x100"}, {6, "15m"}, {1, "x2"}, {2, "x1"}}));
  // The multiplier works on the amounts before they are written: 900 s twice is 1800 s, so 30m,
  // and two MoveSpeed become x4.
  EXPECT_EQ(RewardPanel::SlotTexts(Bundle(), 2), (Slots{{0, "x10"}, {7, "x200"}, {6, "30m"}, {1, "x4"}, {2, "x2"}}));
  Pack coinsOnly;
  coinsOnly.coin = 40;
  // Parts with a zero amount take no slot at all.
  EXPECT_EQ(RewardPanel::SlotTexts(coinsOnly, 1), (Slots{{7, "x40"}}));
}

TEST_F(Rewards, FiveSlotsFillTwoRowsWithThePlusSignHiddenOnEachRowsFirst) {
  Lobby();
  Open(Bundle());
  ASSERT_TRUE(WaitOpened());
  const std::string rows = std::string(kPanel) + "/Views/Opened/Panel/";
  GameObject* row0 = Find(rows + "Row0");
  GameObject* row1 = Find(rows + "Row1");
  ASSERT_TRUE(row0 && row1);
  EXPECT_TRUE(row1->activeInHierarchy());
  // Lists the active slots of a row, with "+" after those whose plus sign shows. The sign is found
  // as the fourth child, so this depends on the order of children inside a slot.
  auto shown = [](GameObject* row) {
    std::vector<std::string> names;
    for (auto& c : row->children())
      if (c->activeSelf()) names.push_back(c->name + (c->GetChild(3)->activeSelf() ? "+" : ""));
    return names;
  };
  // Five slots split into two and three. The first of a row has nothing to its left to be added
  // to, hence no plus.
  EXPECT_EQ(shown(row0), (std::vector<std::string>{"Gems", "Coins+"}));
  EXPECT_EQ(shown(row1), (std::vector<std::string>{"Energy", "MoveSpeed+", "WorkSpeed+"}));
  EXPECT_EQ(TextAt(rows + "Row1/Energy/Amount"), "15m");
  // No video on this build: the offer is hidden and the claim centred.
  EXPECT_FALSE(Shown(rows + "WatchAdButton"));
  EXPECT_EQ(Find(rows + "ClaimButton")->GetComponent<RectTransform>()->anchoredPosition.x, 0);
}

// Every way a panel ends pays the bundle exactly once, and tells the caller once.
TEST_F(Rewards, ABundleIsGrantedExactlyOnceHoweverThePanelEnds) {
  // The late video is one that reports its reward after the claim was already pressed.
  enum class End { Claim, DoubleThenClaim, ClaimThenLateVideo, Quit, DoubleThenQuit, SceneChange };
  // Shares is how many times the bundle must reach the save: two where a video doubled it before
  // the end, otherwise one.
  const struct {
    End end;
    int shares;
  } cases[] = {{End::Claim, 1}, {End::DoubleThenClaim, 2}, {End::ClaimThenLateVideo, 1},
               {End::Quit, 1},  {End::DoubleThenQuit, 2},  {End::SceneChange, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.end));
    // Dropping the engine makes the lobby boot afresh, but the save folder stays. Balances
    // therefore grow from case to case, and the copy to compare with is taken anew in each.
    engine.reset();
    Lobby();
    const GameData before = *data()->gameData;
    auto counts = Open(Bundle());
    ASSERT_TRUE(WaitOpened());
    // Held as a Ref because the claim can destroy the panel; the late video case below tests it
    // before calling.
    Ref<RewardPanel> panel = Panel();
    // There is no video on this build, so its reward callback is called directly.
    if (c.end == End::DoubleThenClaim || c.end == End::DoubleThenQuit) panel->OnEarnReward();
    if (c.end == End::Claim || c.end == End::DoubleThenClaim || c.end == End::ClaimThenLateVideo) {
      ASSERT_TRUE(Press(kClaim));
      EXPECT_FALSE(Press(kClaim));  // a second tap in the same frame finds it claimed
      if (c.end == End::ClaimThenLateVideo && panel) panel->OnEarnReward();
      RunReal(0.5);
      EXPECT_EQ(Find(kPanel), nullptr);
    } else if (c.end == End::SceneChange) {
      // Nobody claims here: leaving the scene with the panel open has to pay by itself.
      ASSERT_TRUE(engine->Scenes().LoadSceneNow("Splash"));
      Frames(2);
    } else {
      // Quitting with the panel open. The boot reads the save back, so the sums below hold just
      // for what was written during the shutdown or before.
      engine.reset();
      Boot();
    }
    EXPECT_EQ(counts->claims, 1);
    EXPECT_EQ(counts->closes, 1);
    const GameData after = OnDisk();
    // With two shares the save gains 10 gems, 200 coins and four MoveSpeed.
    EXPECT_EQ(after.gem, before.gem + 5 * c.shares);
    EXPECT_EQ(after.coin, before.coin + 100 * c.shares);
    // A boost the player has not owned yet has no entry in the earlier save and counts as zero.
    EXPECT_EQ(after.GetBoost(kMove)->quantity,
              (before.GetBoost(kMove) ? before.GetBoost(kMove)->quantity : 0) + 2 * c.shares);
    // Unlimited energy may run down while frames pass, so a range is checked. One share must leave
    // at least 895 s, and at most 900 s plus what earlier cases left over.
    EXPECT_GE(after.unlimitedHeartDuration, 900 * c.shares - 5);
    EXPECT_LE(after.unlimitedHeartDuration, 900 * c.shares + before.unlimitedHeartDuration);
  }
}

TEST_F(Rewards, APaidOrNonClaimingPanelGrantsOnlyWhatAVideoAdds) {
  Lobby();
  const int gems = data()->Gem();
  Pack p;
  p.id = "progress_box";
  p.gem = 4;
  // The caller has paid these four gems beforehand, so the claim adds nothing.
  Open(p, /*alreadyPaid=*/true);
  ASSERT_TRUE(WaitOpened());
  ASSERT_TRUE(Press(kClaim));
  EXPECT_EQ(data()->Gem(), gems);
  Open(p, /*alreadyPaid=*/true);
  ASSERT_TRUE(WaitOpened());
  // After a video the panel shows the doubled amount, x8, yet grants four: the first share was
  // paid before it opened.
  Panel()->OnEarnReward();
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Views/Opened/Panel/Row0/Gems/Amount"), "x8");
  ASSERT_TRUE(Press(kClaim));
  EXPECT_EQ(data()->Gem(), gems + 4);
  // Neither paid before nor to be claimed: the panel is for show, and the total on disk stays at
  // the four gems the video brought.
  Open(p, false, /*shouldClaim=*/false);
  ASSERT_TRUE(WaitOpened());
  ASSERT_TRUE(Press(kClaim));
  EXPECT_EQ(OnDisk().gem, gems + 4);
}

// ---- the daily reward ----

TEST(DailyRewardDates, ADayIsClaimableOnALaterCalendarDateOnly) {
  using R = DailyRewardController::Record;
  // A record is the day of the year, the date as yyyymmdd and the progress. The full date decides
  // when there is one, which is why 5 March 2027 is claimable after 5 March 2026 although both are
  // day 64. With a date of 0 the day of the year decides alone.
  const struct {
    R record;
    DateTime today;
    bool claimable;
  } cases[] = {
      {{-1, 0, 0}, Date(2026, 3, 5), true},                         // never claimed
      {{359, 20261225, 3}, Date(2026, 12, 25, 23, 59, 59), false},  // same day, last second
      {{359, 20261225, 3}, Date(2026, 12, 26, 0, 0, 0), true},      // just past midnight
      {{365, 20261231, 3}, Date(2027, 1, 1, 0, 0, 1), true},        // year end
      {{31, 20260131, 3}, Date(2026, 2, 1), true},                  // month end
      {{64, 20260305, 3}, Date(2027, 3, 5), true},                  // a year later, same day of the year
      {{359, 20261225, 3}, Date(2026, 12, 24, 10), false},          // the clock set back a day
      {{64, 0, 3}, Date(2026, 3, 5), false},                        // older settings: day of the year only
      {{64, 0, 3}, Date(2026, 3, 6), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DailyRewardController::IsClaimable(c.record, c.today), c.claimable)
        << c.record.lastDate << "/" << c.record.lastDay << " on " << reward_calendar::DateKey(c.today);
  // Progress runs from 0 to 6, so claiming the seventh day wraps it to 0. The last day of the year
  // is 365, or 366 in a leap year such as 2028.
  const R last = DailyRewardController::AfterClaim({300, 20261027, 6}, Date(2026, 12, 31));
  EXPECT_EQ(last.progress, 0);
  EXPECT_EQ(last.lastDay, 365);
  EXPECT_EQ(last.lastDate, 20261231);
  EXPECT_EQ(DailyRewardController::AfterClaim({}, Date(2028, 12, 31)).lastDay, 366);
}

TEST_F(Rewards, TheDailyRewardPopsUpFromLevelTenPaysItsDayAndWaitsForTheNextDate) {
  // Ten minutes before midnight at the end of a year: the countdown, the date change and the year
  // change below all follow from this one setting.
  SetClock(Date(2026, 12, 31, 23, 50));
  OpenLobby([&] { WinLevels(1, 9); });
  RunReal(3);
  EXPECT_EQ(SubState(), "");  // not before the tenth level

  // The engine is still running, so this reloads the menu scene without a boot, now with the tenth
  // level won.
  OpenLobby([&] { WinLevels(1, 10); });
  ASSERT_TRUE(WaitForSub("DailyRewardState", 4));
  const std::string days = std::string(kSub) + "DailyRewardState/Panel/Days/";
  const std::vector<Pack> week = reward_tables::Load(reward_tables::kDailyRewards);
  EXPECT_EQ(TextAt(days + "Day1/DayText"), "Day 1");
  EXPECT_TRUE(Shown(days + "Day1/Highlight"));
  // Copied before the claim, so that the difference on disk is the day's bundle and nothing else.
  const GameData before = *data()->gameData;
  ASSERT_TRUE(Press(std::string(kSub) + "DailyRewardState/Panel/ClaimButton"));
  ASSERT_TRUE(WaitOpened());
  ASSERT_TRUE(Press(kClaim));
  RunReal(0.5);
  EXPECT_EQ(OnDisk().coin, before.coin + week[0].coin);
  EXPECT_EQ(OnDisk().gem, before.gem + week[0].gem);
  // The claim writes three values together: the next day's index, the date and the day of the
  // year.
  EXPECT_EQ(Storage().GetInt(DailyRewardController::kProgressKey), 1);
  EXPECT_EQ(Storage().GetInt(DailyRewardController::kLastDateKey), 20261231);
  EXPECT_EQ(Storage().GetInt(DailyRewardController::kLastDayKey), 365);
  // The daily pop-up has to leave the queue when it ends, or it would hold back those behind it.
  EXPECT_EQ(QueuePopupController::Instance()->Count(), 0);

  // The same evening: nothing due; from the side button the claim is gone.
  OpenLobby();
  RunReal(3);
  EXPECT_EQ(SubState(), "");
  ASSERT_TRUE(Press(std::string(kLobby) + "SideColumn/RewardsButton"));
  ASSERT_TRUE(WaitForSub("DailyRewardState"));
  // Opened by hand after the claim, the screen shows the day ticked and offers no second claim.
  EXPECT_FALSE(Shown(std::string(kSub) + "DailyRewardState/Panel/ClaimButton"));
  EXPECT_TRUE(Shown(days + "Day1/Tick"));
  // The wall clock stands still while frames run, so the time left is exactly ten minutes.
  EXPECT_NE(TextAt(std::string(kSub) + "DailyRewardState/Panel/Note").find("00:10:00"), std::string::npos);

  // After midnight, in the new year, the second day.
  AdvanceClock(15 * 60);
  // The clock now reads 00:05 on 1 January 2027, a later date than the stored 20261231.
  OpenLobby();
  ASSERT_TRUE(WaitForSub("DailyRewardState", 4));
  EXPECT_TRUE(Shown(days + "Day2/Highlight"));
}

TEST_F(Rewards, ADailyClaimCutShortByQuittingIsPaidAndMarkedOnce) {
  SetClock(Date(2026, 6, 1, 9));
  OpenLobby([&] { WinLevels(1, 12); });
  ASSERT_TRUE(WaitForSub("DailyRewardState", 4));
  const GameData before = *data()->gameData;
  ASSERT_TRUE(Press(std::string(kSub) + "DailyRewardState/Panel/ClaimButton"));
  ASSERT_TRUE(WaitOpened());
  // The daily claim was pressed but the reward panel's own claim was not. Coins and progress must
  // both survive, since one without the other would lose the day or pay it twice.
  engine.reset();  // quit on the reward panel
  Boot();
  const std::vector<Pack> week = reward_tables::Load(reward_tables::kDailyRewards);
  EXPECT_EQ(data()->Coin(), before.coin + week[0].coin);
  EXPECT_EQ(Storage().GetInt(DailyRewardController::kProgressKey), 1);
  EXPECT_FALSE(DailyRewardController::ShouldOpenDailyReward());
}

// ---- the free-gem ladder ----

TEST(LadderStamps, AStampKeptAsAFloatKeepsItsDate) {
  // Unix seconds of these years lie above 2^30, where neighbouring floats are 128 apart. Plain
  // rounding could push 23:59:59 into the next day or midnight into the day before, so the
  // conversion for storage has to keep the date.
  for (const DateTime& t : {Date(2026, 12, 24, 23, 59, 59), Date(2030, 2, 7, 23, 59, 30), Date(2026, 1, 1, 0, 0, 0)}) {
    const double stamp = Utils::ConvertToUnixTime(t);
    EXPECT_EQ(reward_calendar::DateKeyOfStamp(reward_calendar::StampForStorage(stamp)), reward_calendar::DateKey(t));
  }
  EXPECT_EQ(reward_calendar::ClockText(reward_calendar::SecondsToMidnight(Date(2026, 5, 5, 21, 58, 30))), "02:01:30");
  // The day turns at the player's midnight, not at UTC's.
  WallClock::SetFixed(Date(2026, 3, 5, 22, 30), 2 * 3600);
  // 22:30 UTC with an offset of two hours is 00:30 on the 6th, which leaves 23 and a half hours to
  // the next midnight.
  EXPECT_EQ(reward_calendar::DateKey(reward_calendar::LocalNow()), 20260306);
  EXPECT_EQ(reward_calendar::SecondsToMidnight(reward_calendar::LocalNow()), 23 * 3600 + 1800);
  // No fixture stands behind this test to release the clock, so it does so itself.
  WallClock::ClearFixed();
}

TEST_F(Rewards, TheLadderCountsTodaysRungsAndStartsAgainOnTheNextDate) {
  Boot();
  const std::vector<Pack> ladder = reward_tables::Load(reward_tables::kAdRewards);
  // Stamps the first n rungs with the given time and sets the rest of the twenty to -1, the mark
  // of an unclaimed rung, so nothing carries over from the case before.
  auto stampAll = [&](int n, const DateTime& when) {
    for (int i = 0; i < 20; ++i)
      Storage().SetFloat(FreeGemAdPanel::StampKey(ladder[static_cast<std::size_t>(i)]),
                         i < n ? reward_calendar::StampForStorage(Utils::ConvertToUnixTime(when)) : -1.f);
  };
  const struct {
    DateTime claimed;
    DateTime today;
    int count;
  } cases[] = {
      {Date(2026, 3, 5, 23, 59, 59), Date(2026, 3, 5, 23, 59, 59), 4},
      {Date(2026, 3, 5, 23, 59, 59), Date(2026, 3, 6, 0, 0, 0), 0},  // local midnight
      {Date(2026, 3, 5), Date(2026, 4, 5), 0},                       // the same day of the next month
      {Date(2026, 12, 31), Date(2027, 1, 1), 0},
      {Date(2026, 3, 6), Date(2026, 3, 5), 4},  // the clock set back: kept
  };
  for (const auto& c : cases) {
    stampAll(4, c.claimed);
    // Besides counting, this call resets stamps of an earlier date. A stamp later than today still
    // counts, so setting the clock back does not reopen the rungs.
    EXPECT_EQ(FreeGemAdPanel::ClaimedToday(Storage(), ladder, reward_calendar::DateKey(c.today)), c.count)
        << reward_calendar::DateKey(c.claimed) << " -> " << reward_calendar::DateKey(c.today);
    if (c.count == 0) {
      // Read with a default of 0, so a key that was merely removed would not pass for one reset to
      // -1.
      EXPECT_EQ(Storage().GetFloat(FreeGemAdPanel::StampKey(ladder[1]), 0), -1.f);
    }
    // Takes no date, and so depends on the stale stamps having been reset by the count above.
    // Indexes start at 0: with four claimed the next is 4, the fifth rung.
    EXPECT_EQ(FreeGemAdPanel::NextRung(Storage(), ladder), c.count);
  }
  stampAll(20, Date(2026, 3, 5));
  // With all twenty claimed the index stays on the last rung, 19, and does not run past the end of
  // the list.
  EXPECT_EQ(FreeGemAdPanel::NextRung(Storage(), ladder), 19);
  EXPECT_EQ(FreeGemAdPanel::Fill(20), 1.f);
}

TEST_F(Rewards, ALadderRungIsPaidAndStampedOnceEvenWhenTheGameQuitsOnItsPanel) {
  SetClock(Date(2026, 8, 10, 15));
  // Eight levels keep the player below the tenth, where the daily reward would pop up over the
  // lobby.
  Lobby(8);
  ASSERT_TRUE(Press(std::string(kLobby) + "SideColumn/FreeGemButton"));
  ASSERT_TRUE(WaitForSub("FreeGemState"));
  RunReal(0.2);
  const std::string p = std::string(kSub) + "FreeGemState/Panel/";
  EXPECT_EQ(TextAt(p + "Count"), "0/20");
  EXPECT_FALSE(Find(p + "WatchButton")->GetComponent<Button>()->interactable);  // no video on this build
  auto* ladder = Find(std::string(kSub) + "FreeGemState")->GetComponent<FreeGemAdPanel>();
  const std::vector<Pack> rungs = reward_tables::Load(reward_tables::kAdRewards);
  const GameData before = *data()->gameData;

  // Called directly because the watch button cannot be pressed here.
  ladder->OnEarnReward();  // the first video paid
  ASSERT_TRUE(WaitOpened());
  ASSERT_TRUE(Press(kClaim));
  RunReal(0.3);
  EXPECT_EQ(TextAt(p + "Count"), "1/20");
  EXPECT_TRUE(Shown(p + "Ladder/Content/Rung1/Tick"));
  EXPECT_TRUE(Shown(p + "Ladder/Content/Rung2/Highlight"));
  EXPECT_TRUE(Shown(p + "Ladder/Content/Bar/Marker"));
  EXPECT_EQ(OnDisk().gem, before.gem + rungs[0].gem);

  ladder->OnEarnReward();  // the second, and the game quits on its panel
  ASSERT_TRUE(WaitOpened());
  engine.reset();
  Boot();
  // Both rungs are in the save although the second panel was not claimed by hand.
  EXPECT_EQ(data()->Gem(), before.gem + rungs[0].gem + rungs[1].gem);
  // The default of -1 makes a missing stamp fail the check.
  EXPECT_GT(Storage().GetFloat(FreeGemAdPanel::StampKey(rungs[1]), -1), 0);
  EXPECT_EQ(FreeGemAdPanel::NextRung(Storage(), rungs), 2);
}

TEST_F(Rewards, TheStarterGiftIsTakenOnce) {
  Lobby(8);
  const int gems = data()->Gem();
  ASSERT_TRUE(Press(std::string(kLobby) + "SideColumn/FreeGemButton"));
  ASSERT_TRUE(WaitForSub("FreeGemState"));
  const std::string gift = std::string(kSub) + "FreeGemState/Panel/GiftButton";
  ASSERT_TRUE(Press(gift));
  // The second press comes before another frame has run and must already be refused.
  EXPECT_FALSE(Press(gift));
  ASSERT_TRUE(WaitOpened());
  ASSERT_TRUE(Press(kClaim));
  EXPECT_EQ(data()->Gem(), gems + FreeGemPack::kGems);
  EXPECT_EQ(Storage().GetInt(FreeGemPack::kKey), 1);
  ASSERT_TRUE(Press(std::string(kSub) + "FreeGemState/Panel/CloseButton"));
  // The lobby's button is pressed again further down, so the screen has to be gone first.
  ASSERT_TRUE(RunUntil([&] { return SubState().empty(); }, 2));
  RunReal(1);
  ASSERT_TRUE(Press(std::string(kLobby) + "SideColumn/FreeGemButton"));
  ASSERT_TRUE(WaitForSub("FreeGemState"));
  // The panel is built from storage when it opens again, and the key set by the first claim keeps
  // the gift hidden.
  EXPECT_FALSE(Shown(gift));
}

// ---- the tables ----

TEST(RewardTables, ABadTableFallsBackAndABadBundleIsMadeSafe) {
  const std::vector<Pack> fallback = reward_tables::BuiltInDaily();
  // Puts the given bundle in front of six good ones, d0 to d5, so the count of seven is right and
  // the first bundle alone decides the outcome. An id of d3 therefore clashes with one of the
  // fillers.
  auto seven = [](const std::string& first) {
    std::string s = "{\"packs\": [" + first;
    for (int i = 0; i < 6; ++i) s += ",{\"id\":\"d" + std::to_string(i) + "\",\"coin\":10}";
    return s + "]}";
  };
  const struct {
    std::string text;
    bool fallsBack;
  } cases[] = {
      {"", true},
      {"not json", true},
      {"{\"packs\": 7}", true},
      {"{\"packs\": [{\"coin\": 5}]}", true},            // too few bundles
      {seven("{\"id\":\"a\"}"), true},                   // a day that gives nothing
      {seven("{\"id\":\"a\",\"gem\":-5}"), true},        // nothing once the negative is gone
      {seven("{\"id\":\"a\",\"gem\":\"many\"}"), true},  // a field of the wrong kind
      {seven("{\"coin\":7}"), true},                     // no id
      {seven("{\"id\":\"d3\",\"coin\":7}"), true},       // an id twice
      {seven("{\"id\":\"a\",\"coin\":7}"), false},
  };
  for (const auto& c : cases) {
    std::string problem;
    const std::vector<Pack> packs = reward_tables::Parse(c.text, 7, fallback, &problem);
    ASSERT_EQ(packs.size(), 7u) << c.text;
    // The first id tells which list came back: the good table starts with "a", the fallback with
    // its own id. One bad bundle discards the whole table, not just that bundle.
    EXPECT_EQ(packs[0].id == fallback[0].id, c.fallsBack) << c.text << ": " << problem;
    if (c.fallsBack) {
      EXPECT_FALSE(problem.empty()) << c.text;
    }
  }
  Pack wild;
  wild.gem = 2000000000;
  wild.coin = -3;
  wild.unlimitedHeartTime = 600;
  // Three items against two amounts. The 42 is dropped together with its amount of 5, and the
  // third item is dropped because it has no amount.
  wild.items = {kMove, 42, kWork};
  wild.amounts = {1, 5};
  std::string problem;
  const Pack clean = CleanPack(wild, &problem);
  // Too large a value is cut to the limit and a negative one becomes 0; the bundle itself is kept
  // and the problem reported.
  EXPECT_EQ(clean.gem, Pack::kMaxGem);
  EXPECT_EQ(clean.coin, 0);
  EXPECT_EQ(clean.items, std::vector<std::int32_t>{kMove});
  EXPECT_EQ(clean.amounts, std::vector<std::int32_t>{1});
  EXPECT_FALSE(problem.empty());
}

TEST(RewardTables, AProgressBoxTableOutOfShapeIsRefused) {
  // Chances are upper bounds on a scale from 0 to 99: here 0 to 49 gives coins and 50 to 99 gems.
  // They must rise and the last must be 99, so that a roll cannot fall outside them.
  const std::string good =
      R"({"tiers": [{"every": 5, "skin": 1, "chances": [{"upTo": 49, "kind": "coin", "min": 1, "max": 2},
                                                                     {"upTo": 99, "kind": "gem", "min": 1, "max": 1}]},
                                          {"every": 10, "skin": 2, "chances": [{"upTo": 99, "kind": "boost", "min": 1, "max": 1}]}]})";
  std::string problem;
  const auto table = reward_tables::ParseProgressBox(good, &problem);
  ASSERT_TRUE(table) << problem;
  EXPECT_EQ(table->tiers.front().every, 10);  // the largest tier is asked first
  // Swaps the first match of a piece of the good text. The piece must occur in it, since replacing
  // at a position that was not found throws.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // Beyond the two empty shapes, each text differs from the good one in a single value, so a
  // refusal can be put down to that value.
  for (const std::string& bad :
       {std::string("[]"), std::string("{\"tiers\": []}"), with("\"every\": 5", "\"every\": 0"),
        with("\"skin\": 1", "\"skin\": 3"), with("\"upTo\": 49", "\"upTo\": 99"),
        with("\"upTo\": 99, \"kind\": \"gem\"", "\"upTo\": 98, \"kind\": \"gem\""),
        with("\"kind\": \"coin\"", "\"kind\": \"gold\""), with("\"min\": 1, \"max\": 2", "\"min\": 3, \"max\": 2"),
        with("\"min\": 1, \"max\": 2", "\"min\": -1, \"max\": 2"),
        with("\"kind\": \"boost\", \"min\": 1, \"max\": 1", "\"kind\": \"boost\", \"min\": 2, \"max\": 2")})
    EXPECT_FALSE(reward_tables::ParseProgressBox(bad, &problem)) << bad;
}

TEST_F(Rewards, TheShippedTablesReadWholeAndAMissingOneGivesTheBuiltInList) {
  Boot();
  // Warnings logged during the boot are dropped, so those counted below come from the tables
  // alone.
  warnings.clear();
  EXPECT_EQ(reward_tables::Load(reward_tables::kDailyRewards).size(), 7u);
  EXPECT_EQ(reward_tables::Load(reward_tables::kAdRewards).size(), 20u);
  // Compared as JSON, which covers the tiers and their chances in one check.
  EXPECT_EQ(ToJson(reward_tables::LoadProgressBox()), ToJson(reward_tables::BuiltInProgressBox()));
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  const std::vector<Pack> missing = reward_tables::Load("no_such_rewards");
  EXPECT_EQ(missing.size(), 20u);
  // A missing table is reported once, as a warning; an error in the log would fail the test
  // through the fixture's sink.
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace hotel::test
