// The server's API spoken over HTTP as any client would, against the real process.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "server/ServerProcess.h"
#include "support/TempDir.h"

namespace hotel::test {
namespace {
using Json = nlohmann::json;

// The tests here share no state. The fixture gives each one a new server process on a free port
// and a new temporary folder, so accounts, gift codes and save versions begin empty and a test can
// reuse names such as "a" or "alice".
class ServerApi : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test talks to a server that
  // did not start. The server's standard error goes into the message, since the reason is found
  // there.
  void SetUp() override { ASSERT_TRUE(server.Start(0)) << server.LogText(); }

  // An empty token sends no Authorization header at all, not an empty one; that is how tests play
  // a caller who never logged in. The result is null when no response arrives, so it must be
  // checked before its status is read wherever that can happen.
  httplib::Result Post(const std::string& path, const std::string& body, const std::string& token = "") {
    httplib::Client c("127.0.0.1", server.port());
    httplib::Headers h;
    if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
    return c.Post(path.c_str(), h, body, "application/json");
  }
  httplib::Result Get(const std::string& path, const std::string& token) {
    httplib::Client c("127.0.0.1", server.port());
    return c.Get(path.c_str(), {{"Authorization", "Bearer " + token}});
  }
  // Any failure comes back as an empty string. Passed on to Post, that means no header, so a
  // failed login shows up later as a 401.
  std::string Login(const std::string& device) {
    auto r = Post("/api/auth/login", Json{{"deviceId", device}, {"appId", "a"}, {"os", "2"}}.dump());
    if (!r || r->status != 200) return "";
    return Json::parse(r->body).value("accessToken", "");
  }
  // The ASSERT leaves only this helper, not the calling test, which goes on with its next line.
  void SignIn(const std::string& token, const std::string& subject, const std::string& secret, int expected = 200) {
    auto r = Post("/api/account/signin",
                  Json{{"provider", "apple"}, {"subject", subject}, {"secret", secret}, {"nonce", "ab"}}.dump(), token);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, expected) << r->body;
  }
  // `version` is the version the writer believes is current, 0 when it knows of no copy. An
  // accepted write raises it by one: the first goes in with 0 and makes version 1. Returns 0 when
  // no response came.
  int WriteSave(const std::string& token, int version, int coin) {
    auto r = Post("/api/cloud/save",
                  Json{{"version", version}, {"data", {{"coin", coin}, {"levels", Json::array()}}}}.dump(), token);
    return r ? r->status : 0;
  }
  // A null Json stands for both a missing response and a status other than 200. Tests that care
  // about the status call Get directly.
  Json ReadSave(const std::string& token) {
    auto r = Get("/api/cloud/save", token);
    return r && r->status == 200 ? Json::parse(r->body) : Json();
  }

  // Must stay above `server`: members are destroyed in reverse order, so the process is stopped
  // before the folder holding its data and log goes away.
  TempDir dir;
  ServerProcess server{dir.path() / "server"};
};

TEST_F(ServerApi, LoginGivesADistinctSignedTokenPerDevice) {
  const auto a = Login("device-a"), b = Login("device-b");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(Post("/api/user/event", R"({"name":"1_1","value":"start"})", a)->status, 200);
  // A token with a changed signature or body is refused.
  std::string forged = a;
  // Changes the last character but one. A 32-byte signature takes 43 base64url characters, and the
  // last carries only 4 bits of it, so a change there might decode to the same bytes. Picking 'B'
  // when the character is already 'A' makes sure that it really changes.
  forged[forged.size() - 2] = forged[forged.size() - 2] == 'A' ? 'B' : 'A';
  EXPECT_EQ(Post("/api/user/event", R"({"name":"1_1","value":"start"})", forged)->status, 401);
  EXPECT_EQ(Post("/api/user/event", R"({"name":"1_1","value":"start"})")->status, 401);
}

TEST_F(ServerApi, UnreadableRequestsAreRefusedWithA4xx) {
  const auto t = Login("device-a");
  struct Case {
    const char* path;
    std::string body;
    int status;
  };
  // The token is valid in every row, so each status comes from the request itself. The save row
  // expects 403 although its version is a string too: the account check wins over the body check.
  // The 2 MiB body (2 << 20 spaces) is turned down for its size with 413, not as bad JSON with
  // 400.
  const Case cases[] = {
      {"/api/auth/login", "not json", 400},
      {"/api/auth/login", R"({"appId":"a"})", 400},
      {"/api/auth/login", R"({"deviceId":5})", 400},
      {"/api/auth/login", R"({"deviceId":")" + std::string(500, 'x') + R"("})", 400},
      {"/api/user/event", "[1,2]", 400},
      {"/api/user/event", R"({"name":"1_1","num":"many"})", 400},
      {"/api/giftcode/check", R"({"code":""})", 400},
      {"/api/cloud/save", R"({"version":"x","data":{}})", 403},  // not signed in to an account
      {"/api/analytic/log/event?eventName=bad%20name", "{}", 400},
      {"/api/user/event", std::string(2 << 20, ' '), 413},
      {"/api/nothing/here", "{}", 404},
  };
  for (const auto& c : cases) {
    auto r = Post(c.path, c.body, t);
    ASSERT_TRUE(r) << c.path;
    // Only 60 characters of the body are printed, or a failure of the 413 row would dump 2 MiB.
    EXPECT_EQ(r->status, c.status) << c.path << " " << c.body.substr(0, 60);
  }
  // Still serving after all of them.
  EXPECT_FALSE(Login("device-c").empty());
}

TEST_F(ServerApi, AGiftCodeIsRedeemedOncePerPlayerWhileItHasUses) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // command reads it. `items` and `amounts` run in parallel: two of item 1000000.
  std::ofstream(dir.path() / "pack.json") << R"({"id":"gift","gem":50,"coin":0,"items":[1000000],"amounts":[2]})";
  // The command is a separate process writing to the storage of the running server, which honours
  // the new code without a restart. The two uses are shared by all players.
  ASSERT_EQ(server.Command({"giftcode", "add", "TWO", (dir.path() / "pack.json").string(), "--uses", "2"}), 0);
  ASSERT_EQ(server.Command({"giftcode", "add", "OLD", (dir.path() / "pack.json").string(), "--until", "2001-01-01"}),
            0);
  const auto a = Login("a"), b = Login("b"), c = Login("c");
  // The outcome is the "code" field of the body, 0 for granted and 1 for refused.
  auto redeem = [&](const std::string& t, const char* code) {
    return Json::parse(Post("/api/giftcode/check", Json{{"code", code}}.dump(), t)->body);
  };
  auto first = redeem(a, "TWO");
  EXPECT_EQ(first["code"], 0);
  EXPECT_EQ(first["result"]["gift"]["gem"], 50);
  EXPECT_EQ(redeem(a, "TWO")["code"], 1) << "the same player twice";
  // Also shows that a refused repeat costs no use: had a's second try counted, both uses would be
  // gone before b's turn.
  EXPECT_EQ(redeem(b, "TWO")["code"], 0);
  EXPECT_EQ(redeem(c, "TWO")["code"], 1) << "no use left";
  EXPECT_EQ(redeem(c, "OLD")["code"], 1) << "expired";
  EXPECT_EQ(redeem(c, "NOPE")["code"], 1);
  EXPECT_FALSE(redeem(c, "NOPE")["result"]["message"].get<std::string>().empty());
}

TEST_F(ServerApi, BadGiftPacksAreRefusedByTheOperatorCommand) {
  std::ofstream(dir.path() / "bad.json") << R"({"gem":-5})";
  // Two items but one amount, so the lists do not pair up.
  std::ofstream(dir.path() / "odd.json") << R"({"items":[1000000,2000000],"amounts":[1]})";
  EXPECT_NE(server.Command({"giftcode", "add", "X", (dir.path() / "bad.json").string()}), 0);
  EXPECT_NE(server.Command({"giftcode", "add", "X", (dir.path() / "odd.json").string()}), 0);
  EXPECT_NE(server.Command({"giftcode", "add", "X", (dir.path() / "missing.json").string()}), 0);
}

TEST_F(ServerApi, TheCloudCopyBelongsToTheSignedInAccountOnly) {
  const auto a = Login("a"), b = Login("b"), second = Login("a-second-device");
  // The first sign-in with an unknown subject creates the account and fixes its secret; later ones
  // must bring the same secret.
  SignIn(a, "alice", "alice-secret-0123456789");
  SignIn(b, "bob", "bob-secret-0123456789xx");
  ASSERT_EQ(WriteSave(a, 0, 111), 200);
  EXPECT_EQ(ReadSave(b)["data"], nullptr) << "bob sees his own, empty account";
  // Version 0 is accepted again because each account counts its own versions.
  ASSERT_EQ(WriteSave(b, 0, 222), 200);
  EXPECT_EQ(ReadSave(a)["data"]["coin"], 111);
  // Guessing alice's account without her secret gets nowhere.
  SignIn(second, "alice", "not-alice-secret-000000", 403);
  // The refused sign-in left this device without an account, hence 403 and not an empty copy.
  EXPECT_EQ(Get("/api/cloud/save", second)->status, 403);
  // With it, the second device shares her copy.
  SignIn(second, "alice", "alice-secret-0123456789");
  EXPECT_EQ(ReadSave(second)["data"]["coin"], 111);
  // Signed out, the device reaches no copy.
  EXPECT_EQ(Post("/api/account/signout", "{}", second)->status, 200);
  EXPECT_EQ(Get("/api/cloud/save", second)->status, 403);
}

TEST_F(ServerApi, AWriteFromAStaleVersionIsRefused) {
  const auto a = Login("a"), other = Login("a2");
  SignIn(a, "alice", "alice-secret-0123456789");
  SignIn(other, "alice", "alice-secret-0123456789");
  // Two devices on one account, traced: a writes on 0 and makes version 1; the other is refused on
  // 0, then writes on 1 and makes version 2; a, still on 1, is refused and told 2.
  ASSERT_EQ(WriteSave(a, 0, 1), 200);
  EXPECT_EQ(WriteSave(other, 0, 2), 409) << "a first copy exists already";
  ASSERT_EQ(WriteSave(other, 1, 3), 200);
  // Posted directly because WriteSave returns the status alone, and the body of the refusal is
  // needed too.
  auto r = Post("/api/cloud/save", Json{{"version", 1}, {"data", {{"coin", 4}, {"levels", Json::array()}}}}.dump(), a);
  EXPECT_EQ(r->status, 409);
  EXPECT_EQ(Json::parse(r->body)["version"], 2) << "the refusal names the current version";
  EXPECT_EQ(ReadSave(a)["data"]["coin"], 3);
  EXPECT_EQ(ReadSave(a)["version"], 2);
}

TEST_F(ServerApi, AReportResentWithItsKeyIsStoredOnce) {
  const auto t = Login("a");
  // The Post helper cannot add X-Request-Id, so this test builds its own client and headers.
  httplib::Client c("127.0.0.1", server.port());
  httplib::Headers h{{"Authorization", "Bearer " + t}, {"X-Request-Id", "k1"}};
  // The repeats answer 200 like the first, so a client that lost a response can simply send again.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(c.Post("/api/user/event", h, R"({"name":"2_3","value":"win"})", "application/json")->status, 200);
  EXPECT_EQ(Post("/api/user/event", R"({"name":"2_3","value":"start"})", t)->status, 200);
  std::string out;
  ASSERT_EQ(server.Command({"stats"}, &out), 0);
  // Three wins under one key count as 1, and the start sent without a key counts as 1. The match
  // includes the column spacing of the stats table.
  EXPECT_NE(out.find("2_3               1        1        0        0"), std::string::npos) << out;
}

TEST_F(ServerApi, RemoteValuesAreWhatTheOperatorSet) {
  std::ofstream(dir.path() / "boost.json") << R"({"boosts":[]})";
  // A path to a file stores the file's content, while a plain word such as `true` below is stored
  // as it is.
  ASSERT_EQ(server.Command({"config", "set", "boost_data", (dir.path() / "boost.json").string()}), 0);
  ASSERT_EQ(server.Command({"config", "set", "rate_us", "true"}), 0);
  httplib::Client c("127.0.0.1", server.port());
  auto values = Json::parse(c.Get("/api/config")->body)["values"];
  // Values are served as strings: the JSON file arrives as text, not as a nested object, and
  // `true` as "true".
  EXPECT_EQ(values["boost_data"], R"({"boosts":[]})");
  EXPECT_EQ(values["rate_us"], "true");
  ASSERT_EQ(server.Command({"config", "unset", "rate_us"}), 0);
  EXPECT_FALSE(Json::parse(c.Get("/api/config")->body)["values"].contains("rate_us"));
}

TEST_F(ServerApi, TheLogNamesNoTokenNorSecret) {
  const auto t = Login("a");
  SignIn(t, "alice", "alice-secret-0123456789");
  Post("/api/user/event", R"({"name":"1_1","value":"start"})", t);
  Post("/api/user/event", "garbage", t);
  // Stop waits for the process to exit, so the log is complete before it is searched.
  server.Stop();
  const auto log = server.LogText();
  // Without this, an empty log would pass all the checks below.
  EXPECT_NE(log.find("/api/user/event"), std::string::npos) << "requests are logged";
  EXPECT_EQ(log.find(t), std::string::npos);
  // The first 20 characters are searched as well, to catch a token logged in shortened form.
  EXPECT_EQ(log.find(t.substr(0, 20)), std::string::npos);
  EXPECT_EQ(log.find("alice-secret"), std::string::npos);
  EXPECT_EQ(log.find(ServerProcess::kSigningKey), std::string::npos);
}

}  // namespace
}  // namespace hotel::test
