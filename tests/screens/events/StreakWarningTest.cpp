/*
 * Plays a level up to the point of giving it up and checks when the reputation event's warning
 * steps in. Each test opens the level first and only then writes the event records, since the save
 * is reached through the running game. The tests then follow both answers, looking at the lost
 * count, the streak and the scene loads: cancelling must change none of them, and confirming ends
 * the streak.
 */
#include "events/EventsController.h"
#include "events/ReputationEvent.h"
#include "screens/ScreenLevel.h"

namespace hotel::test {
namespace {

// Giving up a level of a hotel whose reputation event runs asks first; its streak counts
// only once the player confirms.
class StreakWarning : public ScreenLevel {
 protected:
  // Needs the HUD showing. It stops on the quit screen without confirming, so that each test
  // presses the confirm button itself and sees what follows.
  void QuitScreen() {
    ASSERT_TRUE(Press(std::string(kMain) + "/PlayState/Pause"));
    ASSERT_TRUE(WaitForScreen(kMain, "PauseState", 1));
    ASSERT_TRUE(Press(std::string(kMain) + "/PauseState/Panel/QuitButton"));
    ASSERT_TRUE(WaitForScreen(kMain, "QuitState", 1));
  }
  GameObject* Warning() { return Find("LevelCanvas/ReputationConfirmEvent"); }
  // Looks the record up afresh on each call, so a check sees the controller's present state and
  // not the copy a test put into the save.
  EventProgress* Event() {
    auto* events = EventsController::TryInstance();
    return events ? events->GetEventProgressById(300001) : nullptr;
  }
};

TEST_F(StreakWarning, QuittingWithAStreakAsksAndCancellingKeepsTheQuitScreen) {
  // The only guest is due after 80 seconds, so none turns up while the test walks through the
  // screens.
  OpenAndPlay(Level(3, 90, 0, 200, 1, {}, 80));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(EventsController::TryInstance(), nullptr);
  EventProgress e = EventProgress::Open(300001, 6, 72, EventsController::Now());
  e.milestone = 1;
  save()->gameData->eventProgresses = {e};
  QuitScreen();
  ASSERT_TRUE(Press(std::string(kMain) + "/QuitState/Panel/ConfirmButton"));
  ASSERT_NE(Warning(), nullptr);
  EXPECT_EQ(Get<Text>("LevelCanvas/ReputationConfirmEvent/Panel/Streak")->text,
            "Giving up ends your streak of 6 wins in a row.");
  // A streak of 6 on a bar of 15 fills it to 0.4.
  EXPECT_FLOAT_EQ(Get<Image>("LevelCanvas/ReputationConfirmEvent/Panel/Bar/Fill")->FillAmount(), 6.f / 15.f);
  EXPECT_TRUE(Find("LevelCanvas/ReputationConfirmEvent/Panel/Stars/Slot1/Star")->activeInHierarchy());
  EXPECT_EQ(save()->gameData->lostCount, 0);

  ASSERT_TRUE(Press("LevelCanvas/ReputationConfirmEvent/Panel/CancelButton"));
  RunReal(0.5);
  EXPECT_EQ(Warning(), nullptr);
  EXPECT_EQ(MainState(), "QuitState");
  EXPECT_EQ(Event()->progress, 6);
  EXPECT_TRUE(loads.empty());

  // Asked again, confirmed: the level is lost and the streak ends.
  ASSERT_TRUE(Press(std::string(kMain) + "/QuitState/Panel/ConfirmButton"));
  ASSERT_TRUE(Press("LevelCanvas/ReputationConfirmEvent/Panel/ConfirmButton"));
  RunReal(0.6);
  EXPECT_EQ(save()->gameData->lostCount, 1);
  EXPECT_EQ(Event()->progress, 0);
  // Losing the streak resets the progress but leaves the milestone already reached.
  EXPECT_EQ(Event()->milestone, 1);
  // The recorder appends "+save" when a load asks to save first, so this also proves a single load
  // without that request.
  EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
  EXPECT_NE(std::find(events.begin(), events.end(), "ere_cancel_keep"), events.end());
}

TEST_F(StreakWarning, WithoutARunningEventTheQuitGoesAtOnce) {
  OpenAndPlay(Level(3, 90, 0, 200, 1, {}, 80));
  ASSERT_FALSE(HasFatalFailure());
  // Neither record may raise the warning: the first has the right id but is done, the second is
  // open under another id.
  EventProgress done = EventProgress::Open(300001, 6, 72, EventsController::Now());
  done.isDone = true;
  save()->gameData->eventProgresses = {done, EventProgress::Open(300002, 6, 72, EventsController::Now())};
  QuitScreen();
  ASSERT_TRUE(Press(std::string(kMain) + "/QuitState/Panel/ConfirmButton"));
  EXPECT_EQ(Warning(), nullptr);
  EXPECT_EQ(save()->gameData->lostCount, 1);
  RunReal(0.3);
  EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
}

// The level lasts 5 seconds and its only guest is due after 500, so the objective of 4 cannot be
// met.
TEST_F(StreakWarning, DecliningTheSecondChanceAsksAndCancellingLetsThePlayerAnswerAgain) {
  // Short of its objective when the time runs out: the second chance is offered.
  OpenAndPlay(Level(3, 5, 3, 4, 1, {2}, 500));
  ASSERT_FALSE(HasFatalFailure());
  save()->gameData->eventProgresses = {EventProgress::Open(300001, 3, 72, EventsController::Now())};
  ASSERT_TRUE(RunUntil([&] { return SubState() == "SecondChanceState" && !Sub()->IsTransitioning(); }, 200));
  const std::string decline = std::string(kSub) + "/SecondChanceState/Panel/CloseButton";
  ASSERT_TRUE(Press(decline));
  ASSERT_NE(Warning(), nullptr);
  ASSERT_TRUE(Press("LevelCanvas/ReputationConfirmEvent/Panel/CancelButton"));
  RunReal(0.5);
  EXPECT_EQ(SubState(), "SecondChanceState");
  EXPECT_EQ(Event()->progress, 3);
  // The offer still takes an answer: declined for good this time.
  ASSERT_TRUE(Press(decline));
  ASSERT_TRUE(Press("LevelCanvas/ReputationConfirmEvent/Panel/ConfirmButton"));
  ASSERT_TRUE(RunUntil([&] { return MainState() == "LoseState"; }, 10));
  EXPECT_EQ(Event()->progress, 0);
}

}  // namespace
}  // namespace hotel::test
