#include <algorithm>

#include "app/common/LevelRunner.h"
#include "core/GameController.h"
#include "machines/MachineBase.h"
#include "platform/KeyValueStorage.h"
#include "screens/lobby/LobbyWorld.h"
#include "screens/upgrade/UpgradePanelState.h"
#include "screens/upgrade/UpgradeRules.h"
#include "services/PushNotificationController.h"

namespace hotel::test {
namespace {

namespace rules = upgrade_rules;

constexpr int kCooler = 1302;  // level 1 -> 2: 120 coins, no gems, 5 minutes
constexpr int kGrill = 1303;   // level 2 -> 3: 400 coins, 20 minutes; 3 -> 4: 900 coins, 8 gems, 60 minutes
constexpr int kLinen = 1307;   // level 1 -> 2: 100 coins, 5 minutes
constexpr int kRoom = 1201;    // level 1 -> 2: 120 coins, 5 minutes
constexpr double kMinute = 60;

TEST(UpgradeRules, PricesComeFromTheTableEntryOfTheCurrentLevel) {
  ItemData item;
  item.upgradePrices = {0, 500, 1200, 3000};
  item.upgradeGem = {0, 0, 3, 5};
  item.upgradeDuration = {0, 10, 30, 90};
  const int maxLevel = std::min(rules::MaxLevel(item), 5);  // five pictures
  EXPECT_EQ(maxLevel, 4);
  const auto step = rules::NextStep(item, 2, maxLevel);
  ASSERT_TRUE(step);
  EXPECT_EQ(step->coins, 1200);
  EXPECT_EQ(step->gems, 3);
  EXPECT_EQ(step->minutes, 30);
  EXPECT_FALSE(rules::NextStep(item, 4, maxLevel)) << "at the last level there is nothing to buy";
  // A table shorter in gems or times than in prices reads the missing entries as 0.
  item.upgradeGem = {0};
  item.upgradeDuration = {0, 10};
  EXPECT_EQ(rules::NextStep(item, 3, maxLevel)->gems, 0);
  EXPECT_EQ(rules::NextStep(item, 3, maxLevel)->minutes, 0);
}

TEST(UpgradeRules, StatBarsAndTexts) {
  struct Case {
    std::vector<float> values;
    int level, maxLevel;
    std::string current, next;
    float currentBar, upgradeBar;
  };
  const Case cases[] = {
      {{10, 8, 6, 4}, 2, 4, "8", "6", 0.6f, 0.8f},  // a falling work time
      {{10, 20, 30}, 3, 3, "30", "", 1.f, 0.f},     // the last level
      {{10, 20, 30}, 1, 3, "10", "20", 1 / 3.f, 2 / 3.f},
      {{2.5f, 2, 1.5f}, 1, 3, "2.5", "2", 0.8f, 1.f},
  };
  for (const Case& c : cases) {
    const auto bars = rules::Bars(c.values, c.level, c.maxLevel);
    EXPECT_EQ(bars.current, c.current);
    EXPECT_EQ(bars.next, c.next);
    EXPECT_NEAR(bars.currentBar, c.currentBar, 1e-4);
    EXPECT_NEAR(bars.upgradeBar, c.upgradeBar, 1e-4);
  }
}

TEST(UpgradeRules, FinishingCostsAGemPerFiveMinutesLeftRoundedUp) {
  const std::pair<double, int> cases[] = {{1799, 6}, {1800, 6}, {1801, 7}, {300, 1}, {1, 1}, {0, 0}, {-600, 0}};
  for (const auto& [left, gems] : cases) EXPECT_EQ(rules::FinishGems(left), gems) << left;
}

TEST(UpgradeRules, TutorialKeysOfRecommendedUpgradesDoNotCollide) {
  // Item id + level made 1302 at level 3 and 1303 at level 2 the same key.
  EXPECT_NE(rules::TutorialKey(1302, 3), rules::TutorialKey(1303, 2));
  EXPECT_NE(rules::TutorialKey(1302, 3), 1305);
  EXPECT_GT(rules::TutorialKey(3314, 5), 1305);
  EXPECT_LT(rules::TutorialKey(3314, 5), 1000000) << "boost tutorials use the boost types from 1000000";
}

class UpgradePanel : public LobbyWorld {
 protected:
  static constexpr const char* kPanel = "SubCanvas/UpgradePanelState/Panel/";

  std::string Tile(int id) { return std::string(kPanel) + "Content/UpgradeLayout_1/Tiles/Tile_" + std::to_string(id); }

  // The lobby after level `won` of hotel 1, with coins and gems, and a notification service.
  void Open(int won, int coins, int gems, const std::function<void()>& more = {}) {
    OpenLobby([&] {
      WinLevels(1, won);
      data()->gameData->coin = coins;
      data()->gameData->gem = gems;
      if (more) more();
      data()->SaveData();
    });
    OpenPanel();
  }

  // The game started again on the save as it is, and the upgrade screen opened.
  void Reopen() {
    engine.reset();
    OpenLobby();
    OpenPanel();
  }

  void OpenPanel() {
    if (HasFatalFailure()) return;
    // The boot scene brings the game's own controller; a bare lobby needs one.
    notices = PushNotificationController::TryInstance();
    if (!notices)
      notices = engine->Scenes().GetActiveScene()->CreateObject("Notices")->AddComponent<PushNotificationController>();
    RunReal(1.5);
    ASSERT_TRUE(Press(std::string(kLobby) + "UpgradeButton"));
    ASSERT_TRUE(WaitForSub("UpgradePanelState"));
    RunReal(0.3);
  }

  // Presses are spaced as a player's are: a press effect holds a button for a second.
  void Select(int id) {
    ASSERT_TRUE(Press(Tile(id))) << id;
    RunReal(1.05);
  }
  bool Shown(const std::string& path) { return Find(path) != nullptr; }
  bool Buy() {
    const bool pressed = Press(std::string(kPanel) + "Details/BuyRow/UpgradeButton");
    RunReal(1.05);
    return pressed;
  }
  bool Finish() {
    const bool pressed = Press(std::string(kPanel) + "Details/FinishRow/FinishButton");
    RunReal(1.05);
    return pressed;
  }
  UpgradePanelState* Panel() { return UpgradePanelState::Find(); }

  const PushNotificationController::Pending* Notice(int id) {
    for (const auto& p : notices->PendingNotifications())
      if (p.id == id) return &p;
    return nullptr;
  }

  // The game's own reminders (hearts, daily) are pending too: count only the upgrades'.
  std::size_t UpgradeNotices() {
    std::size_t n = 0;
    for (const auto& p : notices->PendingNotifications())
      n += p.id == rules::kNoticeId || p.id >= rules::kOtherNoticeBase;
    return n;
  }

  PushNotificationController* notices = nullptr;
};

TEST_F(UpgradePanel, ShowsTheTablesPriceTimeAndStatsOfTheChosenItem) {
  Open(9, 1000, 20, [&] { data()->SetItemLevel(kGrill, 3); });
  Select(kGrill);
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/Name"), "Grill");
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/Level"), "Level 3 of 5");
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/BuyRow/UpgradeButton/Price/Coins"), "900");
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/BuyRow/UpgradeButton/Price/Gem/Gems"), "8");
  EXPECT_TRUE(Shown(std::string(kPanel) + "Details/BuyRow/UpgradeButton/Price/Plus"));
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/BuyRow/Duration"), "Duration 1:00:00");
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/Stat0/Label"), "Work time");
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/Stat0/Current"), "3");
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/Stat0/Next"), "→ 2.5");
  EXPECT_FALSE(Shown(std::string(kPanel) + "Details/Stat1"));
  // A step without gems shows the coins alone.
  data()->SetItemLevel(kGrill, 2);
  Select(kCooler);
  Select(kGrill);
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/BuyRow/UpgradeButton/Price/Coins"), "400");
  EXPECT_FALSE(Shown(std::string(kPanel) + "Details/BuyRow/UpgradeButton/Price/Plus"));
  EXPECT_FALSE(Shown(std::string(kPanel) + "Details/BuyRow/UpgradeButton/Price/Gem"));

  // A room: three rows; the reception desk's work time is a bonus wait time.
  Select(kRoom);
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/Stat0/Label"), "Check in cost");
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/Stat1/Label"), "Check out cost");
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/Stat2/Label"), "Order wait time");
  Select(1301);
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/Stat0/Label"), "Bonus wait time");
  EXPECT_EQ(SpriteAt(std::string(kPanel) + "Details/Stat0/Icon"), "⏳");

  // At the top level the button reads Max and cannot be pressed.
  data()->SetItemLevel(kGrill, 5);
  Select(kGrill);
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/BuyRow/UpgradeButton/Price/Coins"), "Max");
  EXPECT_FALSE(Find(std::string(kPanel) + "Details/BuyRow/UpgradeButton")->GetComponent<Button>()->IsInteractable());
  Buy();
  EXPECT_EQ(data()->Coin(), 1000);

  // A tile whose item opens later cannot be chosen.
  Press(Tile(1306));
  RunReal(1.05);
  EXPECT_EQ(Panel()->currentElement->id, kGrill);
}

TEST_F(UpgradePanel, AnUpgradeRunsOnWhileTheGameIsClosedAndCompletesOnceWhenItIsBack) {
  Open(8, 1000, 0);
  Select(kCooler);
  // The price charged is the table's, whatever the label says.
  Find(std::string(kPanel) + "Details/BuyRow/UpgradeButton/Price/Coins")->GetComponent<Text>()->SetText("1");
  ASSERT_TRUE(Buy());
  EXPECT_EQ(data()->Coin(), 880);
  GameData disk = OnDisk();
  EXPECT_EQ(disk.coin, 880) << "the price and the start are written together";
  ASSERT_NE(disk.GetItem(kCooler), nullptr);
  EXPECT_EQ(disk.GetItem(kCooler)->level, 1);
  EXPECT_NEAR(disk.GetItem(kCooler)->timeStamp, Now(), 1);
  EXPECT_TRUE(Shown(std::string(kPanel) + "Details/FinishRow"));
  EXPECT_FALSE(Shown(std::string(kPanel) + "Details/BuyRow"));
  EXPECT_TRUE(Shown(Tile(kCooler) + "/Pending"));
  // Buying again while it runs does nothing.
  EXPECT_FALSE(Buy());
  const auto* notice = Notice(rules::kNoticeId);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->data, "2_Complete_upgrade");
  EXPECT_EQ(notice->channelId, "news_channel2");
  EXPECT_NE(notice->body.find("Water Cooler"), std::string::npos) << notice->body;
  EXPECT_NEAR(notice->deliveryTime.SecondsSince2000(), WallClock::LocalNow().AddSeconds(5 * kMinute).SecondsSince2000(),
              2);

  // Closed; ten minutes pass; opened again: one level up, paid once, the machines told.
  engine.reset();
  AdvanceClock(10 * kMinute);
  Reopen();
  EXPECT_EQ(data()->GetItemLevel(kCooler), 2);
  EXPECT_EQ(data()->Coin(), 880);
  disk = OnDisk();
  EXPECT_EQ(disk.GetItem(kCooler)->level, 2);
  EXPECT_EQ(disk.GetItem(kCooler)->timeStamp, 0);
  EXPECT_EQ(engine->Storage().GetInt(std::to_string(kCooler)), 1);
  EXPECT_FALSE(Shown(Tile(kCooler) + "/Pending"));
  // Once more: nothing left to complete.
  Reopen();
  EXPECT_EQ(data()->GetItemLevel(kCooler), 2);
  EXPECT_EQ(OnDisk().GetItem(kCooler)->level, 2);
  EXPECT_EQ(data()->Coin(), 880);
}

TEST_F(UpgradePanel, AnUpgradeEndsWhileTheScreenIsOpen) {
  Open(8, 1000, 0);
  Select(kCooler);
  ASSERT_TRUE(Buy());
  AdvanceClock(4 * kMinute);
  Frames(2);
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/FinishRow/WaitTime"), "01:00");
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/FinishRow/FinishButton/Gems"), "1");
  AdvanceClock(kMinute);
  Frames(2);
  EXPECT_EQ(data()->GetItemLevel(kCooler), 2);
  EXPECT_TRUE(Shown(std::string(kPanel) + "Details/BuyRow"));
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/Level"), "Level 2 of 4");
  EXPECT_EQ(Notice(rules::kNoticeId), nullptr) << "nothing is pending any more";
}

TEST_F(UpgradePanel, FinishingEarlyChargesTheGemsForTheTimeLeftAndCancelsTheNotice) {
  Open(9, 1000, 30, [&] { data()->SetItemLevel(kGrill, 3); });
  Select(kGrill);
  ASSERT_TRUE(Buy());
  EXPECT_EQ(data()->Coin(), 100);
  EXPECT_EQ(data()->Gem(), 22);
  ASSERT_NE(Notice(rules::kNoticeId), nullptr);
  // 56 minutes 30 seconds left: twelve gems.
  AdvanceClock(3.5 * kMinute);
  Frames(2);
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/FinishRow/FinishButton/Gems"), "12");
  ASSERT_TRUE(Finish());
  Frames(2);
  EXPECT_EQ(data()->Gem(), 10);
  EXPECT_EQ(data()->GetItemLevel(kGrill), 4);
  EXPECT_EQ(OnDisk().gem, 10);
  EXPECT_EQ(OnDisk().GetItem(kGrill)->level, 4);
  EXPECT_EQ(Notice(rules::kNoticeId), nullptr) << "a finished upgrade is not announced later";
  // Nothing is left to finish: the button is gone and a press would charge nothing.
  EXPECT_FALSE(Shown(std::string(kPanel) + "Details/FinishRow"));
  Panel()->OnClickFinish();
  EXPECT_EQ(data()->Gem(), 10);
}

TEST_F(UpgradePanel, AStartStampFromTheFutureWaitsNoLongerThanTheStep) {
  Open(8, 1000, 0, [&] { data()->SetItemStamp(kCooler, Now() + 86400); });
  EXPECT_DOUBLE_EQ(rules::SecondsLeft(kCooler, Now()), 5 * kMinute);
  Select(kCooler);
  EXPECT_EQ(TextAt(std::string(kPanel) + "Details/FinishRow/FinishButton/Gems"), "1");
  AdvanceClock(5 * kMinute);
  Frames(2);
  EXPECT_EQ(data()->GetItemLevel(kCooler), 2);
}

TEST_F(UpgradePanel, TooFewGemsToFinishChargesNothing) {
  Open(9, 1000, 8, [&] { data()->SetItemLevel(kGrill, 3); });
  Select(kGrill);
  ASSERT_TRUE(Buy());
  EXPECT_EQ(data()->Gem(), 0);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(data()->Gem(), 0);
  EXPECT_EQ(data()->GetItemLevel(kGrill), 3);
  EXPECT_TRUE(rules::IsPending(kGrill));
}

TEST_F(UpgradePanel, EveryPendingUpgradeIsAnnouncedNotOnlyTheLast) {
  Open(9, 1000, 20, [&] { data()->SetItemLevel(kGrill, 2); });
  Select(kGrill);  // 20 minutes
  ASSERT_TRUE(Buy());
  Select(kLinen);  // 5 minutes
  ASSERT_TRUE(Buy());
  Select(kRoom);  // 5 minutes, started later
  AdvanceClock(10);
  ASSERT_TRUE(Buy());
  ASSERT_EQ(UpgradeNotices(), 3u);
  // The next to finish has the usual id; the others their own.
  ASSERT_NE(Notice(rules::kNoticeId), nullptr);
  EXPECT_NE(Notice(rules::kNoticeId)->body.find("Linen Cupboard"), std::string::npos);
  ASSERT_NE(Notice(rules::kOtherNoticeBase + kRoom), nullptr);
  ASSERT_NE(Notice(rules::kOtherNoticeBase + kGrill), nullptr);
  EXPECT_NE(Notice(rules::kOtherNoticeBase + kGrill)->body.find("Grill"), std::string::npos);
  // Finishing the first early hands its id on to the next.
  Select(kLinen);
  ASSERT_TRUE(Finish());
  ASSERT_EQ(UpgradeNotices(), 2u);
  ASSERT_NE(Notice(rules::kNoticeId), nullptr);
  EXPECT_NE(Notice(rules::kNoticeId)->body.find("Sunflower Room"), std::string::npos) << Notice(rules::kNoticeId)->body;
  EXPECT_NE(Notice(rules::kOtherNoticeBase + kGrill), nullptr);
}

TEST_F(UpgradePanel, TooFewCoinsOffersTheGemPurchaseAndPaysNothingYet) {
  Open(9, 50, 20);
  Select(kCooler);
  ASSERT_TRUE(Buy());
  RunReal(0.3);
  GameObject* offer = nullptr;
  for (auto& o : Find("SubCanvas")->children())
    if (o->name.rfind("NoCoinPanel", 0) == 0) offer = o.get();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->Find("Panel/Need")->GetComponent<Text>()->text, "70");
  EXPECT_EQ(data()->Coin(), 50);
  EXPECT_FALSE(rules::IsPending(kCooler));
  // Paying the missing coins with gems starts the upgrade.
  ASSERT_TRUE(Button::PressByPath(*engine, "SubCanvas/" + offer->name + "/Panel/PurchaseButton"));
  Frames(2);
  EXPECT_TRUE(rules::IsPending(kCooler));
  EXPECT_EQ(data()->Coin(), 0);
  EXPECT_EQ(data()->Gem(), 19);
  EXPECT_TRUE(OnDisk().GetItem(kCooler)->timeStamp > 0);
}

TEST_F(UpgradePanel, ClosingLeadsToThePlayPanelOnceSixLevelsArePassed) {
  // Fewer first: the save carries its won levels into the next case.
  const std::pair<int, std::string> cases[] = {{3, ""}, {8, "PlayPanelState"}};
  for (const auto& [won, next] : cases) {
    engine.reset();
    Open(won, 1000, 0);
    ASSERT_TRUE(Press(std::string(kPanel) + "CloseButton"));
    EXPECT_TRUE(RunUntil([&] { return SubState() == next && !Sub()->IsTransitioning(); }, 2))
        << won << " " << SubState();
  }
}

TEST_F(UpgradePanel, TheVideoOfferStaysHiddenWithoutAnAdPolicy) {
  Open(8, 1000, 0);
  Select(kCooler);
  ASSERT_TRUE(Buy());
  EXPECT_FALSE(Shown(std::string(kPanel) + "Details/FinishRow/WatchAdButton"));
  EXPECT_FALSE(Panel()->OffersVideo());
}

TEST_F(UpgradePanel, TheFirstLevelSelectsNothingAndTheDueUpgradeIsChosenWithItsTutorialOnce) {
  // Level 3 of hotel 1 recommends the water cooler at level 2.
  Open(2, 1000, 0);
  ASSERT_NE(Panel()->currentElement.Get(), nullptr);
  EXPECT_EQ(Panel()->currentElement->id, kCooler);
  EXPECT_TRUE(data()->HasTutorial(rules::TutorialKey(kCooler, 2)));
  EXPECT_NE(Find("SubCanvas/UpgradePanelState/UpgradeTutorial"), nullptr);
}

TEST_F(UpgradePanel, ItemsUpgradedTogetherRiseUpToTheFirstAlreadyAtItsTop) {
  Boot();
  ASSERT_FALSE(HasFatalFailure());
  data()->SetItemStamp(kCooler, Now() - 10 * kMinute);
  data()->SetItemLevel(kLinen, 4);  // its top level
  // Water rises; the linen cupboard is at its top, so the room after it stays.
  ASSERT_TRUE(rules::CompleteIfDue(kCooler, {1100, kLinen, kRoom}, Now()));
  EXPECT_EQ(data()->GetItemLevel(kCooler), 2);
  EXPECT_EQ(data()->GetItemLevel(1100), 2);
  EXPECT_EQ(data()->GetItemLevel(kLinen), 4);
  EXPECT_EQ(data()->GetItemLevel(kRoom), 1);
  const GameData disk = OnDisk();
  EXPECT_EQ(disk.GetItem(1100)->level, 2);
  EXPECT_EQ(disk.GetItem(kCooler)->timeStamp, 0);
  // Not pending any more: a second completion changes nothing.
  EXPECT_FALSE(rules::CompleteIfDue(kCooler, {1100}, Now()));
  EXPECT_EQ(data()->GetItemLevel(1100), 2);
}

TEST_F(UpgradePanel, OpeningTheScreenSchedulesTheNoticesOfUpgradesStillRunning) {
  Open(8, 1000, 0);
  Select(kCooler);
  ASSERT_TRUE(Buy());
  // A new run whose notification service starts empty.
  Reopen();
  ASSERT_NE(Notice(rules::kNoticeId), nullptr);
  EXPECT_NE(Notice(rules::kNoticeId)->body.find("Water Cooler"), std::string::npos);
}

// Levels bought on the upgrade screen are the levels the level plays with.
TEST_F(UpgradePanel, ABoughtUpgradeMakesTheMachineWorkFasterInTheNextLevel) {
  Open(9, 1000, 0);
  Select(kCooler);
  ASSERT_TRUE(Buy());
  engine.reset();
  AdvanceClock(6 * kMinute);
  Reopen();
  ASSERT_EQ(data()->GetItemLevel(kCooler), 2);
  engine.reset();

  auto coolerWork = [&] {
    app::SimOptions o;
    o.data = dir.path();
    o.chapter = 1;
    o.level = 13;
    app::LevelRunner runner(o);
    std::string error;
    EXPECT_TRUE(runner.Setup(&error)) << error;
    for (int i = 0; i < 6 * 60 && GameController::TryInstance() &&
                    GameController::TryInstance()->phase() == GameController::Phase::NotStarted;
         ++i)
      runner.Frame();
    std::vector<MachineBase*> machines;
    runner.engine().Scenes().GetActiveScene()->FindComponents(machines);
    for (MachineBase* m : machines)
      if (m->id == kCooler) return m->workDuration;
    return -1.f;
  };
  EXPECT_FLOAT_EQ(coolerWork(), 5.0f) << "level 2 of the water cooler works in 5 s, level 1 in 6 s";
}

}  // namespace
}  // namespace hotel::test
