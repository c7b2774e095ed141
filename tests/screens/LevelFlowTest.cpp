// The level's screens from the target screen to the HUD, pause and quit.
#include "screens/ScreenLevel.h"
#include "screens/level/PauseState.h"
#include "screens/level/PlayState.h"
#include "screens/level/TargetState.h"

namespace hotel::test {
namespace {

// Follows a level through its main screens: the target card, the HUD, the pause screen and the
// quit screen. The card and the pause hold the game clock at zero speed, so the tests advance real
// time and compare it with the session's own clock. The session starts when the HUD first shows,
// and later returns to the HUD only resume it. Values written into the session reach the HUD at
// its refresh once a second, which is why checks on labels wait a little over a second first.
class LevelFlow : public ScreenLevel {};

TEST_F(LevelFlow, TheTargetScreenFreezesTimeThenStartsTheSessionThroughTheHud) {
  // Objective kind 2 asks for 4 happy guests, and conditions 0 and 2 are set. Slot 1 is left out
  // on purpose so that an unused slot can be seen hidden.
  Open(Level(3, 60, 2, 4, 2, {0, 2}));
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(MainState(), "TargetState");
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_EQ(Get<Text>(std::string(kMain) + "/TargetState/Panel/Objective/Sentence")->text, "Make guests happy: ");
  EXPECT_EQ(Get<Text>(std::string(kMain) + "/TargetState/Panel/Objective/Number")->text, "4");
  EXPECT_NE(Find(std::string(kMain) + "/TargetState/Panel/Conditions/Condition0"), nullptr);
  EXPECT_EQ(Find(std::string(kMain) + "/TargetState/Panel/Conditions/Condition1"), nullptr) << "not a condition here";
  EXPECT_EQ(session()->phase(), GameController::Phase::NotStarted);

  // At time scale 0 the game clock adds nothing, so the two readings have to be exactly equal
  // after 2.5 s of real time.
  const double frozenAt = Time::time();
  RunReal(2.5);
  EXPECT_EQ(MainState(), "TargetState") << "it stays for 2.5 s of real time, though the game clock is frozen";
  EXPECT_EQ(Time::time(), frozenAt);
  ASSERT_TRUE(WaitForScreen(kMain, "PlayState", 1));
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_GE(Heard(PellMessageType::OnGamePlay), 1);
  EXPECT_NE(session()->phase(), GameController::Phase::NotStarted) << "the HUD's first showing starts the session";
  EXPECT_TRUE(Get<PlayState>(std::string(kMain) + "/PlayState")->isPlaying);
}

TEST_F(LevelFlow, TheTargetCardShowsTheTimeLimitAndATapClosesItAtOnce) {
  // 125 s is 2 minutes and 5 seconds, which also shows the padded seconds on the real card.
  Open(Level(3, 125, 0, 75, 2));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(MainState(), "TargetState");
  EXPECT_EQ(Get<Text>(std::string(kMain) + "/TargetState/Panel/TimeLimit")->text, "Time limit: 2:05");
  RunReal(0.5);
  ASSERT_TRUE(Press(std::string(kMain) + "/TargetState"));
  // The limit is the closing time plus a small margin, so the wait cannot be met by the card's own
  // timeout.
  ASSERT_TRUE(WaitForScreen(kMain, "PlayState", TargetState::kCloseSeconds + 0.2))
      << "a tap closes the card well before its 2.5 s";
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_NE(session()->phase(), GameController::Phase::NotStarted);
}

// Minutes are not padded but seconds are: 65 gives 1:05. Negative input is held at 0:00.
TEST(TargetCard, TimeLimitReadsMinutesAndTwoDigitSeconds) {
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{120, "Time limit: 2:00"}, {65, "Time limit: 1:05"}, {59, "Time limit: 0:59"}, {-4, "Time limit: 0:00"}};
  for (const auto& c : cases) EXPECT_EQ(TargetState::TimeLimitText(c.seconds), c.text) << c.seconds;
}

// Fractions are cut off and not rounded, so 65.9 still reads 01:05 and the last part of a second
// already reads 00:00. Minutes are padded here, unlike on the target card, and time past the end
// stays at 00:00.
TEST(HudClock, ShowsWholeSecondsLeftAsMinutesAndSeconds) {
  const struct {
    float remain;
    const char* text;
  } cases[] = {{65, "01:05"},   {65.9f, "01:05"}, {59.99f, "00:59"}, {600, "10:00"},
               {0.4f, "00:00"}, {0, "00:00"},     {-3, "00:00"},     {3599, "59:59"}};
  for (const auto& c : cases) EXPECT_EQ(PlayState::ClockText(c.remain), c.text) << c.remain;
}

TEST_F(LevelFlow, TheHudShowsTheClockTheGuestsLeftAndTheObjective) {
  // Three guests in all, the first due after 1 s, so some have come and the count has moved by the
  // time it is read.
  OpenAndPlay(Level(3, 90, 0, 200, 3, {1}, 1, 2));
  ASSERT_FALSE(HasFatalFailure());
  const std::string hud = std::string(kMain) + "/PlayState";
  auto* play = Get<PlayState>(hud);
  RunReal(5.5);
  // The HUD refreshes once a second, from the session at that moment.
  const float remainAtRefresh =
      session()->startTimeStamp + session()->TotalTime() - static_cast<float>(play->timeStamp);
  // About 5.5 s of 90 have passed, leaving 84.5, and the last refresh may lie up to a second back.
  // The bounds of 83 and 86 allow for that delay.
  EXPECT_GT(remainAtRefresh, 83);
  EXPECT_LT(remainAtRefresh, 86);
  EXPECT_EQ(Get<Text>(hud + "/Clock/Time")->text, PlayState::ClockText(remainAtRefresh));
  EXPECT_EQ(Get<Text>(hud + "/Clock/Time")->text.substr(0, 3), "01:");
  const int spawned = CustomerFactory::Instance()->totalSpawnedCustomer;
  EXPECT_GT(spawned, 0) << "guests arrive from 1 s on";
  // The label counts guests still to come: with two spawned out of three it reads 1.
  EXPECT_EQ(Get<Text>(hud + "/Guests/Count")->text, std::to_string(3 - spawned));
  EXPECT_EQ(Get<Text>(hud + "/Objective/Target")->text, "200");
  EXPECT_NE(Find(hud + "/Conditions/Condition1"), nullptr);
  EXPECT_EQ(Find(hud + "/Conditions/Condition0"), nullptr);
  // The dial fills with the time used, not the time left: at 85 s of 90 it is about 0.056 full.
  EXPECT_NEAR(Get<Image>(hud + "/Clock/Face/Fill")->FillAmount(), 1 - remainAtRefresh / 90, 1e-4);

  // Bought guests and time show at the next refresh.
  session()->bonusCustomer += 3;
  session()->bonusTime += 60;
  // A little more than the refresh interval of one second, so at least one refresh has seen the
  // new values. The total is now 150 s with about 143 left, hence the "02:" below.
  RunReal(1.1);
  EXPECT_EQ(Get<Text>(hud + "/Guests/Count")->text,
            std::to_string(6 - CustomerFactory::Instance()->totalSpawnedCustomer));
  EXPECT_EQ(Get<Text>(hud + "/Clock/Time")->text.substr(0, 3), "02:");
}

TEST_F(LevelFlow, TheObjectiveBarFillsWithTheGainAndTurnsFullOnceReached) {
  // No guest comes before 80 s, so the coin gain is only what the loop writes.
  OpenAndPlay(Level(3, 90, 0, 200, 1, {}, 80));
  ASSERT_FALSE(HasFatalFailure());
  const std::string bar = std::string(kMain) + "/PlayState/Objective/Bar/Mask";
  auto* mask = Get<RectTransform>(bar);
  // The width the mask has when full; the expected widths are fractions of it.
  const float full = Get<PlayState>(std::string(kMain) + "/PlayState")->originMaskWidth;
  ASSERT_GT(full, 0);
  // The fraction is gain over the target of 200, so 50 gives a quarter. It is capped at 1, which
  // 500 reaches just as 200 does.
  const struct {
    int gain;
    float fraction;
    bool reached;
  } cases[] = {{0, 0, false}, {50, 0.25f, false}, {150, 0.75f, false}, {200, 1, true}, {500, 1, true}};
  for (const auto& c : cases) {
    session()->coinGain = c.gain;
    // The bar moves at the next refresh, and only then does the number start to roll, so the two
    // are waited for one after the other.
    RunReal(1.1);
    EXPECT_FLOAT_EQ(mask->sizeDelta.x, full * c.fraction) << c.gain;
    RunReal(PlayState::kRollSeconds + 0.05);  // the counter counts up to the gain
    EXPECT_EQ(Get<Text>(std::string(kMain) + "/PlayState/Objective/Progress")->text, std::to_string(c.gain));
    EXPECT_EQ(Find(bar + "/Full") != nullptr, c.reached) << c.gain;
    EXPECT_EQ(Find(bar + "/Partial") != nullptr, !c.reached) << c.gain;
  }
  // Both 200 and 500 count as reached, yet there is one sound: it belongs to the change to full
  // and not to each refresh of a full bar.
  EXPECT_EQ(Played("objective_completed"), 1) << "the completed sound plays once, when the bar turns full";
}

TEST_F(LevelFlow, PauseFreezesTheLevelUntilContinued) {
  OpenAndPlay(Level(3, 90, 0, 200, 1, {}, 80));
  ASSERT_FALSE(HasFatalFailure());
  const std::string hud = std::string(kMain) + "/PlayState";
  RunReal(3.2);
  ASSERT_TRUE(Press(hud + "/Pause"));
  ASSERT_TRUE(WaitForScreen(kMain, "PauseState", 1));
  EXPECT_EQ(Time::timeScale(), 0.f);
  // Read once the pause screen is fully in and time stands still, so the value after a minute has
  // to match it exactly.
  const float remain = session()->RemainTime();
  RunReal(60);
  EXPECT_EQ(session()->RemainTime(), remain) << "a minute of pause costs no level time";
  EXPECT_EQ(MainState(), "PauseState");

  const int plays = Heard(PellMessageType::OnGamePlay);
  ASSERT_TRUE(Press(std::string(kMain) + "/PauseState/Panel/ContinueButton"));
  ASSERT_TRUE(WaitForScreen(kMain, "PlayState", 1));
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_EQ(Heard(PellMessageType::OnGamePlay), plays + 1);
  EXPECT_GE(Heard(PellMessageType::OnDataChange), 1);
  RunReal(1.2);
  EXPECT_LT(session()->RemainTime(), remain) << "time runs again";
  // Only the 1.2 s since resuming and the short transition may be missing, not the minute spent in
  // the pause.
  EXPECT_GT(session()->RemainTime(), remain - 2);
  const std::string shown = Get<Text>(hud + "/Clock/Time")->text;
  ASSERT_EQ(shown.size(), 5u);
  // Turns the "mm:ss" text back into seconds: "01:25" gives 85.
  const int seconds = std::stoi(shown.substr(0, 2)) * 60 + std::stoi(shown.substr(3));
  // The label drops fractions and may be up to a second old, so it is compared within 2 s.
  EXPECT_NEAR(seconds, remain, 2) << shown << ": the clock carries on from where it stood";
}

TEST_F(LevelFlow, ClosingThePauseScreenAlsoResumes) {
  OpenAndPlay(Level(3, 90, 0, 200, 1, {}, 80));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press(std::string(kMain) + "/PlayState/Pause"));
  ASSERT_TRUE(WaitForScreen(kMain, "PauseState", 1));
  ASSERT_TRUE(Press(std::string(kMain) + "/PauseState/Panel/CloseButton"));
  ASSERT_TRUE(WaitForScreen(kMain, "PlayState", 1));
  EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(LevelFlow, QuittingCountsALossOnceAndLeavesForTheLobby) {
  OpenAndPlay(Level(3, 90, 0, 200, 1, {}, 80));
  ASSERT_FALSE(HasFatalFailure());
  save()->gameData->lostCount = 2;
  LevelData lost;
  auto* bus = MessageManager::Instance();
  // Copies the level out of the message while it is being handled, so it can be checked
  // afterwards. `out` has no default and is set before the handler is subscribed.
  struct Catch : IMessageHandle {
    LevelData* out;
    int count = 0;
    void Handle(const Message& m) override {
      ++count;
      if (const auto* l = m.Item<LevelData>(0)) *out = *l;
    }
  } catcher;
  catcher.out = &lost;
  bus->AddSubcriber(PellMessageType::OnLoseGame, &catcher);

  ASSERT_TRUE(Press(std::string(kMain) + "/PlayState/Pause"));
  ASSERT_TRUE(WaitForScreen(kMain, "PauseState", 1));
  ASSERT_TRUE(Press(std::string(kMain) + "/PauseState/Panel/QuitButton"));
  ASSERT_TRUE(WaitForScreen(kMain, "QuitState", 1));
  EXPECT_EQ(Time::timeScale(), 0.f) << "the quit screen keeps the level frozen";

  const std::string confirm = std::string(kMain) + "/QuitState/Panel/ConfirmButton";
  ASSERT_TRUE(Press(confirm));
  Press(confirm);  // a second tap while the screen goes
  // Starting from 2, two taps still give 3: the loss is counted once, and the bus hears of it
  // once.
  EXPECT_EQ(save()->gameData->lostCount, 3);
  EXPECT_EQ(catcher.count, 1);
  EXPECT_EQ(lost.chapter, 1);
  EXPECT_EQ(lost.id, 3);
  // The time scale is restored on confirming, before the lobby loads, so the frozen clock is not
  // carried over into it.
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_TRUE(loads.empty()) << "the lobby loads once the screen has gone";
  RunReal(0.3);
  EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
  // The bus was given the address of a local, so it has to let go of it before the test ends.
  bus->RemoveSubcriber(PellMessageType::OnLoseGame, &catcher);
}

TEST_F(LevelFlow, CancellingTheQuitGoesBackToThePauseScreen) {
  OpenAndPlay(Level(3, 90, 0, 200, 1, {}, 80));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Press(std::string(kMain) + "/PlayState/Pause"));
  ASSERT_TRUE(WaitForScreen(kMain, "PauseState", 1));
  ASSERT_TRUE(Press(std::string(kMain) + "/PauseState/Panel/QuitButton"));
  ASSERT_TRUE(WaitForScreen(kMain, "QuitState", 1));
  ASSERT_TRUE(Press(std::string(kMain) + "/QuitState/Panel/CancelButton"));
  ASSERT_TRUE(WaitForScreen(kMain, "PauseState", 1));
  EXPECT_EQ(Time::timeScale(), 0.f);
  // Opening the quit screen costs nothing by itself; a loss is counted only on confirming.
  EXPECT_EQ(save()->gameData->lostCount, 0);
  EXPECT_TRUE(loads.empty());
}

}  // namespace
}  // namespace hotel::test
