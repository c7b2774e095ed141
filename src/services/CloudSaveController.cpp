/*
 * Ties the local save to a signed-in server account and keeps a versioned copy of it there.
 * Requests go out through the game server client, and the answers that change state arrive in
 * callbacks that hold a Ref to the controller and stop when it is gone. The account id and the
 * last version seen from the server live in key-value storage, shared by sign-in, reconciliation
 * and upload. Sign-in only stores the id; SaveDataToDatabase then compares the two saves and
 * records the version that later uploads build on.
 */
#include "services/CloudSaveController.h"

#include "data/DataController.h"
#include "platform/Crypto.h"
#include "platform/Engine.h"
#include "platform/KeyValueStorage.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/Settings.h"
#include "services/APIController.h"

namespace hotel {
namespace {
// Looks the controller up on each call instead of holding a pointer, so a service that outlives
// the controller reads as signed out and drops the save.
class CloudAccount final : public AccountService {
 public:
  bool IsLoggedIn() const override {
    auto* c = CloudSaveController::TryInstance();
    return c && c->IsSignedIn();
  }
  void PostData(std::string_view saveJson) override {
    if (auto* c = CloudSaveController::TryInstance()) c->PostData(std::string(saveJson));
  }
};

KeyValueStorage& Storage() { return Engine::Current().Storage(); }

std::string BackendUrl() {
  // A URL made only of slashes ends up empty, which Send takes as having no server.
  std::string url = Settings::Current().backendBaseUrl;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

// An account request through the game server client (its token, its worker).
void Send(const std::string& method, const std::string& path, const std::string& body,
          APIController::ResponseCallback done) {
  auto* api = APIController::TryInstance();
  if (!api || BackendUrl().empty()) {
    // The callback runs here before Send returns, so callers have one failure path, but must not
    // count on code after their Send call having run first.
    HttpResponse none;
    none.error = "no server";
    done(none);
    return;
  }
  api->SendWithToken(method, path, body, std::move(done));
}

// A copy of the local save beside it, under the first free "<name>.before-cloud-N",
// so the progress the cloud copy replaces can still be recovered.
void KeepLocalSave(const std::filesystem::path& save) {
  std::error_code ec;
  if (save.empty() || !std::filesystem::exists(save, ec)) return;
  // Names already taken are skipped, so earlier copies are not overwritten: with 1 and 2 present
  // the new copy becomes ".before-cloud-3".
  for (int n = 1; n < 1000; ++n) {
    auto kept = save;
    kept += ".before-cloud-" + std::to_string(n);
    if (std::filesystem::exists(kept, ec)) continue;
    if (std::filesystem::copy_file(save, kept, ec))
      Log::Info("the local save was kept as '" + kept.string() + "' before the cloud copy replaced it");
    else
      Log::Error("the local save could not be kept aside: " + ec.message());
    return;
  }
}

std::string Failure(const HttpResponse& r) {
  if (r.status == 0) return r.error;
  // Parsing with exceptions off turns a body that is not JSON into a value that is no object. A
  // 409 with {"message":"stale"} reads "stale (409)"; one with an HTML body reads "HTTP 409".
  auto j = Json::parse(r.body, nullptr, false);
  if (j.is_object() && j.contains("message") && j["message"].is_string())
    return j["message"].get<std::string>() + " (" + std::to_string(r.status) + ")";
  return "HTTP " + std::to_string(r.status);
}
}  // namespace

void CloudSaveController::OnRegistration() {
  service_ = std::make_shared<CloudAccount>();
  AccountService::SetCurrent(service_);
}

void CloudSaveController::Uninstall() {
  // Compared by address, so a service that someone else installed meanwhile stays in place. The
  // reset makes a second call, from the destructor after OnDestroy, do nothing.
  if (service_ && &AccountService::Current() == service_.get()) AccountService::SetCurrent(nullptr);
  service_.reset();
}
void CloudSaveController::OnDestroy() { Uninstall(); }
CloudSaveController::~CloudSaveController() { Uninstall(); }

std::string CloudSaveController::UserId() const {
  const std::string id = Engine::HasCurrent() ? Storage().GetString(kUserIdKey) : std::string();
  return id.empty() ? kNotLoggedIn : id;
}

bool CloudSaveController::IsSignedIn() const {
  return Engine::HasCurrent() && !Storage().GetString(kUserIdKey).empty();
}

std::int64_t CloudSaveController::KnownVersion() const {
  try {
    // stoll throws on text that is no number or does not fit; both then read as 0, the same value
    // that sign-in sets for a new account.
    return std::stoll(Storage().GetString(kVersionKey, "0"));
  } catch (...) {
    return 0;
  }
}

void CloudSaveController::SetKnownVersion(std::int64_t version) {
  Storage().SetString(kVersionKey, std::to_string(version));
}

// Both `out` and `why` may be null. `out` is written only after the last check has passed, so a
// refused save leaves the caller's data untouched.
bool CloudSaveController::ValidateSave(const std::string& json, GameData* out, std::string* why) {
  auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  auto doc = Json::parse(json, nullptr, false);
  if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) return fail("not a save");
  GameData d;
  std::string error;
  if (!FromJson(json, d, &error)) return fail(error);
  if (d.coin < 0 || d.gem < 0 || d.heart < 0 || d.lostCount < 0 || d.unlimitedHeartDuration < 0)
    return fail("negative counters");
  for (const auto& l : d.levels)
    if (l.chapterId <= 0 || l.id <= 0 || l.level < 0) return fail("a level state out of range");
  // Item levels 0 to 5 are accepted, both ends included.
  for (const auto& i : d.items)
    if (i.level < 0 || i.level > 5) return fail("an item level out of range");
  if (out) *out = std::move(d);
  return true;
}

void CloudSaveController::SignIn(const std::string& provider, const std::string& subject, const std::string& secret,
                                 const std::string& rawNonce, TextCallback successCallback, TextCallback failCallback) {
  Json body{{"provider", provider}, {"subject", subject}, {"secret", secret}, {"nonce", Crypto::Sha256Hex(rawNonce)}};
  Ref<CloudSaveController> self(this);
  Send("POST", SIGN_IN_URL, body.dump(), [self, successCallback, failCallback](const HttpResponse& r) {
    if (!self) return;
    // A successful answer without a userId still counts as a failure, because an empty id in
    // storage means signed out.
    auto j = Json::parse(r.body, nullptr, false);
    if (!r.Succeeded() || !j.is_object() || !j.contains("userId") || !j["userId"].is_string() ||
        j["userId"].get<std::string>().empty()) {
      const std::string why = r.Succeeded() ? "unreadable answer" : Failure(r);
      Log::Warning("sign-in failed: " + why);
      if (failCallback) failCallback("Sign-in failed: " + why);
      return;
    }
    const std::string userId = j["userId"].get<std::string>();
    // Another account's version means nothing for this one.
    if (Storage().GetString(kUserIdKey) != userId) self->SetKnownVersion(0);
    // Storing the id is what makes IsSignedIn true; the version was reset before it, so the new id
    // is not paired with the old account's version.
    Storage().SetString(kUserIdKey, userId);
    Log::Info("signed in as " + userId);
    if (successCallback) successCallback("Logged in successfully");
  });
}

void CloudSaveController::SignOutAuth() {
  // The answer is only logged: the keys below are deleted whether or not the server can be
  // reached.
  Send("POST", SIGN_OUT_URL, "{}", [](const HttpResponse& r) {
    if (!r.Succeeded()) Log::Warning("sign-out not confirmed by the server: " + Failure(r));
  });
  Storage().DeleteKey(kUserIdKey);
  Storage().DeleteKey(kVersionKey);
}

void CloudSaveController::SaveDataToDatabase(SavedCallback successCallback, TextCallback failCallback) {
  if (!IsSignedIn()) {
    if (failCallback) failCallback("Can't connect to database.");
    return;
  }
  Ref<CloudSaveController> self(this);
  Send("GET", SAVE_URL, "", [self, successCallback, failCallback](const HttpResponse& r) {
    if (!self) return;
    auto j = Json::parse(r.body, nullptr, false);
    if (!r.Succeeded() || !j.is_object() || !j.contains("version") || !j["version"].is_number_integer()) {
      if (failCallback)
        failCallback("Can't connect to database: " + (r.Succeeded() ? "unreadable answer" : Failure(r)));
      return;
    }
    // Looked up when the answer arrives, not when the request is sent, since the save may have
    // been loaded or dropped in between.
    auto* data = DataController::TryInstance();
    if (!data || !data->gameData) {
      if (failCallback) failCallback("Can't connect to database: the save is not loaded yet");
      return;
    }
    const auto version = j["version"].get<std::int64_t>();
    const Json& copy = j.contains("data") ? j["data"] : Json(nullptr);
    // The account has no copy yet, so the local save goes up from version 0. Retry is off, so a
    // conflict here is just logged, and success is reported without waiting for the upload's
    // answer.
    if (version == 0 || copy.is_null()) {
      self->Upload(ToJson(*data->gameData), 0, false);
      if (successCallback) successCallback("Data has saved", true);
      return;
    }
    GameData cloud;
    std::string why;
    if (!ValidateSave(copy.dump(), &cloud, &why)) {
      Log::Error("the cloud copy is not a usable save (" + why + "); the local save stays");
      if (failCallback) failCallback("Can't connect to database: the cloud copy is damaged");
      return;
    }
    // Recorded even when the local save stays: the next upload must name this version as its base
    // or the server refuses it as stale.
    self->SetKnownVersion(version);
    // Only a strictly further cloud copy wins. With 12 levels on both sides the local save stays;
    // with 13 in the cloud it is replaced. The old file is set aside first because SaveData writes
    // the new state.
    if (data->gameData->GetTotalLevel() < cloud.GetTotalLevel()) {
      KeepLocalSave(data->dataPath);
      data->gameData = std::move(cloud);
      data->UpdateGamedata();
      data->SaveData();
      // The copy just taken is the cloud's; no upload of it is due.
      data->isDataDirty = false;
    }
    if (successCallback) successCallback("Data has saved", false);
  });
}

void CloudSaveController::PostData(const std::string& saveJson) {
  if (!IsSignedIn()) {
    Log::Info("cloud copy skipped: no signed-in account");
    return;
  }
  Upload(saveJson, KnownVersion(), true);
}

// `retryOnConflict` allows one re-read after a 409. The second attempt passes false, so devices
// that keep writing in turn cannot make this loop.
void CloudSaveController::Upload(const std::string& saveJson, std::int64_t baseVersion, bool retryOnConflict) {
  auto data = Json::parse(saveJson, nullptr, false);
  if (!data.is_object()) {
    Log::Error("cloud copy not written: the save is not a JSON object");
    return;
  }
  Json body{{"version", baseVersion}, {"data", data}};
  Ref<CloudSaveController> self(this);
  Send("POST", SAVE_URL, body.dump(), [self, saveJson, retryOnConflict](const HttpResponse& r) {
    if (!self) return;
    auto j = Json::parse(r.body, nullptr, false);
    const bool hasVersion = j.is_object() && j.contains("version") && j["version"].is_number_integer();
    if (r.Succeeded() && hasVersion) {
      self->SetKnownVersion(j["version"].get<std::int64_t>());
      return;
    }
    if (r.status == 409 && retryOnConflict) {
      // Another device wrote since: read it, and write over it only if this one is ahead.
      Send("GET", SAVE_URL, "", [self, saveJson](const HttpResponse& g) {
        if (!self) return;
        auto c = Json::parse(g.body, nullptr, false);
        GameData local, cloud;
        if (!g.Succeeded() || !c.is_object() || !c.contains("version") || !c["version"].is_number_integer() ||
            !ValidateSave(saveJson, &local, nullptr)) {
          Log::Warning("cloud copy not written: it is newer and could not be read");
          return;
        }
        const auto version = c["version"].get<std::int64_t>();
        const bool cloudUsable = c.contains("data") && ValidateSave(c["data"].dump(), &cloud, nullptr);
        // A cloud copy that fails validation does not block the write, and neither does a tie in
        // levels.
        if (cloudUsable && cloud.GetTotalLevel() > local.GetTotalLevel()) {
          Log::Warning(
              "cloud copy not written: the copy of another device is further; it is taken at the next sign-in");
          return;
        }
        // Built on the version just read: if this device knew 5 and the server is at 7, the second
        // attempt names 7. Another write in between brings a new 409, which is then only logged.
        self->Upload(saveJson, version, false);
      });
      return;
    }
    Log::Warning("cloud copy not written: " + Failure(r));
  });
}

}  // namespace hotel
