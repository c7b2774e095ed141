// Signing in to the game's account with the server as identity provider, against the
// real server: the link reward, silent sign-in, sign-out, refused credentials and the
// cloud copy on a second data folder.
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "data/DataController.h"
#include "platform/Crypto.h"
#include "platform/KeyValueStorage.h"
#include "screens/rewards/RewardPanel.h"
#include "services/AccountSecretStore.h"
#include "services/AccountTransactionController.h"
#include "services/OnlineFixture.h"

namespace hotel::test {
namespace {
using Json = nlohmann::json;

std::string Base64Url(const std::string& bytes) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::uint32_t buf = 0;
  int bits = 0;
  for (unsigned char c : bytes) {
    buf = (buf << 8) | c;
    bits += 8;
    while (bits >= 6) out += abc[(buf >> (bits -= 6)) & 63];
  }
  if (bits > 0) out += abc[(buf << (6 - bits)) & 63];
  return out;
}

// A token as the server signs one, with the tests' signing key.
std::string SignToken(const Json& claims) {
  const std::string body = "v1." + Base64Url(claims.dump());
  const std::string key = ServerProcess::kSigningKey;
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(body.data()),
       body.size(), mac, &len);
  return body + "." + Base64Url(std::string(reinterpret_cast<char*>(mac), len));
}

std::int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class Accounts : public OnlineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start(0)) << server.LogText();
    PointAt(server.Url());
  }
  static AccountTransactionController* Acc() { return AccountTransactionController::TryInstance(); }
  static DataController* Data() { return DataController::TryInstance(); }

  // The boot scene on the data folder `folder` (another folder is another device).
  void StartOn(const std::string& folder) {
    engine.reset();
    engine = std::make_unique<Engine>(EngineOptions{1, {}, dir.path() / folder});
    SceneLoader::Install(*engine);
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("Boot"));
    Frames(1);
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(PumpUntil([] { return Data() && Data()->gameData.has_value(); }));
    ASSERT_NE(Acc(), nullptr);
  }
  // The interactive sign-in, until its status shows.
  void SignIn(const std::string& name, const std::string& password) {
    Acc()->LoginWithAppleIdAndFirebase(name, password);
    ASSERT_TRUE(PumpUntil([] { return !Acc()->Busy() && Acc()->autoClose; })) << LogText();
  }
  Json Secrets(const std::string& folder) {
    std::ifstream in(dir.path() / folder / AccountSecretStore::kFileName);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto j = Json::parse(text, nullptr, false);
    return j.is_object() ? j : Json::object();
  }
  int Count(const std::string& part) {
    const std::string log = LogText();
    int n = 0;
    for (auto at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
    return n;
  }
  // The reward panel pays on its claim: claim every open one, as the player would.
  void ClaimRewardPanels() {
    std::vector<RewardPanel*> panels;
    if (Scene* s = engine->Scenes().GetActiveScene()) s->FindComponents(panels);
    for (RewardPanel* p : panels) p->ClaimReward();
  }
  void Win(int levels) {
    auto& g = *Data()->gameData;
    for (int i = 0; i < levels && i < static_cast<int>(g.levels.size()); ++i) g.levels[i].level = 1;
    Data()->SaveData();
  }
};

TEST_F(Accounts, ANewAccountGetsTheLinkRewardOnceAndTheNextStartSignsInSilently) {
  StartOn("game");
  const int gems = Data()->Gem();
  SignIn("alice", "correct-horse-9");
  EXPECT_EQ(Acc()->Title(), "Logged in successful") << Acc()->Detail();
  EXPECT_TRUE(Acc()->IsLoggedIn());
  EXPECT_TRUE(Cloud()->IsSignedIn());
  EXPECT_TRUE(Acc()->isFirstTimeLoggedIn);
  Acc()->CloseOverlay();
  ClaimRewardPanels();
  EXPECT_EQ(Data()->Gem(), gems + 50);
  EXPECT_FALSE(Acc()->isFirstTimeLoggedIn) << "the flag goes with the reward";

  // The credential is kept only where the user alone reads it, and never logged.
  struct stat st {};
  ASSERT_EQ(stat((dir.path() / "game" / AccountSecretStore::kFileName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
  const Json secrets = Secrets("game");
  for (const char* key : {"apple_token", "apple_auth_code", "apple_raw_nonce"}) {
    ASSERT_TRUE(secrets.contains(key) && secrets[key].is_string()) << key;
    const std::string value = secrets[key];
    EXPECT_EQ(LogText().find(value), std::string::npos) << key << " in the game's log";
    EXPECT_EQ(server.LogText().find(value), std::string::npos) << key << " in the server's log";
  }
  EXPECT_EQ(LogText().find("correct-horse-9"), std::string::npos);
  EXPECT_EQ(server.LogText().find("correct-horse-9"), std::string::npos);

  // The same account again: welcomed back, no second reward, not even after a close.
  SignIn("alice", "correct-horse-9");
  EXPECT_EQ(Acc()->Title(), "Welcome back");
  Acc()->CloseOverlay();
  Acc()->CloseOverlay();
  ClaimRewardPanels();
  EXPECT_EQ(Data()->Gem(), gems + 50);

  // A wrong password is refused and changes nothing.
  SignIn("alice", "not-the-password");
  EXPECT_EQ(Acc()->Title(), "Failed to log in. Try again later");
  Acc()->CloseOverlay();

  // The next start signs in from the stored credential.
  const int before = Count("signed in as ");
  StartOn("game");
  ASSERT_TRUE(PumpUntil([&] { return Count("signed in as ") > before; })) << LogText();
  EXPECT_TRUE(Acc()->IsLoggedIn());
  EXPECT_TRUE(Cloud()->IsSignedIn());
}

TEST_F(Accounts, SignOutForgetsTheCredentialAndTheServerEndsIt) {
  StartOn("game");
  SignIn("bob", "bob-password-1");
  ASSERT_EQ(Acc()->Title(), "Logged in successful");
  Acc()->CloseOverlay();
  const Json kept = Secrets("game");
  const std::string userId = engine->Storage().GetString(AccountTransactionController::APPLE_USER_ID);
  ASSERT_FALSE(userId.empty());

  Acc()->LogOut();
  EXPECT_FALSE(Acc()->IsLoggedIn());
  EXPECT_FALSE(Cloud()->IsSignedIn());
  EXPECT_FALSE(engine->Storage().HasKey(AccountTransactionController::APPLE_USER_ID));
  const Json left = Secrets("game");
  for (const char* key : {"apple_token", "apple_auth_code", "apple_raw_nonce"}) EXPECT_FALSE(left.contains(key)) << key;

  // The credential a copy may still hold signs in nowhere.
  httplib::Client c("127.0.0.1", server.port());
  ASSERT_TRUE(PumpUntil([&] {
    auto r = c.Post("/api/identity/state", Json{{"userId", userId}, {"identityToken", kept["apple_token"]}}.dump(),
                    "application/json");
    return r && Json::parse(r->body, nullptr, false).value("state", "") == "revoked";
  }));
  // And the next start stays signed out.
  StartOn("game");
  Frames(120);
  EXPECT_FALSE(Acc()->IsLoggedIn());
  EXPECT_FALSE(Cloud()->IsSignedIn());
}

TEST_F(Accounts, AStoredCredentialThatWasRevokedOrLostSignsOutAtTheNextStart) {
  httplib::Client c("127.0.0.1", server.port());
  const std::function<void(const std::string&)> ends[] = {
      // Ended on the server (a sign-out elsewhere with a copy of it).
      [&](const std::string& folder) {
        c.Post("/api/identity/revoke", Json{{"identityToken", Secrets(folder)["apple_token"]}}.dump(),
               "application/json");
      },
      // Lost here (the keyring or the file went).
      [&](const std::string& folder) { std::filesystem::remove(dir.path() / folder / AccountSecretStore::kFileName); },
  };
  int n = 0;
  for (const auto& end : ends) {
    const std::string folder = "device" + std::to_string(++n);
    StartOn(folder);
    SignIn("frank" + std::to_string(n), "frank-password");
    ASSERT_EQ(Acc()->Title(), "Logged in successful");
    Acc()->CloseOverlay();
    end(folder);
    StartOn(folder);
    ASSERT_TRUE(PumpUntil([] { return !Acc()->IsLoggedIn(); })) << n;
    EXPECT_FALSE(Cloud()->IsSignedIn()) << n;
  }
}

TEST_F(Accounts, TheAccountServiceRefusesForgedExpiredMismatchedAndReplayedCredentials) {
  httplib::Client c("127.0.0.1", server.port());
  auto post = [&](const std::string& path, const Json& body, const std::string& bearer = "") {
    httplib::Headers h;
    if (!bearer.empty()) h.emplace("Authorization", "Bearer " + bearer);
    auto r = c.Post(path, h, body.dump(), "application/json");
    return std::pair<int, Json>(r ? r->status : 0, r ? Json::parse(r->body, nullptr, false) : Json());
  };
  auto device = [&](const std::string& id) {
    return post("/api/auth/login", {{"deviceId", id}}).second["accessToken"].get<std::string>();
  };
  const std::string deviceA = device("device-a"), deviceB = device("device-b");
  const std::string raw = "Raw-Nonce-0123456789abcdefghijkl";
  const std::string hashed = Crypto::Sha256Hex(raw);

  auto [status, carol] =
      post("/api/identity/authorize", {{"username", "carol"}, {"password", "carol-password"}, {"nonce", hashed}});
  ASSERT_EQ(status, 200) << carol.dump();
  const std::string userId = carol["userId"], token = carol["identityToken"], code = carol["authorizationCode"];
  EXPECT_EQ(
      post("/api/identity/authorize", {{"username", "carol"}, {"password", "carol-password"}, {"nonce", hashed}}).first,
      409)
      << "a nonce signs in once";
  EXPECT_EQ(post("/api/identity/authorize",
                 {{"username", "carol"}, {"password", "wrong-password"}, {"nonce", Crypto::Sha256Hex(raw + "2")}})
                .first,
            403);
  const std::string otherRaw = "Other-Nonce-0123456789abcdefghij";
  auto dave = post("/api/identity/authorize",
                   {{"username", "dave"}, {"password", "dave-password"}, {"nonce", Crypto::Sha256Hex(otherRaw)}})
                  .second;

  // The claims changed under the same signature.
  const auto dot = token.rfind('.');
  const std::string forged =
      "v1." +
      Base64Url(Json{{"sub", "u999"}, {"typ", "identity"}, {"exp", UnixNow() + 3600}, {"nonce", hashed}}.dump()) +
      token.substr(dot);
  const std::string expired =
      SignToken({{"sub", userId}, {"typ", "identity"}, {"exp", UnixNow() - 10}, {"nonce", hashed}});
  const std::string accessType =
      SignToken({{"sub", userId}, {"typ", "access"}, {"exp", UnixNow() + 3600}, {"nonce", hashed}});

  struct Case {
    const char* what;
    std::string token, code, raw, device;
    int status;
  };
  const std::vector<Case> cases = {
      {"a forged token", forged, code, raw, deviceA, 401},
      {"an expired token", expired, code, raw, deviceA, 401},
      {"a token of another kind", accessType, code, raw, deviceA, 401},
      {"the wrong raw nonce", token, code, otherRaw, deviceA, 403},
      {"another sign-in's code", token, dave["authorizationCode"], raw, deviceA, 403},
      {"no device login", token, code, raw, "", 401},
      {"the real credential", token, code, raw, deviceA, 200},
      {"the same device again (silent sign-in)", token, code, raw, deviceA, 200},
      {"the credential replayed by another device", token, code, raw, deviceB, 403},
  };
  for (const auto& k : cases) {
    auto [got, body] = post("/api/account/signin/identity",
                            {{"identityToken", k.token}, {"authorizationCode", k.code}, {"rawNonce", k.raw}}, k.device);
    EXPECT_EQ(got, k.status) << k.what << ": " << body.dump();
  }
  // The link reward is granted once per account, whichever device asks.
  EXPECT_EQ(post("/api/account/link_reward", Json::object(), deviceA).second["granted"], true);
  EXPECT_EQ(post("/api/account/link_reward", Json::object(), deviceA).second["granted"], false);
  EXPECT_EQ(post("/api/account/link_reward", Json::object(), deviceB).first, 403) << "not signed in";
  // No secret reaches the server's log.
  for (const auto& secret : {token, code, raw, std::string("carol-password")})
    EXPECT_EQ(server.LogText().find(secret), std::string::npos);
}

TEST_F(Accounts, ASecondDataFolderTakesTheFurtherCopyAndKeepsAFurtherLocalSave) {
  // The first computer: 3 won levels, a new account takes them.
  StartOn("game");
  Win(3);
  SignIn("erin", "erin-password");
  ASSERT_EQ(Acc()->Title(), "Logged in successful");
  Acc()->CloseOverlay();

  // A second computer with a new game gets the further copy; no reward there.
  StartOn("second");
  ASSERT_EQ(Data()->gameData->GetTotalLevel(), 0);
  const int gems = Data()->Gem();
  SignIn("erin", "erin-password");
  EXPECT_EQ(Acc()->Title(), "Welcome back") << Acc()->Detail();
  EXPECT_EQ(Data()->gameData->GetTotalLevel(), 3);
  EXPECT_FALSE(Acc()->isFirstTimeLoggedIn);
  const int taken = Data()->Gem();
  Acc()->CloseOverlay();
  EXPECT_EQ(Data()->Gem(), taken);
  EXPECT_NE(taken, gems + 50);

  // A third with more won levels than the copy keeps its own, and the copy stays.
  StartOn("third");
  Win(5);
  Data()->isDataDirty = false;
  SignIn("erin", "erin-password");
  EXPECT_EQ(Acc()->Title(), "Welcome back");
  EXPECT_EQ(Data()->gameData->GetTotalLevel(), 5);

  // The second computer gets further and uploads; the first takes it at its next
  // start, on the silent sign-in. The third's save was not uploaded by its sign-in.
  const int signIns = Count("signed in as ");
  StartOn("second");
  ASSERT_TRUE(PumpUntil([&] { return Count("signed in as ") > signIns && !Acc()->Busy(); })) << LogText();
  EXPECT_EQ(Data()->gameData->GetTotalLevel(), 3);
  const auto known = Cloud()->KnownVersion();
  Win(8);
  ASSERT_TRUE(PumpUntil([&] { return Cloud()->KnownVersion() > known; })) << LogText();
  StartOn("game");
  ASSERT_TRUE(PumpUntil([] { return Data()->gameData->GetTotalLevel() == 8; })) << LogText();
}

}  // namespace
}  // namespace hotel::test
