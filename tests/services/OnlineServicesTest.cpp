// The game's own client against the real server: login, reports, gift codes, remote
// values, the cloud copy, and what happens when the network misbehaves.
#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "data/BoostDataController.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "platform/AccountService.h"
#include "platform/RemoteConfig.h"
#include "services/DeviceIdentity.h"
#include "services/FaultProxy.h"
#include "services/OnlineFixture.h"

namespace hotel::test {
namespace {
using Json = nlohmann::json;

class OnlineServices : public OnlineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start(0)) << server.LogText();
    PointAt(server.Url());
  }
  // The temporary stream closes at the end of its statement, so the file is complete before the
  // command reads it. Each call overwrites the same pack.json.
  void AddGift(const std::string& code, const std::string& pack, int uses = 1) {
    std::ofstream(dir.path() / "pack.json") << pack;
    ASSERT_EQ(
        server.Command({"giftcode", "add", code, (dir.path() / "pack.json").string(), "--uses", std::to_string(uses)}),
        0);
  }
  struct GiftAnswer {
    bool done = false, success = false;
    GiftPack pack;
    std::string error;
  };
  // Both callbacks hold the shared answer by value, so it outlives this call. The result may be
  // pending on return, or already done when the call is refused before login; Answered waits for
  // it.
  std::shared_ptr<GiftAnswer> Redeem(const std::string& code) {
    auto a = std::make_shared<GiftAnswer>();
    Api()->RedeemGiftCode(
        code,
        [a](const GiftPack& p) {
          *a = {true, true, p, {}};
        },
        [a](const std::string& e) {
          *a = {true, false, {}, e};
        });
    return a;
  }
  bool Answered(const std::shared_ptr<GiftAnswer>& a) {
    return PumpUntil([&] { return a->done; });
  }
};

// Level index 0 is counted under the name 0_0: three starts and one win give the row 3, 1, 0, 0.
TEST_F(OnlineServices, LogsInAndDeliversEveryQueuedReportOnceWithoutLoggingTheToken) {
  StartGame();
  ASSERT_TRUE(LoggedIn());
  const std::string token = Api()->Session().Token();
  for (int i = 0; i < 3; ++i) Api()->LogTrackLevel("start", 0);
  Api()->LogTrackLevel("win", 0);
  Api()->LogCoinEarn("level", 40);
  Api()->LogQuest("7", "done");
  ASSERT_TRUE(QueueEmpty());
  EXPECT_EQ(Stats("0_0"), (std::vector<long>{3, 1, 0, 0}));
  // Both sides are shut down before their logs are read, so lines written while stopping are
  // searched too.
  engine.reset();
  server.Stop();
  EXPECT_EQ(LogText().find(token), std::string::npos);
  EXPECT_EQ(server.LogText().find(token), std::string::npos);
  EXPECT_EQ(LogText(LogLevel::Warning), "") << "a healthy exchange warns of nothing";
}

TEST_F(OnlineServices, AnExpiredTokenIsReplacedByANewLoginOnBothPaths) {
  server.Stop();
  ServerProcess shortLived(dir.path() / "short", {"--token-seconds", "1"});
  ASSERT_TRUE(shortLived.Start(0));
  PointAt(shortLived.Url());
  std::ofstream(dir.path() / "pack.json") << R"({"gem":5})";
  // Ten uses leave room for the refused call and up to five tries below, so a failure there cannot
  // come from a used-up code.
  ASSERT_EQ(shortLived.Command({"giftcode", "add", "HELLO", (dir.path() / "pack.json").string(), "--uses", "10"}), 0);
  StartGame();
  ASSERT_TRUE(LoggedIn());
  std::string first = Api()->Session().Token();
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));  // past the token's life

  // Queued: refused, logged in again from the worker, sent again.
  Api()->LogTrackLevel("quit", 0);
  // An empty queue does not prove delivery, since a report can also leave it by being dropped; the
  // stats below show that it arrived.
  ASSERT_TRUE(QueueEmpty());
  const std::string second = Api()->Session().Token();
  EXPECT_NE(second, first);
  std::string out;
  shortLived.Command({"stats"}, &out);
  EXPECT_NE(out.find("0_0"), std::string::npos) << out;

  // Direct: the refusal reaches the caller, and a login follows.
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  auto refused = Redeem("HELLO");
  ASSERT_TRUE(Answered(refused));
  EXPECT_FALSE(refused->success);
  // The token has to differ from the old one as well, or the expired session could satisfy the
  // wait.
  ASSERT_TRUE(PumpUntil([&] { return Api()->IsLoggedIn() && Api()->Session().Token() != second; }));
  // The new token lives a second too: on a loaded machine it may run out before the next
  // call, which is then refused and followed by another login, never granted on an old one.
  bool granted = false;
  std::string why;
  for (int attempt = 0; attempt < 5 && !granted; ++attempt) {
    const std::string before = Api()->Session().Token();
    auto answer = Redeem("HELLO");
    ASSERT_TRUE(Answered(answer));
    granted = answer->success;
    why = answer->error;
    if (!granted) {
      ASSERT_TRUE(PumpUntil([&] { return Api()->IsLoggedIn() && Api()->Session().Token() != before; })) << why;
    }
  }
  EXPECT_TRUE(granted) << why;
}

// The code has a single use. The early call is answered without spending it, the next one takes
// it, and the third is refused with a reason.
TEST_F(OnlineServices, AGiftCodeIsGrantedOnceAndEveryCallerHearsBack) {
  AddGift("WELCOME", R"({"id":"gift","gem":50,"items":[3000000],"amounts":[2]})");
  StartGame();
  auto early = Redeem("WELCOME");
  EXPECT_TRUE(early->done) << "before the login the error callback is called at once";
  EXPECT_FALSE(early->success);
  ASSERT_TRUE(LoggedIn());
  auto first = Redeem("WELCOME");
  ASSERT_TRUE(Answered(first));
  ASSERT_TRUE(first->success) << first->error;
  EXPECT_EQ(first->pack.gem, 50);
  EXPECT_EQ(first->pack.items, std::vector<int>{3000000});
  auto again = Redeem("WELCOME");
  ASSERT_TRUE(Answered(again));
  EXPECT_FALSE(again->success);
  EXPECT_FALSE(again->error.empty()) << "the server's reason";
}

TEST_F(OnlineServices, AGiftAnswerThatIsNoUsableGiftIsAnError) {
  FaultProxy proxy(server.port());
  PointAt(proxy.Url());
  StartGame();
  ASSERT_TRUE(LoggedIn());
  // The fixed bodies lack a gift, hold an empty one, carry a non-zero code, or hold a bad value: a
  // negative amount, a coin count above the 32-bit limit of 2147483647, an item id of 7, or an
  // item without its amount. The other faults ignore the body string.
  const std::pair<FaultProxy::Fault, std::string> answers[] = {
      {FaultProxy::Fault::Fixed, R"({"code":0})"},
      {FaultProxy::Fault::Fixed, R"({"code":0,"result":{"gift":{}}})"},
      {FaultProxy::Fault::Fixed, R"({"code":2,"result":{"gift":{"gem":5}}})"},
      {FaultProxy::Fault::Fixed, R"({"code":0,"result":{"gift":{"gem":-5}}})"},
      {FaultProxy::Fault::Fixed, R"({"code":0,"result":{"gift":{"coin":99999999999}}})"},
      {FaultProxy::Fault::Fixed, R"({"code":0,"result":{"gift":{"items":[7],"amounts":[1]}}})"},
      {FaultProxy::Fault::Fixed, R"({"code":0,"result":{"gift":{"items":[1000000],"amounts":[]}}})"},
      {FaultProxy::Fault::Garbage, ""},
      {FaultProxy::Fault::EmptyBody, ""},
      {FaultProxy::Fault::Status500, ""},
      {FaultProxy::Fault::CutShort, ""},
  };
  for (const auto& [fault, body] : answers) {
    proxy.Set(fault, "/api/giftcode", body);
    auto a = Redeem("ANY");
    ASSERT_TRUE(Answered(a)) << body;
    EXPECT_FALSE(a->success) << body;
  }
  // The counter-check: a well-formed gift on the same path succeeds, so the errors above came from
  // the answers and not from the code or the route.
  proxy.Set(FaultProxy::Fault::Fixed, "/api/giftcode",
            R"({"code":0,"result":{"gift":{"coin":10,"items":[1000000],"amounts":[1]}}})");
  auto good = Redeem("ANY");
  ASSERT_TRUE(Answered(good));
  EXPECT_TRUE(good->success);
}

TEST_F(OnlineServices, RemoteValuesReachTheTablesAtBootAndBrokenOnesGiveWayToTheBundled) {
  auto level = Json::parse(std::ifstream(std::string(HOTEL_SOURCE_ASSETS) + "/LevelsData/level_1_1.json"));
  level["limitTime"] = 123;
  ASSERT_EQ(server.Command({"config", "set", "level_1_1", level.dump()}), 0);
  ASSERT_EQ(server.Command({"config", "set", "boost_data", "not json"}), 0);
  StartGame(/*bootScene=*/true);
  ASSERT_TRUE(PumpUntil([] { return RemoteConfig::Current().FetchFinishedThisRun(); }));
  ASSERT_NE(LevelDataController::TryInstance(), nullptr);
  const LevelData* l = LevelDataController::TryInstance()->GetLevelData(1, 1);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->limitTime, 123);
  EXPECT_FALSE(BoostDataController::TryInstance()->Boosts().empty()) << "the bundled boost table";

  // The next run starts from the values kept, before its own fetch ends.
  server.Stop();
  // StartGame builds a new engine on the same game folder, where the kept values survive. With the
  // server stopped, 123 cannot come from a new fetch.
  StartGame(true);
  EXPECT_EQ(LevelDataController::TryInstance()->GetLevelData(1, 1)->limitTime, 123);
}

TEST_F(OnlineServices, WithNoServerTheGamePlaysOfflineQuietlyAndKeepsBoundedReports) {
  server.Stop();
  PointAt("http://127.0.0.1:1");
  StartGame(true);
  // Ended covers a failed fetch as well, while Finished stays false here; waiting on Finished
  // would run to the time limit.
  ASSERT_TRUE(PumpUntil([] { return RemoteConfig::Current().FetchEndedThisRun(); }));
  EXPECT_FALSE(RemoteConfig::Current().FetchFinishedThisRun());
  ASSERT_TRUE(PumpUntil([] { return Api()->FirstLoginEnded(); }));
  EXPECT_FALSE(Api()->IsLoggedIn());
  for (std::size_t i = 0; i < ReportQueue::kMaxReports + 20; ++i) Api()->LogTrackLevel("start", 0);
  Frames(120);
  EXPECT_EQ(Api()->Queue().Size(), ReportQueue::kMaxReports);
  EXPECT_EQ(LogText(LogLevel::Error), "");
  EXPECT_NE(LevelDataController::TryInstance()->GetLevelData(1, 1), nullptr);
}

TEST_F(OnlineServices, ReportsKeptWhileTheServerIsDownArriveOnceWhenItIsBack) {
  StartGame();
  ASSERT_TRUE(LoggedIn());
  // Emptied before the server stops, so the 5 counted later are just the losses logged below.
  ASSERT_TRUE(QueueEmpty()) << "the login's own report";
  server.Stop();
  for (int i = 0; i < 5; ++i) Api()->LogTrackLevel("lose", 0);
  // The log line shows that a send was tried and failed; without this wait the queue could hold 5
  // merely because nothing had been sent yet.
  ASSERT_TRUE(PumpUntil([&] { return Logged("unreachable"); }));
  Frames(60);
  EXPECT_EQ(Api()->Queue().Size(), 5u);
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(QueueEmpty());
  EXPECT_EQ(Stats("0_0"), (std::vector<long>{0, 0, 5, 0}));
}

// A fault on the report's path, then none: the report arrives, and once.
class ReportFaults : public OnlineServices, public ::testing::WithParamInterface<FaultProxy::Fault> {};

// With Status500 the server does not see the faulted request. With CutShort and Slow it is handed
// the report before the client misses the answer, so the resend is a duplicate that must not raise
// the count to 2.
TEST_P(ReportFaults, AReportArrivesExactlyOnceAfterTheFaultClears) {
  FaultProxy proxy(server.port());
  PointAt(proxy.Url());
  StartGame();
  ASSERT_TRUE(LoggedIn());
  proxy.Set(GetParam(), "/api/user/event");
  Api()->LogTrackLevel("start", 0);
  // Seen counts arrivals at the proxy. The Slow fault clears itself after one request, while the
  // other two last until Clear.
  ASSERT_TRUE(PumpUntil([&] { return proxy.Seen("/api/user/event") >= 2; })) << "sent again";
  proxy.Clear();
  ASSERT_TRUE(QueueEmpty());
  EXPECT_EQ(Stats("0_0")[0], 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, ReportFaults,
                         ::testing::Values(FaultProxy::Fault::Status500, FaultProxy::Fault::CutShort,
                                           FaultProxy::Fault::Slow),
                         [](const auto& info) {
                           // The default name suits Slow alone: another fault added to the list
                           // needs its own case, because googletest rejects duplicate parameter
                           // names.
                           switch (info.param) {
                             case FaultProxy::Fault::Status500:
                               return "ServerError";
                             case FaultProxy::Fault::CutShort:
                               return "CutMidAnswer";
                             default:
                               return "SlowerThanTheTimeOut";
                           }
                         });

TEST_F(OnlineServices, ARefusalNoResendCanChangeIsDroppedWithALogLine) {
  FaultProxy proxy(server.port());
  PointAt(proxy.Url());
  StartGame();
  ASSERT_TRUE(LoggedIn());
  proxy.Set(FaultProxy::Fault::Status400, "/api/user/event");
  Api()->LogTrackLevel("start", 0);
  ASSERT_TRUE(QueueEmpty());
  EXPECT_EQ(proxy.Seen("/api/user/event"), 1);
  EXPECT_TRUE(Logged("dropped"));
  // A server error is tried a bounded number of times, then dropped too.
  proxy.Set(FaultProxy::Fault::Status500, "/api/user/event");
  Api()->LogTrackLevel("start", 0);
  ASSERT_TRUE(QueueEmpty());
  // The count runs on from the 400 above, hence the 1 added to the attempts.
  EXPECT_EQ(proxy.Seen("/api/user/event"), 1 + ReportQueue::kMaxAttempts);
}

TEST_F(OnlineServices, GarbageOrEmptyLoginAnswersLeaveTheGameLoggedOutAndRunning) {
  FaultProxy proxy(server.port());
  PointAt(proxy.Url());
  // The fault is set before StartGame because login begins with the run; each pass gets a new
  // engine.
  for (auto fault : {FaultProxy::Fault::Garbage, FaultProxy::Fault::EmptyBody, FaultProxy::Fault::CutShort}) {
    proxy.Set(fault, "/api/auth/login");
    StartGame();
    ASSERT_TRUE(PumpUntil([] { return Api()->FirstLoginEnded(); }));
    EXPECT_FALSE(Api()->IsLoggedIn());
  }
  // Replaces the login fault, so logins pass again and only the config fetch is broken. The boot
  // scene is needed for the level tables.
  proxy.Set(FaultProxy::Fault::Garbage, "/api/config");
  StartGame(true);
  ASSERT_TRUE(PumpUntil([] { return RemoteConfig::Current().FetchEndedThisRun(); }));
  EXPECT_FALSE(RemoteConfig::Current().FetchFinishedThisRun());
  EXPECT_NE(LevelDataController::TryInstance()->GetLevelData(1, 1), nullptr) << "the bundled tables";
}

TEST_F(OnlineServices, ATestDeviceIsServedByTheTestServerAndLogsNoCurrencyEvents) {
  // No fault is set on either proxy; they serve as counters telling which address the game used,
  // though both lead to the same server.
  FaultProxy testServer(server.port()), backend(server.port());
  BuildSettings s;
  s.saveKey = "Rq7Lm2Vx9";
  s.apiBaseUrl = server.Url();
  s.apiTestBaseUrl = testServer.Url();
  s.backendBaseUrl = backend.Url();
  Settings::Override(s);
  StartGame();
  // The first run yields the device id, which goes into the server's test list before the second
  // run fetches it.
  const std::string device = DeviceIdentity::Id();
  ASSERT_EQ(server.Command({"config", "set", "test_ids", Json{{"ids", {"someone-else", device}}}.dump()}), 0);
  StartGame();  // the same device, next run
  ASSERT_TRUE(PumpUntil([] { return RemoteConfigController::isTester.load(); }));
  Api()->LogTrackLevel("start", 0);
  ASSERT_TRUE(PumpUntil([&] { return testServer.Seen("/api/user/event") == 1; })) << "reports go to the test server";
  ASSERT_TRUE(QueueEmpty());
  // Read once earlier events have drained, so the difference counts just the three events below:
  // the coin and gem ones are withheld and booster_use goes out, giving 1.
  const int before = backend.Seen("/api/analytics/event");
  AnalyticsController::TryInstance()->LogCoinEarn("level", 10);
  Analytics::LogEvent("spend_gem", {{"source", "retry"}});
  Analytics::LogEvent("booster_use", {{"name", "1000000"}});
  ASSERT_TRUE(QueueEmpty());
  EXPECT_EQ(backend.Seen("/api/analytics/event") - before, 1) << "only the boost event";
  EXPECT_FALSE(Logged("dropped"));
  // Static, so it outlives the engine and would mark the device as a tester in later tests of the
  // same process.
  RemoteConfigController::isTester = false;
}

// Another device of the same account, speaking plain HTTP.
class OtherDevice {
 public:
  // Logs in for a token, then signs in with the game's subject and secret so that both devices
  // share one cloud copy. The token must be stored before Headers() builds the second request.
  OtherDevice(int port, const std::string& subject, const std::string& secret) : c_("127.0.0.1", port) {
    auto r = c_.Post("/api/auth/login", R"({"deviceId":"other-device"})", "application/json");
    token_ = Json::parse(r->body)["accessToken"];
    c_.Post("/api/account/signin", Headers(),
            Json{{"provider", "apple"}, {"subject", subject}, {"secret", secret}, {"nonce", ""}}.dump(),
            "application/json");
  }
  Json Read() { return Json::parse(c_.Get("/api/cloud/save", Headers())->body); }
  // version is the copy this write is based on: a write on 2 that is accepted makes the stored
  // version 3. Returns the HTTP status.
  int Write(std::int64_t version, const Json& data) {
    return c_.Post("/api/cloud/save", Headers(), Json{{"version", version}, {"data", data}}.dump(), "application/json")
        ->status;
  }

 private:
  httplib::Headers Headers() { return {{"Authorization", "Bearer " + token_}}; }
  httplib::Client c_;
  std::string token_;
};

// Versions trace the story: the first upload makes 1, the coin change 2, the other device's write
// 3, and the bad copy is then written on top of 3.
TEST_F(OnlineServices, TheCloudCopyFollowsTheSavesAndAStaleWriteNeverOverwritesAFurtherOne) {
  StartGame(true);
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(PumpUntil([] { return DataController::TryInstance()->gameData.has_value(); }));
  const std::string secret = "alice-secret-0123456789";
  bool signedIn = false;
  Cloud()->SignIn(
      "apple", "alice", secret, "raw-nonce", [&](const std::string&) { signedIn = true; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return signedIn; }));
  EXPECT_TRUE(AccountService::Current().IsLoggedIn());

  // A new account takes the local save.
  bool empty = false, saved = false;
  Cloud()->SaveDataToDatabase([&](const std::string&, bool wasEmpty) { saved = true, empty = wasEmpty; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return saved && Cloud()->KnownVersion() == 1; }));
  EXPECT_TRUE(empty);

  // A save is copied 5 s of game time later.
  auto* data = DataController::TryInstance();
  // Five seconds are 300 frames of 1/60 s, which PumpUntil runs with a 2 ms pause after each, so
  // the wait is short in real time.
  data->SetCoin(777);
  ASSERT_TRUE(PumpUntil([&] { return Cloud()->KnownVersion() == 2; }));
  OtherDevice other(server.port(), "alice", secret);
  EXPECT_EQ(other.Read()["data"]["coin"], 777);

  // The other device gets further; this one's next copy is stale and must not win.
  Json further = other.Read()["data"];
  // Up to four levels are raised to 1 while coins drop to 5, so progress and not wealth decides
  // which copy is further. It also explains the total of 4 expected after reconciling.
  for (int i = 0; i < 4 && i < static_cast<int>(further["levels"].size()); ++i) further["levels"][i]["level"] = 1;
  further["coin"] = 5;
  ASSERT_EQ(other.Write(2, further), 200);
  // This change is still based on version 2 while the server holds 3, which makes its copy stale.
  data->SetCoin(778);
  ASSERT_TRUE(PumpUntil([&] { return Logged("another device is further"); }));
  EXPECT_EQ(other.Read()["data"]["coin"], 5);
  EXPECT_EQ(other.Read()["version"], 3);

  // Reconciling takes the further copy and keeps the replaced save aside.
  saved = false;
  Cloud()->SaveDataToDatabase([&](const std::string&, bool wasEmpty) { saved = true, empty = wasEmpty; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return saved; }));
  EXPECT_FALSE(empty);
  EXPECT_EQ(data->Coin(), 5);
  EXPECT_EQ(data->gameData->GetTotalLevel(), 4);
  // Backups are matched by prefix; more than one would mean that a save was put aside more than
  // once during the test.
  int kept = 0;
  for (auto& f : std::filesystem::directory_iterator(dir.path() / "game"))
    if (f.path().filename().string().rfind("data.dat.before-cloud-", 0) == 0) ++kept;
  EXPECT_EQ(kept, 1) << "the replaced local save";

  // A copy that is not a save is refused and changes nothing.
  ASSERT_EQ(other.Write(3, Json{{"coin", -3}, {"levels", Json::array()}}), 200);
  bool failed = false;
  Cloud()->SaveDataToDatabase(nullptr, [&](const std::string&) { failed = true; });
  ASSERT_TRUE(PumpUntil([&] { return failed; }));
  EXPECT_EQ(data->Coin(), 5);
}

}  // namespace
}  // namespace hotel::test
