#include "screens/lobby/LobbyWorld.h"

namespace hotel::test {
namespace {

class LobbyEnergy : public LobbyWorld {};

TEST_F(LobbyEnergy, HeartsRefillWhileTheGameIsClosed) {
  Boot();
  data()->SetHeart(1);  // spent down to one at the fixed clock
  const double spentAt = data()->gameData->heartTimeStamp;
  engine.reset();  // the game is closed
  AdvanceClock(2 * 1800 + 600);
  OpenLobby();
  EXPECT_EQ(data()->Heart(), 3);
  // The ten minutes towards the fourth heart are kept: 20 minutes to go.
  EXPECT_DOUBLE_EQ(data()->gameData->heartTimeStamp, spentAt + 2 * 1800);
  Frames(3);
  EXPECT_EQ(TextAt("CurrencyCanvas/CurrencyBar/EnergyPanel/CountDown"), "20:00");
  EXPECT_EQ(TextAt("CurrencyCanvas/CurrencyBar/EnergyPanel/Heart/Count"), "3");
  EXPECT_EQ(OnDisk().heart, 3);
}

TEST_F(LobbyEnergy, SettingTheClockBackTakesNoHeartsAway) {
  Boot();
  data()->SetHeart(3);
  engine.reset();
  AdvanceClock(-3 * 3600);  // the device clock is set back three hours while closed
  OpenLobby();
  EXPECT_EQ(data()->Heart(), 3);
  EXPECT_LE(data()->gameData->heartTimeStamp, Now());

  // Running: 10 minutes pass, then the clock goes back an hour; the 10 minutes stay
  // waited. (The fixed wall clock moves only when the test moves it.)
  RunReal(3);
  AdvanceClock(600);
  RunReal(2);
  AdvanceClock(-3600);
  RunReal(2);
  EXPECT_EQ(data()->Heart(), 3);
  const int left = 1800 - static_cast<int>(Now() - data()->gameData->heartTimeStamp);
  EXPECT_NEAR(left, 1800 - 600, 3);
  AdvanceClock(1800 - 600);
  RunReal(2);
  EXPECT_EQ(data()->Heart(), 4);
}

TEST_F(LobbyEnergy, TheCountdownRunsAndAHeartArrivesOnTheTick) {
  Boot();
  data()->SetHeart(4);
  OpenLobby();
  Frames(3);
  const std::string countdown = "CurrencyCanvas/CurrencyBar/EnergyPanel/CountDown";
  EXPECT_EQ(TextAt(countdown), "30:00");
  EXPECT_NE(Find("CurrencyCanvas/CurrencyBar/EnergyPanel/PlusButton"), nullptr);
  AdvanceClock(1801);
  RunReal(1.1);
  EXPECT_EQ(data()->Heart(), 5);
  EXPECT_EQ(TextAt(countdown), "MAX");
  EXPECT_EQ(Find("CurrencyCanvas/CurrencyBar/EnergyPanel/PlusButton"), nullptr);
}

TEST_F(LobbyEnergy, ARefillBuysOneHeartForThirtyGems) {
  Boot();
  data()->SetHeart(2);
  data()->SetGem(59);
  OpenLobby();
  RunReal(1.5);
  ASSERT_TRUE(Press("CurrencyCanvas/CurrencyBar/EnergyPanel/PlusButton"));
  ASSERT_TRUE(WaitForSub("RefillEnergyState"));
  // No video offer without ads.
  EXPECT_EQ(Find(std::string(kSub) + "RefillEnergyState/Panel/AdButton"), nullptr);
  ASSERT_TRUE(Press(std::string(kSub) + "RefillEnergyState/Panel/GemButton"));
  EXPECT_EQ(data()->Heart(), 3);
  EXPECT_EQ(data()->Gem(), 29);
  Press(std::string(kSub) + "RefillEnergyState/Panel/GemButton");  // 29 gems buy nothing
  EXPECT_EQ(data()->Heart(), 3);
  EXPECT_EQ(data()->Gem(), 29);
  EXPECT_EQ(OnDisk().heart, 3);
  // Opened from the bar, closing goes back to the lobby, not to the play panel.
  ASSERT_TRUE(Press(std::string(kSub) + "RefillEnergyState/Panel/CloseButton"));
  RunReal(1);
  EXPECT_EQ(SubState(), "");
}

TEST_F(LobbyEnergy, AnOutOfRangeSaveIsClampedWithALogLine) {
  Boot();
  data()->gameData->heart = -4;
  data()->gameData->heartTimeStamp = Now() + 1e6;
  data()->gameData->coin = -50;
  data()->gameData->levels.push_back({9, 99, 1});  // a won level no table has
  data()->SaveData();
  OpenLobby();
  EXPECT_EQ(data()->Heart(), 0);
  EXPECT_LE(data()->gameData->heartTimeStamp, Now());
  EXPECT_EQ(data()->Coin(), 0);
  ASSERT_TRUE(levels()->currentLevel);
  EXPECT_EQ(levels()->currentLevel->chapter, 1);
  EXPECT_EQ(levels()->currentLevel->id, 1);
  EXPECT_EQ(LobbyState::worldIndex, 1);
  int repairs = 0;
  for (const auto& w : warnings) repairs += w.find("save repaired") != std::string::npos;
  EXPECT_GE(repairs, 3);
}

}  // namespace
}  // namespace hotel::test

namespace hotel::test {
namespace {

class CurrencyBar : public LobbyWorld {
 protected:
  CurrencyState* bar() { return CurrencyState::Instance(); }
};

TEST_F(CurrencyBar, ScreensShowThePanelsTheyNeedAndPutThePreviousOnesBack) {
  OpenLobby();
  RunReal(0.2);
  EXPECT_EQ(bar()->ActiveStates(), "GemCoinEnergy");
  bar()->ChangeState("EnergyGemState", true);
  RunReal(0.1);
  EXPECT_EQ(bar()->ActiveStates(), "GemEnergy");
  bar()->ChangeState("CoinState", true);
  RunReal(0.1);
  EXPECT_EQ(bar()->ActiveStates(), "Coin");
  bar()->ReturnToPreviousState();
  EXPECT_EQ(bar()->ActiveStates(), "GemEnergy");
  bar()->ReturnToPreviousState();
  EXPECT_EQ(bar()->ActiveStates(), "GemCoinEnergy");
  // A screen that closes before its own view applied leaves the bar as it was.
  bar()->ChangeState("", true);
  bar()->ReturnToPreviousState();
  RunReal(0.1);
  EXPECT_EQ(bar()->ActiveStates(), "GemCoinEnergy");
  // Popping past the bottom leaves the panels alone.
  for (int i = 0; i < 5; ++i) bar()->ReturnToPreviousState();
  bar()->ChangeState("GemState", false);
  for (int i = 0; i < 5; ++i) bar()->ReturnToPreviousState();
  EXPECT_EQ(bar()->ActiveStates(), "Gem");
}

TEST_F(CurrencyBar, ThePlusButtonOpensTheRefillOnlyWhenAHeartIsMissing) {
  Boot();
  OpenLobby();
  RunReal(1.5);
  bar()->OnClickBuyEnergy();
  RunReal(0.1);
  EXPECT_EQ(SubState(), "") << "a full stock";
  data()->SetHeart(4);
  data()->SetUnlimitedHeartDuration(7200);
  RunReal(1.1);
  bar()->OnClickBuyEnergy();
  RunReal(0.1);
  EXPECT_EQ(SubState(), "") << "unlimited energy runs";
  EXPECT_EQ(TextAt("CurrencyCanvas/CurrencyBar/EnergyPanel/CountDown").substr(0, 3), "119");
  EXPECT_NE(Find("CurrencyCanvas/CurrencyBar/EnergyPanel/Unlimited"), nullptr);
  data()->SetUnlimitedHeartDuration(0);
  RunReal(1.1);
  bar()->OnClickBuyEnergy();
  EXPECT_TRUE(WaitForSub("RefillEnergyState"));
}

}  // namespace
}  // namespace hotel::test

namespace hotel::test {
namespace {

class NoCoins : public LobbyWorld {};

TEST_F(NoCoins, MissingCoinsAreBoughtWithGemsAndTheUpgradeGoesAhead) {
  OpenLobby([&] {
    data()->SetCoin(300);
    data()->SetGem(11);
  });
  int upgrades = 0;
  Template* panel = TemplateLibrary::Of(*engine)->Find("NoCoinPanel");
  // An upgrade of 1250 coins and 2 gems: 950 coins missing, 10 gems for them, 12 in all.
  NoCoinPanel* p = NoCoinPanel::Open(panel, Find("PopupCanvas/Popups"), 1250 - 300, 2, [&] { ++upgrades; });
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(TextAt("PopupCanvas/Popups/NoCoinPanel/Panel/PurchaseButton/Gems"), "10");
  EXPECT_EQ(TextAt("PopupCanvas/Popups/NoCoinPanel/Panel/Have"), "300");
  ASSERT_TRUE(Press("PopupCanvas/Popups/NoCoinPanel/Panel/PurchaseButton"));
  EXPECT_EQ(upgrades, 0) << "11 gems are not enough";
  data()->SetGem(12);
  ASSERT_TRUE(Press("PopupCanvas/Popups/NoCoinPanel/Panel/PurchaseButton"));
  EXPECT_EQ(upgrades, 1);
  EXPECT_EQ(data()->Coin(), 0);
  EXPECT_EQ(data()->Gem(), 0);
  Press("PopupCanvas/Popups/NoCoinPanel/Panel/PurchaseButton");
  EXPECT_EQ(upgrades, 1);
  EXPECT_EQ(NoCoinPanel::GemsFor(1), 1);
  EXPECT_EQ(NoCoinPanel::GemsFor(100), 1);
  EXPECT_EQ(NoCoinPanel::GemsFor(101), 2);
}

}  // namespace
}  // namespace hotel::test
