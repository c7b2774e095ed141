// The settings screen's gift-code panel against the real server: a good code grants
// its bundle once; refusals, broken answers and no login grant nothing and say why.
#include <fstream>

#include "data/DataController.h"
#include "platform/RemoteConfig.h"
#include "platform/Template.h"
#include "platform/ui/InputField.h"
#include "screens/rewards/RewardPanel.h"
#include "screens/settings/GiftCodePanel.h"
#include "screens/settings/SettingState.h"
#include "services/FaultProxy.h"
#include "services/OnlineFixture.h"

namespace hotel::test {
namespace {

// Each test gives the game its server address with PointAt before the game boots, then starts the
// lobby, opens the panel and redeems. The helpers hold the panel in a Ref, which reads as empty
// once the panel is gone, so a test can still ask about it after it has closed.
class GiftCodeScreen : public OnlineFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start(0)) << server.LogText(); }

  void AddGift(const std::string& code, const std::string& pack) {
    // The unnamed stream is destroyed at the end of this statement, so the pack is flushed and
    // closed before the command below reads the file.
    std::ofstream(dir.path() / "pack.json") << pack;
    // One use only: the first redemption spends the code, and a second one has to be refused.
    ASSERT_EQ(server.Command({"giftcode", "add", code, (dir.path() / "pack.json").string(), "--uses", "1"}), 0);
  }
  // The game booted on the real boot scene, then the lobby.
  void StartLobby(bool waitForLogin = true) {
    StartGame(true);
    // A failed ASSERT inside StartGame returns only from StartGame, so the failure is looked up
    // here before the engine is used.
    if (HasFatalFailure()) return;
    // The tests read gems and boosts straight after this method, so it waits for the save's game
    // data as well as for the scene. Data() is null until its controller exists.
    ASSERT_TRUE(PumpUntil([&] {
      Scene* s = engine->Scenes().GetActiveScene();
      return s && s->name() == "Splash" && Data() && Data()->gameData;
    }));
    // Pass false when no server can answer: the login would never come and the assertion would
    // fail.
    if (waitForLogin) {
      ASSERT_TRUE(LoggedIn());
    }
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("Menu"));
    Frames(2);
  }
  static DataController* Data() { return DataController::TryInstance(); }

  // Returns null when the template or its panel component is missing, so callers assert the result
  // before using it.
  Ref<GiftCodePanel> OpenPanel() {
    Template* t = TemplateLibrary::Of(*engine)->Find("GiftCodePanel");
    GameObject* o = t ? t->Instantiate(engine->Scenes().Find("SubCanvas"), {}) : nullptr;
    Frames(2);
    return o ? o->GetComponent<GiftCodePanel>() : nullptr;
  }
  // Types the code, presses Redeem and waits for the answer.
  bool Redeem(const Ref<GiftCodePanel>& panel, const std::string& code) {
    panel->inputField->SetText(code);
    panel->OnClickRedeem();
    // A granted code closes the panel, so an empty Ref also counts as answered and is tested
    // before Waiting() is called. A code turned down without a request ends the wait at once.
    return PumpUntil([&] { return !panel || !panel->Waiting(); });
  }
  // The reward panel pays on its claim: claim every open one, as the player would.
  void ClaimRewardPanels() {
    // Collects the panels before the first claim, so the search is over by the time a claim
    // changes the scene. Without an active scene nothing is claimed.
    std::vector<RewardPanel*> panels;
    if (Scene* s = engine->Scenes().GetActiveScene()) s->FindComponents(panels);
    for (RewardPanel* p : panels) p->ClaimReward();
  }
  static bool Active(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
  std::string Shown(const Ref<GiftCodePanel>& panel) {
    return panel->failMessage ? panel->failMessage->text : "<none>";
  }
};

TEST_F(GiftCodeScreen, AGoodCodeGrantsItsBundleOnceAndTheServersRefusalIsShown) {
  AddGift("WELCOME", R"({"id":"gift","gem":50,"items":[3000000],"amounts":[2]})");
  PointAt(server.Url());
  StartLobby();
  // The amounts are compared with these starting values, so the test does not depend on what a new
  // game begins with.
  const int gems = Data()->Gem();
  const int boosts = Data()->GetBoostQuantity(3000000);
  auto panel = OpenPanel();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(Active(panel->failPanel));
  EXPECT_FALSE(Active(panel->retryBtn));
  EXPECT_TRUE(Active(panel->redeemBtn));
  // The code was added without spaces; the grant below shows that the ones typed around it do no
  // harm.
  ASSERT_TRUE(Redeem(panel, "  WELCOME "));
  ClaimRewardPanels();
  EXPECT_EQ(Data()->Gem(), gems + 50);
  EXPECT_EQ(Data()->GetBoostQuantity(3000000), boosts + 2);
  // Gives the closing panel time to go away; only then does the Ref read as empty.
  Frames(30);
  EXPECT_FALSE(panel) << "the panel closes for the reward panel";

  auto again = OpenPanel();
  ASSERT_TRUE(again);
  ASSERT_TRUE(Redeem(again, "WELCOME"));
  EXPECT_EQ(Data()->Gem(), gems + 50) << "a used code grants nothing";
  EXPECT_TRUE(Active(again->failPanel));
  EXPECT_TRUE(Active(again->retryBtn));
  EXPECT_FALSE(Active(again->redeemBtn));
  EXPECT_FALSE(Shown(again).empty());
  // PlayerMessage("") is the text for an empty reason, so a different text means that the refusal
  // carried one.
  EXPECT_NE(Shown(again), GiftCodePanel::PlayerMessage("")) << "the server's own reason";
  // Retry only brings back the entry state: the message is hidden, Redeem returns and the old code
  // is cleared.
  again->OnClickRetry();
  EXPECT_FALSE(Active(again->failPanel));
  EXPECT_TRUE(Active(again->redeemBtn));
  EXPECT_EQ(again->inputField->text, "");
}

TEST_F(GiftCodeScreen, BrokenOrImplausibleAnswersGrantNothingAndSaySo) {
  // The proxy stands between game and server, and a fault is set only after StartLobby, so boot
  // and login run undisturbed.
  FaultProxy proxy(server.port());
  PointAt(proxy.Url());
  StartLobby();
  const int gems = Data()->Gem();
  const int coins = Data()->Coin();
  const int boosts = Data()->GetBoostQuantity(1000000);
  // The objects here carry code 0, the success code, so the game itself must turn them down: a
  // negative amount, huge amounts, item 7, 5000 of one boost, an empty gift, no result at all. The
  // array is valid JSON of the wrong shape, and the last rows break the transport instead of the
  // content.
  const std::pair<FaultProxy::Fault, std::string> answers[] = {
      {FaultProxy::Fault::Fixed, R"({"code":0,"result":{"gift":{"gem":-5}}})"},
      {FaultProxy::Fault::Fixed, R"({"code":0,"result":{"gift":{"gem":2000000000}}})"},
      {FaultProxy::Fault::Fixed, R"({"code":0,"result":{"gift":{"coin":500000000}}})"},
      {FaultProxy::Fault::Fixed, R"({"code":0,"result":{"gift":{"unlimitedHeartTime":999999999}}})"},
      {FaultProxy::Fault::Fixed, R"({"code":0,"result":{"gift":{"items":[7],"amounts":[1]}}})"},
      {FaultProxy::Fault::Fixed, R"({"code":0,"result":{"gift":{"items":[1000000],"amounts":[5000]}}})"},
      {FaultProxy::Fault::Fixed, R"({"code":0,"result":{"gift":{}}})"},
      {FaultProxy::Fault::Fixed, R"({"code":0})"},
      {FaultProxy::Fault::Fixed, R"([1,2,3])"},
      {FaultProxy::Fault::Garbage, ""},
      {FaultProxy::Fault::EmptyBody, ""},
      {FaultProxy::Fault::Status500, ""},
      {FaultProxy::Fault::CutShort, ""},
  };
  for (const auto& [fault, body] : answers) {
    proxy.Set(fault, "/api/giftcode", body);
    auto panel = OpenPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(Redeem(panel, "ANY")) << body;
    ASSERT_TRUE(panel) << body << ": the panel stays";
    EXPECT_TRUE(Active(panel->failPanel)) << body;
    EXPECT_FALSE(Shown(panel).empty()) << body;
    // The client's raw reasons start with this word, as in the not-logged-in case of the next
    // test; the player must not see it.
    EXPECT_EQ(Shown(panel).find("Velmora"), std::string::npos) << "no client wording: " << Shown(panel);
    panel->OnClickClose();
    // Lets the closed panel disappear before the next round opens its own.
    Frames(30);
  }
  // Checked once after the loop: a grant from one of the answers would still show in these totals.
  EXPECT_EQ(Data()->Gem(), gems);
  EXPECT_EQ(Data()->Coin(), coins);
  EXPECT_EQ(Data()->GetBoostQuantity(1000000), boosts);

  // Code 1 is a well-formed refusal, so its message is shown word for word, unlike the broken
  // answers above.
  proxy.Set(FaultProxy::Fault::Fixed, "/api/giftcode", R"({"code":1,"result":{"message":"This code has expired."}})");
  auto refused = OpenPanel();
  ASSERT_TRUE(Redeem(refused, "OLD"));
  EXPECT_EQ(Shown(refused), "This code has expired.");
}

TEST_F(GiftCodeScreen, BeforeTheLoginOrWithoutACodeNothingIsSentAndThePanelSaysWhy) {
  PointAt("http://127.0.0.1:1");  // nobody listens: no login ever
  StartLobby(false);
  const int gems = Data()->Gem();
  auto panel = OpenPanel();
  ASSERT_TRUE(panel);
  panel->inputField->SetText("   ");
  panel->OnClickRedeem();
  // Checked directly after the click, with no frame in between: a field of blanks counts as empty
  // and starts no request.
  EXPECT_FALSE(panel->Waiting());
  EXPECT_EQ(Shown(panel), "Type a gift code first.");
  panel->OnClickRetry();
  ASSERT_TRUE(Redeem(panel, "WELCOME"));
  // The expected text goes through PlayerMessage too, so the test checks which reason was met and
  // leaves the wording free to change.
  EXPECT_EQ(Shown(panel), GiftCodePanel::PlayerMessage("Velmora: Not logged in"));
  EXPECT_EQ(Data()->Gem(), gems);
}

// The published version is the server's remote value "build_version"; the game's own is
// assets/build_version ("1.0.0b1").
TEST_F(GiftCodeScreen, ANewerVersionIsAnnouncedOnlyWhenTheRemoteNumberIsHigher) {
  PointAt(server.Url());
  // Against 1.0.0b1: 1.0.1 wins on the third number and 1.1.0b3 on the second. 1.0.0 is equal, as
  // the suffix does not count, and 0.9.99 loses on the first number despite its 99. Text without a
  // version announces nothing.
  const std::pair<const char*, bool> cases[] = {{"1.0.1", true},   {"1.1.0b3", true},        {"1.0.0", false},
                                                {"0.9.99", false}, {"not a version", false}, {"", false}};
  for (const auto& [remote, newer] : cases) {
    // Set before the game starts, so that this run's fetch brings the new value.
    ASSERT_EQ(server.Command({"config", "set", "build_version", remote}), 0);
    StartGame(true);
    // Without this wait, a false could just mean that the value had not arrived yet.
    ASSERT_TRUE(PumpUntil([] { return RemoteConfig::Current().FetchFinishedThisRun(); })) << remote;
    EXPECT_EQ(SettingState::HasNewerVersion(), newer) << remote;
  }
}

}  // namespace
}  // namespace hotel::test
