#include "platform/KeyValueStorage.h"
#include "screens/lobby/LobbyWorld.h"
#include "screens/lobby/PopupHolder.h"
#include "screens/lobby/WorldMapController.h"
#include "tutorials/TutorialEvents.h"

namespace hotel::test {
namespace {

class LobbyFlow : public LobbyWorld {
 protected:
  std::string PlayPanel(const std::string& child) { return std::string(kSub) + "PlayPanelState/Panel/" + child; }
  static constexpr const char* kRewardClaim = "PopupCanvas/Popups/RewardPanel/Views/Opened/Panel/ClaimButton";
  bool WaitForRewardPanel(double maxSeconds = 8) {
    return RunUntil(
        [&] {
          GameObject* claim = Find(kRewardClaim);
          return claim && claim->activeInHierarchy();
        },
        maxSeconds);
  }
};

TEST_F(LobbyFlow, EarlyLevelsPlayStraightFromTheLobbyWithoutAHeart) {
  OpenLobby([&] { WinLevels(1, 3); });
  RunReal(1.5);
  EXPECT_EQ(TextAt(std::string(kLobby) + "PlayButton/LevelText"), "4");
  ASSERT_TRUE(Press(std::string(kLobby) + "PlayButton"));
  EXPECT_EQ(loads, std::vector<std::string>{"Hotel_1_4"});
  EXPECT_EQ(data()->Heart(), 5);
  EXPECT_EQ(SubState(), "");
}

TEST_F(LobbyFlow, ThePlayPanelTakesAHeartAndLoadsTheLevel) {
  OpenLobby([&] {
    WinLevels(1, 6);
    CompleteAllTutorialEvents();  // the boost tutorial would hold the play button
  });
  RunReal(1.5);
  ASSERT_TRUE(Press(std::string(kLobby) + "PlayButton"));
  ASSERT_TRUE(WaitForSub("PlayPanelState"));
  EXPECT_EQ(TextAt(PlayPanel("Banner/Level")), "Level 7");
  EXPECT_TRUE(loads.empty());
  ASSERT_TRUE(Press(PlayPanel("PlayButton")));
  EXPECT_EQ(data()->Heart(), 4);
  EXPECT_EQ(OnDisk().heart, 4);
  RunReal(0.5);
  EXPECT_EQ(loads, std::vector<std::string>{"Hotel_1_7"});
}

TEST_F(LobbyFlow, ALevelStartedWithoutAHeartIsRefusedWithTheRefillPanel) {
  OpenLobby([&] {
    WinLevels(1, 6);
    data()->SetHeart(0);
  });
  RunReal(1.5);
  ASSERT_TRUE(Press(std::string(kLobby) + "PlayButton"));
  ASSERT_TRUE(WaitForSub("PlayPanelState"));
  ASSERT_TRUE(Press(PlayPanel("PlayButton")));
  ASSERT_TRUE(WaitForSub("RefillEnergyState"));
  RunReal(1);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(data()->Heart(), 0);
  EXPECT_NE(TextAt(std::string(kSub) + "RefillEnergyState/Panel/CountDown").find("Energy recovers in"),
            std::string::npos);
  // Opened from the play panel, the refill panel goes back to it.
  ASSERT_TRUE(Press(std::string(kSub) + "RefillEnergyState/Panel/CloseButton"));
  ASSERT_TRUE(WaitForSub("PlayPanelState"));
  EXPECT_TRUE(loads.empty());

  // Unlimited energy plays without a heart.
  data()->SetUnlimitedHeartDuration(600);
  ASSERT_TRUE(Press(PlayPanel("PlayButton")));
  RunReal(0.5);
  EXPECT_EQ(loads, std::vector<std::string>{"Hotel_1_7"});
  EXPECT_EQ(data()->Heart(), 0);
}

TEST_F(LobbyFlow, ABoostPickedOnThePlayPanelGoesWithTheLevel) {
  OpenLobby([&] {
    WinLevels(1, 8);
    CompleteAllTutorialEvents();  // the boost tutorial would hold the play button
  });
  RunReal(1.5);
  ASSERT_TRUE(Press(std::string(kLobby) + "PlayButton"));
  ASSERT_TRUE(WaitForSub("PlayPanelState"));
  ASSERT_TRUE(Press(PlayPanel("Boosts/MoveSpeed")));
  ASSERT_EQ(levels()->boosts.size(), 1u);
  EXPECT_EQ(levels()->boosts[0], BoostType::MoveSpeed);
  ASSERT_TRUE(Press(PlayPanel("PlayButton")));
  RunReal(0.5);
  EXPECT_EQ(loads, std::vector<std::string>{"Hotel_1_9"});
  EXPECT_EQ(levels()->boosts.size(), 1u);
}

TEST_F(LobbyFlow, TheLevelRewardIsPaidInOneSaveWithTheLevelsMark) {
  Boot();
  data()->SetHeart(2);
  const int coinsBefore = data()->Coin();
  JustWon(1, 1, 184);
  // Every state the file goes through while the lobby pays: the mark, the coins and the
  // heart are there together or not at all, whenever the game is killed.
  OpenLobby();
  bool sawPaid = false;
  for (int i = 0; i < 300; ++i) {
    const GameData disk = OnDisk();
    const LevelState* mark = disk.GetLevel(1, 1);
    const bool won = mark && mark->level == 1;
    const bool paid = disk.coin == coinsBefore + 184 && disk.heart == 3;
    ASSERT_EQ(won, paid) << "frame " << i << ": coins " << disk.coin << ", hearts " << disk.heart;
    ASSERT_TRUE(disk.coin == coinsBefore || paid) << "frame " << i;
    sawPaid = sawPaid || paid;
    Frames(1);
  }
  EXPECT_TRUE(sawPaid);
  EXPECT_EQ(data()->Coin(), coinsBefore + 184);
  EXPECT_EQ(data()->Heart(), 3);
  EXPECT_EQ(TextAt(std::string(kLobby) + "PlayButton/LevelText"), "2");
  EXPECT_EQ(TextAt("CurrencyCanvas/CurrencyBar/CoinPanel/Count"), std::to_string(coinsBefore + 184));
}

TEST_F(LobbyFlow, AGameKilledDuringTheRewardKeepsItAndIsNeverPaidTwice) {
  Boot();
  data()->SetHeart(5);
  JustWon(1, 2, 120);
  OpenLobby();
  RunReal(0.5);    // paid; the coins have not flown yet
  engine.reset();  // killed
  Boot();
  EXPECT_TRUE(LevelDataController::IsLevelWon(1, 2));
  EXPECT_EQ(data()->Coin(), 120);
  EXPECT_EQ(data()->Heart(), 5);  // winning with a full stock leaves it full
  // The lobby comes up again (and the same level is reported again): nothing more is paid.
  OpenLobby([&] { JustWon(1, 2, 120); });
  RunReal(4);
  EXPECT_EQ(data()->Coin(), 120);
  EXPECT_EQ(OnDisk().coin, 120);
}

TEST_F(LobbyFlow, EveryFifthLevelOpensAProgressBoxAfterTheReward) {
  Boot();
  WinLevels(1, 4);
  const GameData before = *data()->gameData;
  JustWon(1, 5, 200);
  OpenLobby();
  // The box's content is in the save with the level's mark, before any panel shows.
  RunReal(0.3);
  const GameData disk = OnDisk();
  const long long gained = (disk.coin - before.coin - 200) + (disk.gem - before.gem) +
                           (disk.unlimitedHeartDuration - before.unlimitedHeartDuration);
  EXPECT_GT(gained, 0);
  EXPECT_EQ(SubState(), "");
  ASSERT_TRUE(WaitForRewardPanel());
  EXPECT_EQ(TextAt(std::string(kLobby) + "ProgressBox/ProgressNumber"), "5/10");
  // The queue waits for the box.
  EXPECT_EQ(QueuePopupController::Instance()->Count(), 1);
  // Shown, not paid again.
  const GameData shown = *data()->gameData;
  ASSERT_TRUE(Press(kRewardClaim));
  RunReal(0.5);
  EXPECT_EQ(SubState(), "");
  EXPECT_EQ(Find("PopupCanvas/Popups/RewardPanel"), nullptr);
  EXPECT_EQ(QueuePopupController::Instance()->Count(), 0);
  EXPECT_EQ(OnDisk().coin, shown.coin);
  EXPECT_EQ(OnDisk().gem, shown.gem);
}

TEST_F(LobbyFlow, LevelsBetweenBoxesOpenNoBox) {
  OpenLobby([&] {
    WinLevels(1, 6);
    JustWon(1, 7, 90);
  });
  RunReal(4);
  EXPECT_EQ(SubState(), "");
  EXPECT_EQ(QueuePopupController::Instance()->Count(), 0);
  EXPECT_EQ(TextAt(std::string(kLobby) + "ProgressBox/ProgressNumber"), "7/10");
}

TEST_F(LobbyFlow, ThePopupQueueShowsOnePopupAtATimeInOrder) {
  OpenLobby();
  LobbyState* lobby = LobbyState::Find();
  std::vector<std::string> started;
  std::vector<Ref<GameObject>> popups;
  for (const char* name : {"First", "Second", "Third"}) {
    GameObject* p = lobby->SpawnPopupHolder([&started, name] { started.push_back(name); });
    ASSERT_NE(p, nullptr);
    p->name = name;
    popups.emplace_back(p);
  }
  auto shown = [&] {
    std::vector<std::string> out;
    for (auto& p : popups)
      if (p && p->activeSelf()) out.push_back(p->name);
    return out;
  };
  RunReal(1.2);
  EXPECT_EQ(shown(), std::vector<std::string>{"First"});
  EXPECT_EQ(QueuePopupController::Instance()->ActiveElement(), "First");
  // A pop-up that closes out of turn leaves alone; the head stays.
  Destroy(popups[1].Get());
  RunReal(0.5);
  EXPECT_EQ(shown(), std::vector<std::string>{"First"});
  EXPECT_EQ(QueuePopupController::Instance()->ActiveElement(), "First");
  Destroy(popups[0].Get());
  RunReal(0.5);
  EXPECT_EQ(shown(), std::vector<std::string>{"Third"});
  EXPECT_EQ(started, (std::vector<std::string>{"First", "Third"}));
  Destroy(popups[2].Get());
  RunReal(0.5);
  EXPECT_EQ(QueuePopupController::Instance()->ActiveElement(), "null");
}

TEST_F(LobbyFlow, TheSecondHotelOpensExactlyWhenTheFirstHotelsRequirementIsWon) {
  const int requirement = [&] {
    Boot();
    return HotelDataController::Instance()->GetHotelDataById(1)->requirement;
  }();
  OpenLobby([&] {
    WinLevels(1, requirement - 1);
    // Today's daily reward taken, so that only the hotel screens pop up.
    engine->Storage().SetInt("last_reward_date", 99991231);
  });
  RunReal(1.5);
  ASSERT_TRUE(Press(std::string(kLobby) + "HotelButton"));
  ASSERT_TRUE(WaitForSub("SelectHotelState"));
  const std::string hotels = std::string(kSub) + "SelectHotelState/Panel/Hotels/";
  EXPECT_EQ(TextAt(hotels + "Hotel1/LevelText"), std::to_string(requirement - 1) + "/" + std::to_string(requirement));
  EXPECT_EQ(TextAt(hotels + "Hotel2/LevelText"), "Complete Sunny Bay Inn to Unlock");
  ASSERT_TRUE(Press(hotels + "Hotel2"));
  RunReal(2);
  EXPECT_EQ(LobbyState::worldIndex, 1);

  // Winning the requirement level: the new hotel is announced and the lobby moves there.
  OpenLobby([&] { JustWon(1, requirement, 150); });
  // The tenth level brings the large box first; the announcement waits for it.
  ASSERT_TRUE(WaitForRewardPanel());
  ASSERT_TRUE(Press(kRewardClaim));
  ASSERT_TRUE(WaitForSub("NewHotelState", 6));
  EXPECT_EQ(TextAt(std::string(kSub) + "NewHotelState/Panel/Name"), "Harbor Lights Hotel");
  ASSERT_TRUE(Press(std::string(kSub) + "NewHotelState/Panel/ContinueButton"));
  ASSERT_TRUE(RunUntil([&] { return LobbyState::worldIndex == 2; }, 5));
  RunReal(2);
  ASSERT_NE(Find("LobbyCanvas/World/World_2"), nullptr);
  EXPECT_EQ(TextAt(std::string(kLobby) + "PlayButton/LevelText"), "1");
  EXPECT_EQ(levels()->currentLevel->chapter, 2);
  ASSERT_TRUE(Press(std::string(kLobby) + "HotelButton"));
  ASSERT_TRUE(WaitForSub("SelectHotelState"));
  EXPECT_EQ(TextAt(hotels + "Hotel2/LevelText"),
            "0/" + std::to_string(HotelDataController::Instance()->GetHotelDataById(2)->requirement));
  EXPECT_EQ(TextAt(hotels + "Hotel3/LevelText"), "Complete Harbor Lights Hotel to Unlock");
  // Back to the first hotel by its card.
  ASSERT_TRUE(Press(hotels + "Hotel1"));
  ASSERT_TRUE(RunUntil([&] { return LobbyState::worldIndex == 1; }, 3));
  RunReal(2);
  EXPECT_NE(Find("LobbyCanvas/World/World_1"), nullptr);
  EXPECT_EQ(SubState(), "");
}

TEST_F(LobbyFlow, ButtonsOfLaterScreensSayTheyAreComingSoon) {
  // Every side screen has landed; none of them is a stand-in any more.
  OpenLobby([&] { WinLevels(1, 7); });
  RunReal(1.5);
  ASSERT_TRUE(Press(std::string(kLobby) + "SideColumn/EventsButton"));
  ASSERT_TRUE(WaitForSub("EventState"));
  EXPECT_EQ(Find(std::string(kSub) + "EventState/Panel/Soon"), nullptr);
  ASSERT_TRUE(Press(std::string(kSub) + "EventState/Panel/CloseButton"));
  ASSERT_TRUE(RunUntil([&] { return SubState().empty(); }, 2));
}

TEST_F(LobbyFlow, TheMapShowsPassedCurrentAndLockedLevels) {
  OpenLobby([&] { WinLevels(1, 3); });
  RunReal(0.5);
  EXPECT_EQ(SpriteAt("LobbyCanvas/World/World_1/Levels/Level3/Mark"), "⭐");
  EXPECT_EQ(SpriteAt("LobbyCanvas/World/World_1/Levels/Level4/Mark"), "👉");
  EXPECT_EQ(SpriteAt("LobbyCanvas/World/World_1/Levels/Level5/Mark"), "🔒");
  RunReal(1);
  // Tapping the next stop plays it; a locked one does nothing.
  ASSERT_TRUE(Press("LobbyCanvas/World/World_1/Levels/Level5"));
  EXPECT_TRUE(loads.empty());
  ASSERT_TRUE(Press("LobbyCanvas/World/World_1/Levels/Level4"));
  EXPECT_EQ(loads, std::vector<std::string>{"Hotel_1_4"});
}

}  // namespace
}  // namespace hotel::test

namespace hotel::test {
namespace {

// The scene changes carried out, as in the game: the lobby opens the level, the level
// comes back to the lobby, and the reward is paid there.
class LobbyScenes : public LobbyWorld {
 protected:
  LobbyScenes() { ScreenServices::Reset(); }
  std::string Active() {
    Scene* s = engine->Scenes().GetActiveScene();
    return s ? s->name() : "";
  }
};

TEST_F(LobbyScenes, TheLobbyOpensTheLevelAndTheWinComesBackToIt) {
  OpenLobby([&] { WinLevels(1, 2); });
  RunReal(1.5);
  ASSERT_TRUE(Press(std::string(kLobby) + "PlayButton"));
  ASSERT_TRUE(RunUntil([&] { return Active() == "Hotel_1_3" && !LobbyState::Find(); }, 5));
  ASSERT_TRUE(levels()->currentLevel);
  EXPECT_EQ(levels()->currentLevel->id, 3);
  // As the win screen leaves it.
  JustWon(1, 3, 75);
  ScreenServices::LoadScene("Menu", false);
  ASSERT_TRUE(RunUntil([&] { return Active() == "Menu" && LobbyState::Find(); }, 5));
  RunReal(4);
  EXPECT_TRUE(LevelDataController::IsLevelWon(1, 3));
  EXPECT_EQ(data()->Coin(), 75);
  EXPECT_EQ(TextAt(std::string(kLobby) + "PlayButton/LevelText"), "4");
}

}  // namespace
}  // namespace hotel::test
