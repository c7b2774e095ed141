// The screens that close a level: the win reward, the lose screen, and the second
// chance between them.
#include "platform/Localization.h"
#include "screens/ScreenLevel.h"
#include "screens/level/LoseState.h"
#include "screens/level/SecondChanceState.h"
#include "screens/level/ViolatePanelState.h"
#include "screens/level/WinState.h"

namespace hotel::test {
namespace {

// Brings short levels to their end and checks what each outcome pays, costs and loads. Most tests
// write gains or failure counters straight into the session, let a 5 s limit run out and then wait
// for the screen that follows. An unmet objective or a broken condition leads through the sub
// machine's second-chance screen, from which play either goes on or ends on the lose screen.
// Rewards and the next level pass through the level manager, while gems, boosts and the loss count
// live in the save. Video offers are answered through hooks in ScreenServices, so a test decides
// when a reward arrives.
class LevelEnd : public ScreenLevel {
 protected:
  // Plays on until the session ends on `screen` of the main machine.
  bool PlayToEnd(const std::string& screen, double maxSeconds = 200) {
    // Waits for three things together: the session is over, the wanted screen is current and no
    // transition is running. Without the last, a press right afterwards could fall into a screen
    // that is still coming in. The result is false if the time runs out first.
    return RunUntil(
        [&] {
          return session()->phase() == GameController::Phase::Over && MainState() == screen &&
                 !Main()->IsTransitioning();
        },
        maxSeconds);
  }
  // Plays on until the second-chance screen waits for an answer.
  bool PlayToSecondChance(double maxSeconds = 200) {
    return RunUntil(
        [&] {
          // The session's flag and the sub machine's state are both needed, as the screen has to
          // be fully in before its buttons are pressed.
          return session()->waitForSecondChance && SubState() == "SecondChanceState" && !Sub()->IsTransitioning();
        },
        maxSeconds);
  }
  std::string SecondChancePath(const std::string& rest) { return std::string(kSub) + "/SecondChanceState/" + rest; }
  // A guest who would come long after the level ends.
  static constexpr double kNever = 500;
};

// The rows with a single gain isolate each rate: 10 likes give 20, while 2 happy or 2 served
// guests give 10, so 2 and 5 apiece. Three conditions add 150 to 120 coins, hence 50 each. The
// multiplier applies to the whole sum, coins included: 448 becomes 896.
TEST(WinReward, CoinsLikesGuestsAndConditionsAddUp) {
  const struct {
    int coins, likes, happy, served, conditions, multiplier, reward;
  } cases[] = {
      {300, 4, 3, 5, 2, 1, 448},  // 300 + 8 + 40 + 100
      {300, 4, 3, 5, 2, 2, 896}, {0, 0, 0, 0, 0, 1, 0},  {120, 0, 0, 0, 3, 1, 270},
      {0, 10, 0, 0, 0, 1, 20},   {0, 0, 2, 0, 0, 1, 10}, {0, 0, 0, 2, 0, 1, 10},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WinState::Reward(c.coins, c.likes, c.happy, c.served, c.conditions, c.multiplier), c.reward)
        << c.coins << " " << c.likes << " " << c.happy << " " << c.served << " x" << c.multiplier;
}

TEST_F(LevelEnd, TheWinScreenCountsUpTheRewardAndDoublesItForAVideo) {
  int videos = 0;
  std::function<void()> reward;
  ScreenServices::Current().canShowVideo = [](const std::string& placement) { return placement == "doubleReward"; };
  // The hook only stores the callback, so the test can look at the screen before the reward and
  // then grant it by hand. It captures locals by reference and is therefore valid only while this
  // test body runs.
  ScreenServices::Current().showVideo = [&](const std::string&, std::function<void()> onReward) {
    ++videos;
    reward = std::move(onReward);
  };
  OpenAndPlay(Level(3, 5, 0, 100, 1, {0, 1}, kNever));
  ASSERT_FALSE(HasFatalFailure());
  // 300 coins pass the objective of 100, which makes this a win. The gains are those of the first
  // row of the reward table, so the total has to be 448.
  session()->coinGain = 300;
  session()->likeGain = 4;
  session()->happyGain = 3;
  session()->servedGain = 5;
  ASSERT_TRUE(PlayToEnd("WinState"));
  const std::string panel = std::string(kMain) + "/WinState/Panel/";
  EXPECT_EQ(Get<Text>(panel + "Title")->text, "Level 3 Completed");
  // The level manager holds the full sum as soon as the screen is up; only the labels need the 1.6
  // s below to count up to it.
  EXPECT_EQ(levels()->totalCoinGain, 448);
  ASSERT_TRUE(levels()->latestPassLevel.has_value());
  EXPECT_EQ(levels()->latestPassLevel->id, 3);
  RunReal(1.6);
  EXPECT_EQ(Get<Text>(panel + "Total/Value")->text, "448");
  EXPECT_EQ(Get<Text>(panel + "Likes/Value")->text, "8");
  EXPECT_EQ(Get<Text>(panel + "Happy/Value")->text, "15");
  EXPECT_EQ(Get<Text>(panel + "Served/Value")->text, "25");
  EXPECT_EQ(Get<Text>(panel + "Conditions/Condition0/Bonus")->text, "50");
  EXPECT_EQ(Find(panel + "Conditions/Condition2/Bonus"), nullptr) << "a condition the level lacks shows nothing";

  ASSERT_TRUE(Press(panel + "DoubleButton"));
  // The hook raises this count and stores the callback together, so a count of 1 also shows that
  // there is a reward to call.
  ASSERT_EQ(videos, 1);
  reward();
  RunReal(1.7);
  EXPECT_EQ(levels()->totalCoinGain, 896);
  EXPECT_EQ(Get<Text>(panel + "Total/Value")->text, "896");
  // Each row doubles along with the total: likes go from 8 to 16 and a condition's bonus from 50
  // to 100, so the rows still add up to 896.
  EXPECT_EQ(Get<Text>(panel + "Likes/Value")->text, "16");
  EXPECT_EQ(Get<Text>(panel + "Conditions/Condition1/Bonus")->text, "100");
  EXPECT_EQ(Find(panel + "DoubleButton"), nullptr) << "the double reward is had once";
}

TEST_F(LevelEnd, WithoutAVideoTheDoubleRewardStaysHiddenAndContinueLoadsTheLobbyOnce) {
  OpenAndPlay(Level(3, 5, 0, 100, 1, {}, kNever));
  ASSERT_FALSE(HasFatalFailure());
  // With no conditions, likes or guests, the reward equals the coins: 120.
  session()->coinGain = 120;
  ASSERT_TRUE(PlayToEnd("WinState"));
  const std::string panel = std::string(kMain) + "/WinState/Panel/";
  EXPECT_EQ(Find(panel + "DoubleButton"), nullptr);
  EXPECT_EQ(levels()->totalCoinGain, 120);
  RunReal(0.5);
  EXPECT_FLOAT_EQ(Get<RectTransform>(panel + "ContinueButton")->anchoredPosition.x, 0)
      << "continue moves to the centre";
  EXPECT_EQ(save()->gameData->lostCount, 0);

  ASSERT_TRUE(Press(panel + "ContinueButton"));
  // The result of this second tap is left unchecked, since the button may already refuse it. What
  // counts is that the recorded loads hold a single entry.
  Press(panel + "ContinueButton");
  RunReal(0.5);
  EXPECT_EQ(loads, std::vector<std::string>{"Menu"}) << "two quick taps load the lobby once";
}

TEST_F(LevelEnd, TheTutorialContinuePaysTheRewardAtOnceAndOpensTheNextLevel) {
  OpenAndPlay(Level(3, 5, 0, 100, 1, {}, kNever));
  ASSERT_FALSE(HasFatalFailure());
  session()->coinGain = 150;
  ASSERT_TRUE(PlayToEnd("WinState"));
  // Read once the win screen is up and before the call, so the gain of 150 is shown to come from
  // this button and not from the screen's opening.
  const int coins = save()->Coin();
  // One below the 5 expected afterwards, which makes the heart given back for the win visible.
  save()->gameData->heart = 4;
  // Called directly with the scene to open. The level manager's current level becomes 2 to match,
  // before the load is recorded.
  Get<WinState>(std::string(kMain) + "/WinState")->OnClickTutorialContinue("Hotel_1_2");
  EXPECT_EQ(save()->GetLevelById(1, 3)->level, 1) << "won";
  EXPECT_EQ(save()->Coin(), coins + 150);
  EXPECT_EQ(save()->Heart(), 5);
  EXPECT_FALSE(levels()->latestPassLevel.has_value()) << "nothing left for the lobby to pay";
  ASSERT_TRUE(levels()->currentLevel.has_value());
  EXPECT_EQ(levels()->currentLevel->id, 2);
  RunReal(0.2);
  EXPECT_EQ(loads, std::vector<std::string>{"Hotel_1_2+save"});
}

TEST_F(LevelEnd, TheLoseScreenShowsTheShortfallAndLeavesWithNoReward) {
  OpenAndPlay(Level(3, 5, 3, 4, 1, {2}, kNever));
  ASSERT_FALSE(HasFatalFailure());
  // Starts at 1 so that the 2 below shows an increment and not a fixed value.
  save()->gameData->lostCount = 1;
  // One guest served out of the four needed, so the level fails on its objective when the 5 s are
  // over; its condition stays unbroken.
  session()->servedGain = 1;
  ASSERT_TRUE(PlayToSecondChance());
  ASSERT_TRUE(Press(SecondChancePath("Panel/CloseButton")));
  ASSERT_TRUE(PlayToEnd("LoseState"));
  const std::string panel = std::string(kMain) + "/LoseState/Panel/";
  EXPECT_EQ(Get<Text>(panel + "Objective/Current")->text, "1");
  EXPECT_EQ(Get<Text>(panel + "Objective/Target")->text, "/4");
  EXPECT_EQ(Find(panel + "ConditionIcon"), nullptr) << "no condition broke";
  // The loss is counted when the lose screen opens, before the player presses anything on it.
  EXPECT_EQ(save()->gameData->lostCount, 2);
  RunReal(1);
  ASSERT_TRUE(Press(panel + "QuitButton"));
  RunReal(0.3);
  // Leaving replaces the coin total with the marker for no reward, so the lobby does not take this
  // level for a win.
  EXPECT_EQ(levels()->totalCoinGain, LoseState::kNoReward);
  EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
}

// What stopped play, what the second chance costs, and what buying it gives.
TEST_F(LevelEnd, TheSecondChanceSellsTimeOrACleanSlateForGems) {
  // A timeout sets the price and the bonus: 50 gems for 60 s and 3 guests. A violation alone costs
  // 30 and adds neither. When both happen, the timeout's price and reason win, but the failure
  // counters are cleared as well.
  const struct {
    const char* name;
    bool timeOut;    // play stopped because the time ran out
    bool violation;  // a condition broke
    int reason;      // on the violation screen
    int price;
    int bonusTime, bonusGuests;
  } cases[] = {
      {"time out", true, false, ViolatePanelState::kTimeOut, 50, 60, 3},
      {"walk-out", false, true, 0, 30, 0, 0},
      {"both", true, true, ViolatePanelState::kTimeOut, 50, 60, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case builds its own level, so the previous one is torn down first. The recorded loads
    // and sounds are emptied too, or one case's effects would be counted in the next.
    runner.reset();
    loads.clear();
    sounds.clear();
    // The walk-out case gets 90 s, so the clock cannot stop the level before the condition does.
    OpenAndPlay(Level(3, c.timeOut ? 5 : 90, 0, 100, 1, {0}, kNever));
    ASSERT_FALSE(HasFatalFailure());
    save()->gameData->tutorialsData.push_back(SecondChanceState::kTutorialId);  // the free one was had
    // Adds the difference to reach exactly 2 whatever the save starts with; a stock of 5 would get
    // -3.
    save()->AddBoost(4000000, 2 - save()->GetBoostQuantity(4000000));
    if (c.violation && !c.timeOut) {
      RunReal(1);
      session()->guestOut = 1;
    }
    ASSERT_TRUE(WaitForScreen(kSub, "ViolateState", 10));
    // Set only once the violation screen is up. Done earlier, as in the walk-out case, the broken
    // condition would stop play itself and the reason would no longer be the time.
    if (c.violation && c.timeOut) session()->guestOut = 1;  // broken as the time ran out
    const std::string reasonKey = "violate_panel_" + std::to_string(c.reason);
    // The expected text goes through the same lookup, so the check is on which reason was picked
    // and not on its wording.
    EXPECT_EQ(Get<Text>(std::string(kSub) + "/ViolateState/Panel/Description")->text,
              Localization::Get(reasonKey, reasonKey));
    ASSERT_TRUE(PlayToSecondChance());
    EXPECT_EQ(Get<Text>(SecondChancePath("Panel/GemButton/Cost"))->text, std::to_string(c.price));
    EXPECT_EQ(Find(SecondChancePath("Panel/GemButton/Free")), nullptr);
    EXPECT_EQ(Find(SecondChancePath(c.timeOut ? "Panel/Items/MoreTime" : "Panel/Items/CleanSlate")) != nullptr, true);

    save()->SetGem(c.price - 1);
    ASSERT_TRUE(Press(SecondChancePath("Panel/GemButton")));
    RunReal(0.5);
    EXPECT_EQ(save()->Gem(), c.price - 1) << "one gem short buys nothing";
    EXPECT_TRUE(session()->waitForSecondChance);

    // The 7 left over shows that exactly the price was taken: 57 - 50, or 37 - 30.
    save()->SetGem(c.price + 7);
    // Both totals are read before buying so the bonus shows as a difference. After a timeout 5 s
    // become 65 and one guest becomes four; after a walk-out both stay as they were.
    const float totalTime = session()->TotalTime();
    const int totalGuests = session()->TotalCustomers();
    ASSERT_TRUE(Press(SecondChancePath("Panel/GemButton")));
    Press(SecondChancePath("Panel/GemButton"));  // a second tap while the screen goes
    EXPECT_EQ(save()->Gem(), 7);
    EXPECT_EQ(session()->TotalTime(), totalTime + c.bonusTime);
    EXPECT_EQ(session()->TotalCustomers(), totalGuests + c.bonusGuests);
    if (c.violation) {
      EXPECT_EQ(session()->guestOut, 0) << "the failure counters start afresh";
    }
    EXPECT_EQ(Played("use_item"), c.violation ? 2 : 0) << "the free magic and candy come with a clean slate";
    EXPECT_EQ(save()->GetBoostQuantity(4000000), 2) << "and cost no boost";
    // The screen has to be gone and time running again before the phase is checked, because the
    // purchase takes a moment to hand the level back.
    ASSERT_TRUE(RunUntil([&] { return SubState().empty() && Time::timeScale() == 1.f; }, 2));
    EXPECT_EQ(session()->phase(), GameController::Phase::Playing) << "play goes on";
  }
}

TEST_F(LevelEnd, ThePlayersFirstSecondChanceIsFreeAndTheNextIsNot) {
  OpenAndPlay(Level(3, 5, 0, 100, 1, {}, kNever));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(save()->HasTutorial(SecondChanceState::kTutorialId));
  ASSERT_TRUE(PlayToSecondChance());
  EXPECT_NE(Find(SecondChancePath("Panel/GemButton/Free")), nullptr);
  EXPECT_EQ(Find(SecondChancePath("Panel/GemButton/Cost")), nullptr);
  // The id is in the save while the offer is still unanswered, so the free chance counts as had
  // from its showing and not from its use.
  EXPECT_TRUE(save()->HasTutorial(SecondChanceState::kTutorialId));
  // With no gems at all, the continuation below can only have been free.
  ASSERT_EQ(save()->Gem(), 0);
  ASSERT_TRUE(Press(SecondChancePath("Panel/GemButton")));
  EXPECT_EQ(session()->TotalTime(), 65) << "free, and the full gem version: +60 s";
  EXPECT_EQ(session()->bonusCustomer, 3);
  ASSERT_TRUE(RunUntil([&] { return SubState().empty() && Time::timeScale() == 1.f; }, 2));

  // 60 more seconds run out: the second stop has a price.
  ASSERT_TRUE(PlayToSecondChance());
  // Already 2 while the second offer is still waiting for its answer.
  EXPECT_EQ(session()->retryCount, 2);
  EXPECT_NE(Find(SecondChancePath("Panel/GemButton/Cost")), nullptr);
  EXPECT_EQ(Get<Text>(SecondChancePath("Panel/GemButton/Cost"))->text, "50");
  ASSERT_TRUE(Press(SecondChancePath("Panel/GemButton")));
  EXPECT_TRUE(session()->waitForSecondChance) << "no gems, no continuation";
  ASSERT_TRUE(Press(SecondChancePath("Panel/CloseButton")));
  ASSERT_TRUE(PlayToEnd("LoseState"));
  EXPECT_FALSE(session()->won());
}

TEST_F(LevelEnd, TheVideoOfferGivesLessAndNeedsTheFreeOneFirst) {
  std::function<void()> reward;
  ScreenServices::Current().canShowVideo = [](const std::string& placement) { return placement == "secondChance"; };
  ScreenServices::Current().showVideo = [&](const std::string&, std::function<void()> onReward) {
    reward = std::move(onReward);
  };
  // Asked before any level is opened, so the check has to cope with there being no save and answer
  // false.
  EXPECT_FALSE(SecondChanceState::ShouldShowSecondChanceWithVideo()) << "no save yet";
  OpenAndPlay(Level(3, 5, 0, 100, 1, {}, kNever));
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(SecondChanceState::ShouldShowSecondChanceWithVideo()) << "the free one comes first";
  save()->gameData->tutorialsData.push_back(SecondChanceState::kTutorialId);
  EXPECT_TRUE(SecondChanceState::ShouldShowSecondChanceWithVideo());

  // The session opens the plain screen; the video variant is driven here directly.
  ASSERT_TRUE(PlayToSecondChance());
  // Switches the sub machine by hand while the session goes on waiting for an answer, so the
  // reward below still finds a stopped level to extend.
  Sub()->ChangeState("AdsSecondChanceState");
  ASSERT_TRUE(WaitForScreen(kSub, "AdsSecondChanceState", 1));
  const std::string ads = std::string(kSub) + "/AdsSecondChanceState/Panel/";
  EXPECT_EQ(Get<Text>(ads + "VideoButton/Description")->text, "+1 Guest, +20 Seconds");
  ASSERT_TRUE(Press(ads + "VideoButton"));
  // The press only hands over the callback. Time and guests come when it is called: 5 + 20 = 25 s
  // and one guest, against 60 s and three for gems.
  ASSERT_TRUE(reward);
  reward();
  RunReal(0.2);
  EXPECT_EQ(session()->TotalTime(), 25);
  EXPECT_EQ(session()->bonusCustomer, 1);
}

}  // namespace
}  // namespace hotel::test
