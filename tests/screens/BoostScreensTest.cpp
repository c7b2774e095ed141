// Boosts on the level's screens: the HUD's Magic and Candy buttons, the pause screen's
// pickers and the gem purchase panel.
#include "platform/Localization.h"
#include "screens/ScreenLevel.h"
#include "screens/level/BoostInGameScript.h"
#include "screens/level/BoostScript.h"
#include "screens/level/BuyBoostPanel.h"
#include "screens/level/PauseState.h"

namespace hotel::test {
namespace {

// Opens real levels, presses boost buttons by their scene path and checks the stock, gems, chosen
// boosts and time scale that follow. Tests put a stock and a first-use flag into the save, then go
// through the HUD or the pause screen, and both lead to the same purchase panel when nothing is
// left. The save and the level manager's boost list are the state shared between screens, so
// effects are read from there as well as from labels. Progress has to be in the save before the
// HUD shows, because it decides which boosts are open.
constexpr int kMoveSpeed = 1000000, kWorkSpeed = 2000000, kDoubleCoin = 3000000, kMagic = 4000000;

class BoostScreens : public ScreenLevel {
 protected:
  // Opens level 3 with the levels before `nextLevel` won, so the boosts that open by
  // then are unlocked.
  void OpenWithProgress(int nextLevel) {
    // A 120 s level with an objective of 500; the last argument keeps the first guest away for 100
    // s, so no guest interferes with the boosts.
    Open(Level(3, 120, 0, 500, 1, {}, 100));
    // A fatal assertion inside Open returns only from Open, so the failure is checked here before
    // the save is touched. The tests repeat the check after this helper for the same reason.
    if (HasFatalFailure()) return;
    // The bound is exclusive: 12 marks levels 1 to 11 as won. This comes before the wait for
    // PlayState, so the HUD finds the progress in place when it appears.
    for (int id = 1; id < nextLevel; ++id) save()->GetLevelById(1, id)->level = 1;
    ASSERT_TRUE(WaitForScreen(kMain, "PlayState", 5));
    Frames(1);
  }
  void SetStock(int id, int quantity, bool firstTime) {
    BoostState* b = save()->gameData->GetBoost(id);
    ASSERT_NE(b, nullptr);
    b->quantity = quantity;
    b->firstTime = firstTime;
  }
  int Stock(int id) { return save()->GetBoostQuantity(id); }
  bool FirstTime(int id) { return save()->gameData->GetBoost(id)->firstTime; }
  // Looked up anew on each call, so null means that no panel shows at that moment.
  GameObject* Panel() { return Find("LevelCanvas/BuyBoostPanel"); }
  void OpenPause() {
    ASSERT_TRUE(Press(std::string(kMain) + "/PlayState/Pause"));
    ASSERT_TRUE(WaitForScreen(kMain, "PauseState", 1));
  }
  std::string Picker(const std::string& name) { return std::string(kMain) + "/PauseState/Panel/Boosts/" + name; }
  bool Chosen(int id) {
    // Reads the level manager's list rather than the picker's look. The numeric ids double as
    // BoostType values, hence the plain cast.
    const auto& b = levels()->boosts;
    return std::find(b.begin(), b.end(), static_cast<BoostType>(id)) != b.end();
  }
  const std::string magic = std::string(kMain) + "/PlayState/MagicButton";
};

// Zero and negative stocks share the "+" label. The cut to "99+" lies between 100 and 101, so 100
// is still written out.
TEST(BoostStockLabel, ShowsPlusNumberOrNinetyNinePlus) {
  const struct {
    int stock;
    const char* text;
  } cases[] = {{-2, "+"}, {0, "+"}, {1, "1"}, {99, "99"}, {100, "100"}, {101, "99+"}, {5000, "99+"}};
  for (const auto& c : cases) EXPECT_EQ(BoostInGameScript::StockLabel(c.stock), c.text) << c.stock;
}

TEST_F(BoostScreens, TheMagicButtonUsesItsStockWithTheFirstUseFree) {
  OpenWithProgress(12);
  ASSERT_FALSE(HasFatalFailure());
  // With the first use free, three presses take the stock from 2 to 2, then 1, then 0.
  SetStock(kMagic, 2, true);
  ASSERT_TRUE(Press(magic));
  EXPECT_EQ(Played("use_item"), 1) << "the effect acts";
  EXPECT_EQ(Stock(kMagic), 2) << "the first use is free";
  EXPECT_FALSE(FirstTime(kMagic));
  // The pointer is kept for the whole test, so the badge has to update this same text object in
  // place when the stock changes.
  auto* count = Get<Text>(magic + "/Badge/Count");
  EXPECT_EQ(count->text, "2");
  ASSERT_TRUE(Press(magic));
  ASSERT_TRUE(Press(magic));
  EXPECT_EQ(Played("use_item"), 3);
  EXPECT_EQ(Stock(kMagic), 0);
  EXPECT_EQ(count->text, "+");
  // The "+" is drawn at twice the button's own `size`, so the font size changes together with the
  // text.
  EXPECT_EQ(count->fontSize, 2 * Get<BoostInGameScript>(magic)->size);

  // None left: the purchase panel opens over a frozen level, and nothing happens in play.
  ASSERT_TRUE(Press(magic));
  EXPECT_EQ(Played("use_item"), 3);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_EQ(Get<Text>("LevelCanvas/BuyBoostPanel/Panel/Title")->text, "Magic Hat");
  EXPECT_EQ(Find("LevelCanvas/BuyBoostPanel/Panel/AdsButton"), nullptr) << "no video to offer";
  EXPECT_FLOAT_EQ(Get<RectTransform>("LevelCanvas/BuyBoostPanel/Panel/GemButton")->anchoredPosition.x, 0);

  // One gem below the price of 30. The refusal must also leave the panel open, since the same
  // button is pressed again below.
  save()->SetGem(29);
  ASSERT_TRUE(Press("LevelCanvas/BuyBoostPanel/Panel/GemButton"));
  EXPECT_EQ(save()->Gem(), 29) << "29 gems buy nothing";
  EXPECT_EQ(Stock(kMagic), 0);
  save()->SetGem(30);
  ASSERT_TRUE(Press("LevelCanvas/BuyBoostPanel/Panel/GemButton"));
  EXPECT_EQ(save()->Gem(), 0);
  EXPECT_EQ(Stock(kMagic), 1);
  EXPECT_EQ(count->text, "1") << "the label follows the stock";
  EXPECT_EQ(Time::timeScale(), 1.f) << "closing resumes the level";
  // The time scale is back at once, while the panel gets 0.3 s to go before it is looked for.
  RunReal(0.3);
  EXPECT_EQ(Panel(), nullptr);
}

TEST_F(BoostScreens, TheLargerBundleCostsEightyGems) {
  OpenWithProgress(12);
  ASSERT_FALSE(HasFatalFailure());
  // No stock and the free use already spent, so the first press goes straight to the panel.
  SetStock(kMagic, 0, false);
  ASSERT_TRUE(Press(magic));
  ASSERT_NE(Panel(), nullptr);
  const std::string bundle = "LevelCanvas/BuyBoostPanel/Panel/BundleButton";
  save()->SetGem(79);
  ASSERT_TRUE(Press(bundle));
  EXPECT_EQ(Stock(kMagic), 0);
  // 100 - 80 leaves 20 gems and adds three boosts at once; three single ones at 30 would cost 90.
  save()->SetGem(100);
  ASSERT_TRUE(Press(bundle));
  EXPECT_EQ(save()->Gem(), 20);
  EXPECT_EQ(Stock(kMagic), 3);
}

TEST_F(BoostScreens, ClosingThePurchasePanelBuysNothingAndResumes) {
  OpenWithProgress(12);
  ASSERT_FALSE(HasFatalFailure());
  SetStock(kMagic, 0, false);
  // Enough for either offer, so an unchanged 100 at the end comes from closing and not from a lack
  // of gems.
  save()->SetGem(100);
  ASSERT_TRUE(Press(magic));
  ASSERT_TRUE(Press("LevelCanvas/BuyBoostPanel/Panel/CloseButton"));
  EXPECT_EQ(Time::timeScale(), 1.f);
  RunReal(0.3);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(save()->Gem(), 100);
  EXPECT_EQ(Stock(kMagic), 0);
}

TEST_F(BoostScreens, InLevelButtonsOfLockedBoostsStayHidden) {
  // Levels 1 to 4 are won, past the opening of one boost and short of the other, so one run shows
  // both outcomes.
  OpenWithProgress(5);  // candy opens at level 3, magic at 7
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Find(magic), nullptr);
  EXPECT_NE(Find(std::string(kMain) + "/PlayState/CandyButton"), nullptr);
}

TEST_F(BoostScreens, APausePickIsChargedOnlyWhenPlayContinues) {
  OpenWithProgress(12);
  ASSERT_FALSE(HasFatalFailure());
  SetStock(kMoveSpeed, 3, false);
  // Starts from an empty list, so that Chosen can turn true only through the presses below.
  levels()->boosts.clear();

  // Picked, then closed: dropped and not charged.
  OpenPause();
  EXPECT_EQ(Get<Text>(Picker("MoveSpeed/Stock/Text"))->text, "x3");
  ASSERT_TRUE(Press(Picker("MoveSpeed")));
  EXPECT_TRUE(Chosen(kMoveSpeed));
  EXPECT_NE(Find(Picker("MoveSpeed/Selected")), nullptr);
  EXPECT_EQ(Find(Picker("MoveSpeed/Stock")), nullptr) << "the stock hides while selected";
  // Close and Continue both lead back to play; the difference is that closing drops an unpaid pick
  // and leaves the stock at 3.
  ASSERT_TRUE(Press(std::string(kMain) + "/PauseState/Panel/CloseButton"));
  ASSERT_TRUE(WaitForScreen(kMain, "PlayState", 1));
  EXPECT_FALSE(Chosen(kMoveSpeed));
  EXPECT_EQ(Stock(kMoveSpeed), 3);

  // Picked, then continued: charged once, and kept for the rest of the level.
  OpenPause();
  ASSERT_TRUE(Press(Picker("MoveSpeed")));
  // Heard gives a running total, so the count is taken just before Continue and compared as a
  // difference.
  const int plays = Heard(PellMessageType::OnGamePlay);
  ASSERT_TRUE(Press(std::string(kMain) + "/PauseState/Panel/ContinueButton"));
  ASSERT_TRUE(WaitForScreen(kMain, "PlayState", 1));
  EXPECT_TRUE(Chosen(kMoveSpeed));
  EXPECT_EQ(Stock(kMoveSpeed), 2);
  EXPECT_EQ(Heard(PellMessageType::OnGamePlay), plays + 1) << "the assistant re-reads its boosts on it";

  // Paid for: it can no longer be dropped, and is not charged again.
  OpenPause();
  // This press tries to undo a pick that was charged. The choice stands, and the next Continue
  // leaves the stock at 2, which is 3 less the single charge.
  ASSERT_TRUE(Press(Picker("MoveSpeed")));
  EXPECT_TRUE(Chosen(kMoveSpeed));
  ASSERT_TRUE(Press(std::string(kMain) + "/PauseState/Panel/ContinueButton"));
  ASSERT_TRUE(WaitForScreen(kMain, "PlayState", 1));
  EXPECT_EQ(Stock(kMoveSpeed), 2);
}

TEST_F(BoostScreens, BoostsChosenBeforeTheLevelAreLockedOnThePauseScreen) {
  // OpenWithProgress returns only once the HUD is up, which is too late here: the boost has to be
  // in the list before play begins. The steps are therefore written out, with the list filled
  // ahead of the wait.
  Open(Level(3, 120, 0, 500, 1, {}, 100));
  ASSERT_FALSE(HasFatalFailure());
  for (int id = 1; id < 12; ++id) save()->GetLevelById(1, id)->level = 1;
  SetStock(kWorkSpeed, 3, true);
  levels()->boosts = {BoostType::WorkSpeed};
  ASSERT_TRUE(WaitForScreen(kMain, "PlayState", 5));
  Frames(2);
  EXPECT_EQ(Stock(kWorkSpeed), 3) << "the first use is free";
  EXPECT_FALSE(FirstTime(kWorkSpeed));

  OpenPause();
  // Locked here means fixed as chosen. A boost whose level has not been reached is another case,
  // shown by a disabled sprite in the last test.
  EXPECT_TRUE(Get<BoostScript>(Picker("WorkSpeed"))->isLocked);
  ASSERT_TRUE(Press(Picker("WorkSpeed")));
  EXPECT_TRUE(Chosen(kWorkSpeed)) << "a paid boost cannot be dropped";
  ASSERT_TRUE(Press(std::string(kMain) + "/PauseState/Panel/QuitButton"));
  ASSERT_TRUE(WaitForScreen(kMain, "QuitState", 1));
  // Going on to the quit screen keeps the paid boost too, and the stock is still untouched after
  // its free use.
  EXPECT_TRUE(Chosen(kWorkSpeed));
  EXPECT_EQ(Stock(kWorkSpeed), 3);
}

TEST_F(BoostScreens, APickerWithNoStockOpensThePurchasePanelOverTheFrozenPause) {
  OpenWithProgress(12);
  ASSERT_FALSE(HasFatalFailure());
  SetStock(kDoubleCoin, 0, false);
  OpenPause();
  ASSERT_TRUE(Press(Picker("DoubleCoin")));
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(Chosen(kDoubleCoin));
  save()->SetGem(30);
  ASSERT_TRUE(Press("LevelCanvas/BuyBoostPanel/Panel/GemButton"));
  RunReal(0.3);
  EXPECT_EQ(Panel(), nullptr);
  // Over the HUD, buying sets the time scale back to 1. Over the pause screen it has to stay at 0,
  // or the level would run on behind the pause.
  EXPECT_EQ(Time::timeScale(), 0.f) << "the pause screen keeps the level frozen";
  EXPECT_EQ(Get<Text>(Picker("DoubleCoin/Stock/Text"))->text, "x1");
}

TEST_F(BoostScreens, ALockedPickerExplainsWhenItOpens) {
  OpenWithProgress(8);  // double coins opens at level 12
  ASSERT_FALSE(HasFatalFailure());
  OpenPause();
  auto* picker = Get<BoostScript>(Picker("DoubleCoin"));
  // Levels 1 to 7 are won, so the picker is closed: it takes its disabled sprite and hides its
  // icon.
  EXPECT_EQ(picker->gameObject().GetComponent<Image>()->sprite, picker->disabledSprite);
  EXPECT_EQ(Find(Picker("DoubleCoin/Icon")), nullptr);
  ASSERT_TRUE(Press(Picker("DoubleCoin")));
  EXPECT_FALSE(Chosen(kDoubleCoin));
  EXPECT_EQ(Panel(), nullptr);
  auto* popup = Get<Text>("LevelCanvas/MessagePopup/Text");
  ASSERT_NE(popup, nullptr);
  // Only the number is looked for, so the wording around it is free to change.
  EXPECT_NE(popup->text.find("12"), std::string::npos) << popup->text;
  // The level is paused with game time at a standstill, so a pop-up timed by the game clock would
  // not go away in this wait.
  RunReal(1.3);
  EXPECT_EQ(Find("LevelCanvas/MessagePopup"), nullptr) << "the pop-up goes by itself, on real time";
}

}  // namespace
}  // namespace hotel::test
