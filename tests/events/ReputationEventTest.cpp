/*
 * Follows the reputation event from its opening through streaks, stars and rewards to its closing,
 * mostly through the lobby and its panels. OpenLobby takes a lambda that prepares the wins and
 * event records the lobby then starts with. Tests then wait for a sub-state, press buttons by
 * their path, and compare the record in memory, the one on disk and the logged names. The test
 * clock moves only when a test advances it, while RunReal and RunUntil give pop-ups and delayed
 * work time to happen. The remaining tests call the event, its panel or a reward box directly with
 * odd values.
 */
#include <fstream>

#include "events/EventWorld.h"
#include "platform/Resources.h"
#include "screens/events/ReputationEventPanel.h"
#include "screens/events/RewardBoxElement.h"

namespace hotel::test {
namespace {

class Reputation : public EventWorld {
 protected:
  std::string Sub(const std::string& path) { return std::string(kSub) + path; }
  // Declared again because the overload with a path would otherwise hide the base class's Sub().
  ScreenStateMachine* Sub() { return LobbyWorld::Sub(); }
};

TEST_F(Reputation, WinsInARowEarnStarsThatALossDoesNotTakeBack) {
  Boot();
  ASSERT_NE(reputation(), nullptr);
  struct Step {
    bool won;
    // The streak and the stars expected after this result has been handled.
    int progress, stars;
  };
  // Star 1 at the fifth win; a loss at 7 keeps it, and star 2 needs 10 new wins; 3 stars stay from 15 on.
  std::vector<Step> steps;
  // Stars belong to streaks of 5, 10 and 15 and are not taken away. After the loss, passing 5
  // again therefore changes nothing, and the second star comes with the tenth win in a row.
  for (int i = 1; i <= 7; ++i) steps.push_back({true, i, i >= 5 ? 1 : 0});
  steps.push_back({false, 0, 1});
  for (int i = 1; i <= 10; ++i) steps.push_back({true, i, i >= 10 ? 2 : 1});
  steps.push_back({false, 0, 2});
  for (int i = 1; i <= 17; ++i) steps.push_back({true, i, i >= 15 ? 3 : 2});

  data()->gameData->eventProgresses = {Record(0, 0, {}, 1)};
  int n = 0;
  for (const Step& s : steps) {
    SendResult(s.won ? PellMessageType::OnWinGame : PellMessageType::OnLoseGame, 1, 3);
    // Read straight after sending: the result is counted within SendMessage, not in a later frame.
    ASSERT_EQ(Saved()->progress, s.progress) << "step " << n;
    ASSERT_EQ(Saved()->milestone, s.stars) << "step " << n;
    ++n;
  }
  // No save is requested in this test, so counting a result writes the record to disk as well.
  EXPECT_EQ(OnDisk().eventProgresses[0].progress, 17);
}

TEST_F(Reputation, OnlyTheOpenEventOfTheLevelsHotelCounts) {
  Boot();
  EventProgress done = Record(4, 0, {}, 1, 300002);
  done.isDone = true;
  EventProgress over = Record(4, 0, {}, 100, 300003);  // time over: wins still count
  // An event's id is 300000 plus its hotel's number, so the win in hotel 2 points at the record
  // that is done and the win in hotel 3 at the one whose time is over. That one goes from 4 to 5
  // and earns its first star.
  data()->gameData->eventProgresses = {Record(4, 0, {}, 1), done, over};
  SendResult(PellMessageType::OnWinGame, 2, 1);
  SendResult(PellMessageType::OnWinGame, 3, 1);
  EXPECT_EQ(Saved(300001)->progress, 4);
  EXPECT_EQ(Saved(300002)->progress, 4);
  EXPECT_EQ(Saved(300003)->progress, 5);
  EXPECT_EQ(Saved(300003)->milestone, 1);
}

TEST_F(Reputation, TheEventOpensWhenThePlayerReachesItsLevelOnceAndShowsItsTutorial) {
  OpenLobby([&] {
    WinLevels(1, 5);
    JustWon(1, 6, 80);
  });
  // The level's reward plays first; the event's pop-ups wait their turn.
  RunReal(1);
  // The record is made before anything of the event is shown.
  EXPECT_NE(Saved(), nullptr);
  EXPECT_EQ(SubState(), "");
  ASSERT_TRUE(WaitForSub("EventTutorialState", 8));
  ASSERT_NE(Saved(), nullptr);
  EXPECT_EQ(Saved()->lifeTime, 72 * 3600);
  // An exact comparison works because the clock has stood still since the record was made.
  EXPECT_DOUBLE_EQ(Saved()->firstSpawn, EventsController::Now());
  EXPECT_TRUE(Logged("ere_start"));
  EXPECT_EQ(OnDisk().eventProgresses.size(), 1u);
  const auto& markers = data()->gameData->tutorialsData;
  EXPECT_NE(std::find(markers.begin(), markers.end(), ReputationEvent::kFirstTutorialMarker), markers.end());
  EXPECT_EQ(TextAt(Sub("EventTutorialState/Panel/Heading/Label")), "New: the reputation event!");
  // Each press turns one page, and the fourth leaves the tutorial.
  for (int page = 0; page < 4; ++page) ASSERT_TRUE(Press(Sub("EventTutorialState/Panel/NextButton")));
  // Then the panel, as on every first visit of a day.
  ASSERT_TRUE(WaitForSub("EventState"));
  RunReal(0.2);
  EXPECT_EQ(TextAt(Sub("EventState/Panel/Open/Track/Bar/Progress")), "0/5");
  EXPECT_EQ(TextAt(Sub("EventState/Panel/Open/Countdown/Text")), "3d 00h");
  ASSERT_TRUE(Press(Sub("EventState/Panel/CloseButton")));
  ASSERT_TRUE(WaitForSub(""));
  RunReal(1);
  EXPECT_TRUE(events()->HasTime(kHotel1));
  EXPECT_EQ(events()->activeEvents, std::vector<std::int32_t>{kHotel1});

  // Coming back again does not open a second one.
  levels()->totalCoinGain = 50;
  events()->InitEvents();
  EXPECT_EQ(data()->gameData->eventProgresses.size(), 1u);
}

TEST_F(Reputation, NoEventOpensAfterALossOrAwayFromTheUnlockLevel) {
  OpenLobby([&] {
    WinLevels(1, 5);
    levels()->totalCoinGain = -1;  // back from a lost level 6
  });
  RunReal(2);
  EXPECT_EQ(Saved(), nullptr);
  // Now the gain is that of a win, but level 8 is not the level that opens the event, so a win
  // alone is not enough either.
  levels()->totalCoinGain = 40;
  levels()->currentLevel = *levels()->GetLevelData(1, 8);
  events()->InitEvents();
  EXPECT_EQ(Saved(), nullptr);
  // The event opens at level 7, which takes six wins to reach. Five are made, so one is left.
  EXPECT_EQ(reputation()->LevelUntilUnlockEvent(), 7 - 5 - 1);
}

TEST_F(Reputation, APendingStarOpensThePanelWhichPaysItOnce) {
  OpenLobby([&] {
    WinLevels(1, 8);
    // A streak of 5 with one star and nothing collected: reward 1 is owed.
    data()->gameData->eventProgresses = {Record(5, 1, {}, 3)};
    data()->SaveData();
  });
  const int gems = data()->Gem();
  const int coins = data()->Coin();
  ASSERT_TRUE(WaitForSub("EventState"));
  // Closing while the reward is on its way does not cut it off.
  ASSERT_TRUE(Press(Sub("EventState/Panel/CloseButton")));
  ASSERT_TRUE(ClaimReward());
  // The star is marked as collected only after the claim has gone through, so the test waits for
  // the mark before it compares the balances.
  ASSERT_TRUE(RunUntil([&] { return !Saved()->rewardProgress.empty(); }, 5));
  EXPECT_EQ(SubState(), "EventState");
  EXPECT_EQ(Saved()->rewardProgress, std::vector<std::int32_t>{1});
  EXPECT_EQ(data()->Gem(), gems + 20);
  EXPECT_EQ(data()->Coin(), coins + 500);
  EXPECT_EQ(OnDisk().eventProgresses[0].rewardProgress, std::vector<std::int32_t>{1});
  EXPECT_FALSE(Shown(Sub("EventState/Panel/Open/Rewards/Reward1")));

  // Asking again, by a second opening or a tap, pays nothing more.
  reputation()->SilentSpawn(kHotel1);
  RunReal(2);
  if (auto* panel = dynamic_cast<ReputationEventPanel*>(Sub() ? Sub()->GetState("EventState") : nullptr)) {
    // Both calls ask for the same reward: ReceiveReward takes the star's number, counted from 1,
    // and OnClickRewardBox the box's index, counted from 0.
    panel->ReceiveReward(1);
    panel->OnClickRewardBox(0);
  }
  RunReal(2);
  EXPECT_FALSE(Shown(kRewardClaim));
  EXPECT_EQ(data()->Gem(), gems + 20);
  EXPECT_EQ(Saved()->rewardProgress, std::vector<std::int32_t>{1});
  // One reward of three is collected and time is left, so the event goes on.
  EXPECT_FALSE(Saved()->isDone);
}

TEST_F(Reputation, TheThirdRewardClosesTheEventAtOnce) {
  OpenLobby([&] {
    WinLevels(1, 8);
    // Three stars with 1 and 2 collected leave only the third reward, and collecting that one
    // finishes the event although 69 hours remain.
    data()->gameData->eventProgresses = {Record(15, 3, {1, 2}, 3)};
  });
  ASSERT_TRUE(ClaimReward());
  ASSERT_TRUE(WaitForSub("EventEndState", 8));
  EXPECT_TRUE(Saved()->isDone);
  EXPECT_EQ(Saved()->rewardProgress, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_TRUE(Logged("ere_win3"));
  // Only the first 16 characters, the greeting itself, are compared; the rest of the text is left
  // open.
  EXPECT_EQ(TextAt(Sub("EventEndState/Panel/Description")).substr(0, 16), "Congratulations!");
  RunReal(1);
  EXPECT_TRUE(Shown(Sub("EventEndState/Panel/Stars/Slot3/Star")));
  EXPECT_TRUE(OnDisk().eventProgresses[0].isDone);
  EXPECT_TRUE(events()->activeEvents.empty());
}

TEST_F(Reputation, AnEventOverWithAStarStillOutPaysItByTapThenCloses) {
  OpenLobby([&] {
    WinLevels(1, 8);
    // Time over, 2 stars earned, 1 collected, and the streak no longer at a multiple of 5.
    data()->gameData->eventProgresses = {Record(12, 2, {1}, 80)};
  });
  ASSERT_TRUE(WaitForSub("EventState"));
  RunReal(1.5);
  // Unlike the streak of 5 in the pending-star test, 12 does not set off the payment by itself, so
  // after 1.5 seconds only the glow points at the reward.
  EXPECT_TRUE(Saved()->rewardProgress == std::vector<std::int32_t>{1});
  EXPECT_TRUE(Shown(Sub("EventState/Panel/Open/Rewards/Reward2/Glow")));
  EXPECT_EQ(TextAt(Sub("EventState/Panel/Open/Countdown/Text")), "Ended");
  ASSERT_TRUE(Press(Sub("EventState/Panel/Open/Rewards/Reward2")));
  ASSERT_TRUE(ClaimReward());
  ASSERT_TRUE(RunUntil([&] { return Saved()->rewardProgress.size() == 2; }, 5));
  ASSERT_TRUE(Press(Sub("EventState/Panel/CloseButton")));
  ASSERT_TRUE(WaitForSub(""));
  // The next lobby visit closes it.
  events()->SilentSpawn();
  ASSERT_TRUE(WaitForSub("EventEndState"));
  EXPECT_TRUE(Saved()->isDone);
  // The logged name ends in the number of stars earned: 2 here, 3 for a full event and 0 for one
  // without a star.
  EXPECT_TRUE(Logged("ere_win2"));
}

TEST_F(Reputation, AnEventWhoseTimeRanOutWithNothingToCollectClosesAtTheLocalTime) {
  OpenLobby([&] {
    WinLevels(1, 8);
    data()->gameData->eventProgresses = {Record(3, 0, {}, 71)};
  });
  // Without this the first visit of the day would open the panel, and the checks that nothing has
  // happened yet would not hold.
  SeenToday();
  RunReal(2);
  EXPECT_FALSE(Saved()->isDone);
  // At 71 of 72 hours 3600 seconds are left. This step stops one second short of the end, and the
  // later step of 1 reaches it.
  AdvanceClock(3599);
  events()->ConfirmActiveEvents();
  RunReal(0.1);
  events()->SilentSpawn();
  RunReal(0.5);
  EXPECT_FALSE(Saved()->isDone);
  AdvanceClock(1);
  // Moving the clock does not move the event between the lists. They are rebuilt here after a
  // short delay, which has to pass before SilentSpawn is asked.
  events()->ConfirmActiveEvents();
  RunReal(0.1);
  EXPECT_EQ(events()->outdateEvents, std::vector<std::int32_t>{kHotel1});
  events()->SilentSpawn();
  ASSERT_TRUE(WaitForSub("EventEndState"));
  EXPECT_TRUE(Saved()->isDone);
  EXPECT_TRUE(Logged("ere_win0"));
  EXPECT_FALSE(Shown(Sub("EventEndState/Panel/Stars/Slot1/Star")));
}

TEST_F(Reputation, TheSecondVisitOfADayOpensThePanelOnlyForAStarJustEarned) {
  OpenLobby([&] {
    WinLevels(1, 8);
    data()->gameData->eventProgresses = {Record(4, 0, {}, 3)};
  });
  SeenToday();
  RunReal(2);
  EXPECT_EQ(SubState(), "");
  // Sets what a fifth win would leave. With today's opening already used, the uncollected star is
  // the one reason left to show the panel.
  Saved()->progress = 5;
  Saved()->milestone = 1;
  events()->SilentSpawn();
  EXPECT_TRUE(WaitForSub("EventState"));
}

TEST_F(Reputation, AnOutOfDateEventOfAnotherHotelIsNotOffered) {
  OpenLobby([&] {
    WinLevels(1, 8);
    data()->gameData->eventProgresses = {Record(3, 0, {}, 100, 300002)};
  });
  RunReal(2);
  // All wins here are in hotel 1, so the overdue record of hotel 2 is neither closed nor
  // announced.
  EXPECT_FALSE(Saved(300002)->isDone);
  EXPECT_EQ(SubState(), "");
}

// Table rows and saved values no writer of this game makes are kept out, or read within range.
TEST_F(Reputation, DamagedTablesAndSavedValuesAreReadWithinRange) {
  Boot();
  ReputationEvent& r = *reputation();
  // Rewards are numbered by star, 1 to 3; other numbers give null.
  EXPECT_EQ(r.RewardOf(0), nullptr);
  EXPECT_EQ(r.RewardOf(4), nullptr);
  EXPECT_EQ(r.RewardOf(-7), nullptr);
  EventProgress odd = Record(-3, 99, {7, -1, 2, 2}, 1);
  // A milestone of 99 is capped at 3 stars. Of the collected marks 7, -1, 2 and 2 only star 2 is
  // valid, and it counts once.
  EXPECT_EQ(r.Stars(odd), 3);
  EXPECT_EQ(r.CollectedCount(odd), 1);
  r.CountResult(odd, true);
  // The negative streak is read as 0 before the win is added, so -3 becomes 1 and not -2.
  EXPECT_EQ(odd.progress, 1);
  EventProgress top = Record(INT32_MAX, 3, {}, 1);
  r.CountResult(top, true);
  // At the largest value another win changes nothing, where adding one would overflow.
  EXPECT_EQ(top.progress, INT32_MAX);
  EXPECT_FALSE(r.MarkCollected(kHotel1, 1));  // no record
  data()->gameData->eventProgresses = {Record(0, 0, {}, 1)};
  EXPECT_FALSE(r.MarkCollected(kHotel1, 0));
  EXPECT_FALSE(r.MarkCollected(kHotel1, 4));
  // Returns true only for the call that adds the mark, so the repeat on the next line gives false
  // and a reward can be tied to a single success.
  EXPECT_TRUE(r.MarkCollected(kHotel1, 2));
  EXPECT_FALSE(r.MarkCollected(kHotel1, 2));

  // Tables that are missing, not JSON, of another shape, or with rows out of range.
  struct Case {
    std::string unlock, reward;
    std::size_t rows, packs;
  };
  TempDir assets;
  std::filesystem::create_directories(assets.path() / "t");
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(assets.path() / ("t/" + name + ".json")) << text;
  };
  write("garbage", "{\"unlockLevels\": [1, 2");
  write("shape", "{\"unlockLevels\": 5, \"packs\": \"no\"}");
  // The first four rows each break one limit: hotel 0, hotel 100, level 0 and a running time of 0.
  // Only the last row is kept.
  write("rows",
        R"({"unlockLevels": [{"hotelId": 0, "level": 3, "lifeTime": 5}, {"hotelId": 100, "level": 3, "lifeTime": 5},
                    {"hotelId": 2, "level": 0, "lifeTime": 5}, {"hotelId": 2, "level": 3, "lifeTime": 0},
                    {"hotelId": 2, "level": 3, "lifeTime": 9}]})");
  write("packs", R"({"packs": [{"id": "a", "gem": 5}]})");
  const std::vector<Case> cases = {{"t/missing", "t/missing", 0, 0},
                                   {"t/garbage", "t/garbage", 0, 0},
                                   {"t/shape", "t/shape", 0, 0},
                                   {"t/rows", "t/packs", 1, 1}};
  // Swaps the asset source of the running engine, so LoadTables sees nothing but the files written
  // above. Table names are given without the .json ending.
  engine->Assets() = Resources(assets.path());
  for (const Case& c : cases) {
    r.unlockLevelFile = c.unlock;
    r.rewardFile = c.reward;
    r.LoadTables();
    // Boot loaded three rows, yet the first case ends with none, so loading starts from empty
    // tables even when the file is missing.
    EXPECT_EQ(r.unlockLevels.size(), c.rows) << c.unlock;
    EXPECT_EQ(r.rewards.size(), c.packs) << c.reward;
  }
  // The last case loaded a single pack, so star 2 has no reward although the number itself is in
  // range.
  EXPECT_EQ(r.RewardOf(2), nullptr);
  EXPECT_FALSE(warnings.empty());
}

TEST_F(Reputation, TheEventsButtonShowsTheShownHotelsEventOrWhatOpensIt) {
  OpenLobby([&] { WinLevels(1, 3); });
  RunReal(1.5);
  ASSERT_TRUE(Press(std::string(kLobby) + "SideColumn/EventsButton"));
  ASSERT_TRUE(WaitForSub("EventState"));
  // Hotel 1 has no record yet, so the closed half is shown. The event opens at level 7, and with 3
  // levels won, 3 more wins lead there.
  EXPECT_FALSE(Shown(Sub("EventState/Panel/Open")));
  EXPECT_EQ(TextAt(Sub("EventState/Panel/Closed/Text")),
            "Win 3 more levels in Sunny Bay Inn to open its reputation event.");
  ASSERT_TRUE(Press(Sub("EventState/Panel/Closed/OkButton")));
  ASSERT_TRUE(WaitForSub(""));

  // A streak of 7 with one star aims at the second star, hence 7/10. Of the 72 hours 42 are left,
  // which the countdown shows as 1d 18h.
  data()->gameData->eventProgresses = {Record(7, 1, {1}, 30)};
  RunReal(1.2);  // the button's press lock
  ASSERT_TRUE(Press(std::string(kLobby) + "SideColumn/EventsButton"));
  ASSERT_TRUE(WaitForSub("EventState"));
  RunReal(0.2);
  EXPECT_EQ(TextAt(Sub("EventState/Panel/Open/Track/Bar/Progress")), "7/10");
  EXPECT_TRUE(Shown(Sub("EventState/Panel/Open/Track/Star1/Earned")));
  EXPECT_FALSE(Shown(Sub("EventState/Panel/Open/Track/Star2/Earned")));
  EXPECT_EQ(TextAt(Sub("EventState/Panel/Open/Countdown/Text")), "1d 18h");
  // A star not earned yet shows what it pays.
  ASSERT_TRUE(Press(Sub("EventState/Panel/Open/Rewards/Reward3")));
  EXPECT_TRUE(Shown(Sub("EventState/Panel/Open/Boxes/Box3")));
  Frames(2);
  EXPECT_EQ(TextAt(Sub("EventState/Panel/Open/Boxes/Box3/Slot0/Amount")), "x80");
  EXPECT_EQ(TextAt(Sub("EventState/Panel/Open/Boxes/Box3/Slot1/Amount")), "30m");
  EXPECT_EQ(SpriteAt(Sub("EventState/Panel/Open/Boxes/Box3/Slot2/Icon")), "💰");
  EXPECT_TRUE(Shown(Sub("EventState/Panel/Open/Boxes/Box3/Slot3")));
  // The box closes again by itself without another tap.
  RunReal(3.5);
  EXPECT_FALSE(Shown(Sub("EventState/Panel/Open/Boxes/Box3")));
  // Play leaves the panel for the lobby's play.
  ASSERT_TRUE(Press(Sub("EventState/Panel/Open/PlayButton")));
  RunReal(1);
  // Three levels are won, so play starts level 4 of hotel 1.
  EXPECT_EQ(loads, std::vector<std::string>{"Hotel_1_4"});
}

TEST_F(Reputation, AGiftBoxShowsOnlyWhatItCanNameAndABoxPastTheTableShowsNothing) {
  OpenLobby([&] {
    WinLevels(1, 8);
    data()->gameData->eventProgresses = {Record(1, 0, {}, 1)};
  });
  ASSERT_TRUE(WaitForSub("EventState"));
  auto* panel = dynamic_cast<ReputationEventPanel*>(Sub()->GetState("EventState"));
  ASSERT_TRUE(panel && !panel->rewardBoxes.empty() && panel->rewardBoxes[0]);
  // The box is switched on by hand, as no tap has opened it, so that its component and slots can
  // be looked at.
  panel->rewardBoxes[0]->SetActive(true);
  auto* box = panel->rewardBoxes[0]->GetComponent<RewardBoxElement>();
  ASSERT_NE(box, nullptr);
  Frames(1);
  Pack odd;
  odd.coin = 5;
  // Items and amounts are paired by position. The first three ids name nothing that can be shown,
  // 3000000 pairs with 4, and 2000000 has no amount. With the coins in slot 0 that leaves two
  // filled slots, the second reading x4.
  odd.items = {9000000, 1000001, -3000000, 3000000, 2000000};
  odd.amounts = {1, 2, 3, 4};  // one amount short: the last boost has none
  EXPECT_EQ(box->Fill(odd), 2);
  EXPECT_EQ(TextAt(Sub("EventState/Panel/Open/Boxes/Box1/Slot1/Amount")), "x4");
  EXPECT_EQ(SpriteAt(Sub("EventState/Panel/Open/Boxes/Box1/Slot1/Icon")), "💰");
  Pack many;
  many.gem = 1;
  many.coin = 1;
  many.unlimitedHeartTime = 60;
  // Gems, coins, heart time and three items make six things for four slots; the surplus is left
  // out.
  many.items = {1000000, 2000000, 3000000};
  many.amounts = {1, 1, 1};
  EXPECT_EQ(box->Fill(many), 4);  // as many as there are slots
  // No reward has the number 10, so Start finds no pack and has to cope with that.
  box->packId = 10;
  box->Start();
  EXPECT_EQ(box->Fill(Pack{}), 0);
}

TEST_F(Reputation, AHotelWithoutAnEventReportsNoLevelToReach) {
  Boot();
  // The only row is for hotel 2 while the current level belongs to hotel 1, so the answer is the
  // kNoEvent marker and not a number of levels.
  reputation()->unlockLevels = {{2, 4, 72}};
  levels()->currentLevel = *levels()->GetLevelData(1, 2);
  EXPECT_EQ(reputation()->LevelUntilUnlockEvent(), ReputationEvent::kNoEvent);
}

}  // namespace
}  // namespace hotel::test
