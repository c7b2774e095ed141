/*
 * Brings remote values into the running game: registration loads the kept file, then one request
 * goes to the worker, and its answer comes back on the main thread through Update, which pumps the
 * worker. A good answer replaces the values in place, is written to disk and makes the table
 * controllers reload, at once or after the level in play. Success, failure and a missing server
 * all end in FetchEnded, which moves the boot on to the splash. Some getters read whatever values
 * are held, kept ones included, while those going through Fetched ignore them until this run's own
 * fetch has succeeded.
 */
#include "services/RemoteConfigController.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/SceneController.h"
#include "data/BoostDataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/PassHelperController.h"
#include "data/TableSource.h"
#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/KeyValueStorage.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "services/DeviceIdentity.h"

namespace hotel {
namespace {
// Strips the end only, so a resource text "1.4.2b57" with a final line break compares equal to the
// stored one.
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

// The fetched values as texts; a value that is JSON but not a text is kept as its JSON.
std::optional<std::map<std::string, std::string>> ParseValues(const std::string& body, std::string* error) {
  // Parsing with exceptions off turns broken JSON into a discarded value, so bad input ends in the
  // error text and nullopt instead of a throw.
  auto j = Json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("values") || !j["values"].is_object()) {
    *error = body.empty() ? "empty answer" : "the answer holds no values";
    return std::nullopt;
  }
  std::map<std::string, std::string> out;
  // {"a": "x", "b": true, "c": 1} gives the texts x, true and 1; ShouldShowGoodRate relies on this
  // to accept a JSON true or 1 as well as their quoted forms.
  for (auto& [key, value] : j["values"].items()) out[key] = value.is_string() ? value.get<std::string>() : value.dump();
  return out;
}
}  // namespace

std::optional<std::string> RemoteValues::GetValue(const std::string& key) const {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

std::string RemoteConfigController::BuildVersionText() {
  // Without an engine there are no assets to read, so the version is empty, as it is when the
  // resource is absent.
  if (!Engine::HasCurrent()) return "";
  return Trimmed(Engine::Current().Assets().LoadText("build_version").value_or(""));
}

std::string RemoteConfigController::ApplicationVersion() {
  const std::string text = BuildVersionText();
  // With no "b" in the text, find gives npos and substr keeps the whole of it.
  return text.substr(0, text.find('b'));
}

void RemoteConfigController::OnRegistration() {
  // The flag is static and outlives the controller, so an earlier result is cleared here until
  // CheckTestDevice decides again.
  isTester = false;
  const auto& dataDir = Engine::Current().Options().dataDir;
  // Set before the two calls below, which both use it. An empty data directory leaves the path
  // empty, and then nothing is read, removed or written.
  keptFile_ = dataDir.empty() ? std::filesystem::path{} : dataDir / kValuesFile;
  isFetchFinished = false;
  // Has to come before LoadKept: it deletes the file of another build, which would otherwise be
  // loaded again.
  ResetDefaultsOnNewVersion();
  LoadKept();
  if (!RemoteConfig::Current().IsOfflineDefault()) {
    // A service installed before the boot (a test's double) stands for the server.
    Ref<RemoteConfigController> self(this);
    RemoteConfig::Current().FetchAndActivate([self](RemoteConfig::FetchResult result) {
      if (self) self->FetchEnded(result);
    });
  } else {
    // Made current before the fetch, so the kept values can be read while the request is under
    // way. Activate later changes this same object, so nobody has to fetch a new pointer.
    RemoteConfig::SetCurrent(values_);
    Fetch();
  }
  OnEnable();
}

void RemoteConfigController::OnEnable() {
  // Registration runs before the object is active; the wait starts when it is.
  if (waitStarted_ || hasLoadSplash || !registered() || !isActiveAndEnabled()) return;
  waitStarted_ = true;
  StartRoutine(AfterRealtime(RealSeconds(kFetchWaitSeconds), [self = Ref<RemoteConfigController>(this)] {
    if (self) self->LoadSplash();
  }));
}

void RemoteConfigController::FetchEnded(RemoteConfig::FetchResult result) {
  using R = RemoteConfig::FetchResult;
  if (result == R::Activated) isFetchFinished = true;
  if (result == R::DependenciesMissing) Log::Error("remote configuration unavailable: dependencies missing");
  LoadSplash();
}

void RemoteConfigController::LoadSplash() {
  // Reached from the timer and from FetchEnded; the flag lets the first one through and turns the
  // later one into a no-op.
  if (hasLoadSplash) return;
  hasLoadSplash = true;
  if (auto* scenes = SceneController::TryInstance())
    scenes->LoadScene(SceneController::kSplashScene, false, false, true);
}

void RemoteConfigController::ResetDefaultsOnNewVersion() {
  // The stored text and the compared text are the same one, so the reset runs once per
  // new build, not on every start.
  auto& storage = Engine::Current().Storage();
  const std::string version = BuildVersionText();
  // The "null" default differs from a real version text, so the first start also takes the reset
  // path.
  if (storage.GetString(FIREBASE_CACHE, "null") == version) return;
  values_->values.clear();
  if (!keptFile_.empty()) {
    std::error_code ec;
    // The error code form does not throw, and a file that is not there is no problem here.
    std::filesystem::remove(keptFile_, ec);
  }
  storage.SetString(FIREBASE_CACHE, version);
}

void RemoteConfigController::LoadKept() {
  if (keptFile_.empty()) return;
  std::string error;
  auto text = AtomicFile::Read(keptFile_, &error);
  if (!text) return;
  auto parsed = ParseValues(*text, &error);
  if (!parsed) {
    // A damaged file costs only the kept values; the map stays as it was and the fetch goes on.
    Log::Warning("kept remote configuration ignored: " + error);
    return;
  }
  values_->values = std::move(*parsed);
}

void RemoteConfigController::Fetch() {
  std::string base = Settings::Current().backendBaseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.empty()) {
    Log::Info("remote configuration: no server set; the bundled tables stand");
    values_->ended = true;
    // Ends synchronously, still inside OnRegistration, so the splash does not wait for the timer.
    FetchEnded(RemoteConfig::FetchResult::NoValues);
    return;
  }
  worker_ = ServiceWorker::Shared();
  HttpRequest request;
  request.method = "GET";
  request.url = base + CONFIG_URL;
  request.timeoutSeconds = kFetchTimeoutSeconds;
  Ref<RemoteConfigController> self(this);
  // The continuation runs from Pump on the main thread, possibly after this object is gone, hence
  // the Ref and its test.
  worker_->Submit(std::move(request), [self](const HttpResponse& r) {
    if (self) self->OnFetched(r);
  });
}

void RemoteConfigController::OnFetched(const HttpResponse& r) {
  // Set for failures too: it says that the fetch is over, not that it brought anything.
  values_->ended = true;
  std::string error;
  std::optional<std::map<std::string, std::string>> values;
  // Status 0 means that no HTTP answer came, so the transport error is the only text to report;
  // otherwise the status itself is named, as in "HTTP 503".
  if (!r.Succeeded()) error = r.status == 0 ? r.error : "HTTP " + std::to_string(r.status);
  else
    values = ParseValues(r.body, &error);
  if (!values) {
    // Being offline is logged as ordinary information; a refusal or an unusable body is a warning.
    // In both cases the values held so far stay in use.
    if (r.status == 0) Log::Info("cant fetch remote config: " + error);
    else
      Log::Warning("cant fetch remote config: " + error);
    FetchEnded(RemoteConfig::FetchResult::Failed);
    return;
  }
  Activate(std::move(*values));
  // Opens the getters that go through Fetched, so it follows Activate, when the fresh values are
  // in place.
  hasCompleteInitFirebase = true;
  StartRoutine(CheckTestDevice(this));
  FetchEnded(RemoteConfig::FetchResult::Activated);
}

void RemoteConfigController::Activate(std::map<std::string, std::string> values) {
  // Replaces the whole map instead of merging, so a key the server no longer sends falls back to
  // its default.
  values_->values = std::move(values);
  values_->fetched = true;
  if (!keptFile_.empty()) {
    // Written in the shape ParseValues expects, so LoadKept reads the file with the same code as a
    // server answer. A failed write affects later runs only.
    Json j{{"values", Json(values_->values)}};
    std::string error;
    std::error_code ec;
    std::filesystem::create_directories(keptFile_.parent_path(), ec);
    if (!AtomicFile::Write(keptFile_, j.dump(), &error)) Log::Warning("remote configuration not kept: " + error);
  }
  RefreshTables();
}

void RemoteConfigController::RefreshTables() {
  // A level in play keeps the tables it started with.
  if (GameController::TryInstance()) {
    tablesPending_ = true;
    return;
  }
  tablesPending_ = false;
  // A controller that does not exist is skipped.
  if (auto* t = HotelDataController::TryInstance()) t->LoadTables();
  if (auto* t = LevelDataController::TryInstance()) t->LoadTables();
  if (auto* t = BoostDataController::TryInstance()) t->LoadTables();
  if (auto* t = PassHelperController::TryInstance()) t->LoadTables();
}

Routine RemoteConfigController::CheckTestDevice(Ref<RemoteConfigController> self) {
  co_await WaitRealtime(RealSeconds(kTestDeviceCheckDelay));
  // The controller may have been destroyed during the wait, so the Ref is tested before use.
  if (!self) co_return;
  const auto ids = self->GetPlayTestIds().ids;
  isTester = std::find(ids.begin(), ids.end(), DeviceIdentity::Id()) != ids.end();
}

void RemoteConfigController::Update() {
  if (worker_) worker_->Pump();
  // Picks up the reload put off by RefreshTables once the game controller is gone.
  if (tablesPending_ && !GameController::TryInstance()) RefreshTables();
}

void RemoteConfigController::Uninstall() {
  // Clears the current configuration only if it is this controller's own, leaving an installed
  // double alone. OnDestroy and the destructor both come here, and a second pass changes nothing.
  if (&RemoteConfig::Current() == values_.get()) RemoteConfig::SetCurrent(nullptr);
  // Dropping the last holder joins the worker thread, so this can block until its transfer has
  // ended.
  worker_.reset();
}
void RemoteConfigController::OnDestroy() { Uninstall(); }
RemoteConfigController::~RemoteConfigController() { Uninstall(); }

bool RemoteConfigController::Fetched(const std::string& key, std::string* value) const {
  if (!hasCompleteInitFirebase) return false;
  auto v = values_->GetValue(key);
  // An empty text counts as absent, so the caller's fallback applies; value is untouched whenever
  // this returns false.
  if (!v || v->empty()) return false;
  *value = *v;
  return true;
}

std::string RemoteConfigController::GetVersion() const {
  std::string v;
  return Fetched("build_version", &v) ? v : ApplicationVersion();
}

std::string RemoteConfigController::GetAdsInhouseUnlockData() const {
  std::string v;
  return Fetched("inhouse_unlock", &v) ? v : "1_10";
}

bool RemoteConfigController::ShouldShowGoodRate() const {
  auto v = values_->GetValue("rate_us");
  return v && (*v == "true" || *v == "1");
}

TestIdCollection RemoteConfigController::GetPlayTestIds() const {
  TestIdCollection ids;
  auto v = values_->GetValue("test_ids");
  // Texts of four characters or fewer, such as "null" or "[]", are not parsed. A failed parse may
  // have filled part of the list, so it is emptied and no device matches.
  if (v && v->size() > 4 && !FromJson(*v, ids)) ids.ids.clear();
  return ids;
}

std::string RemoteConfigController::GetTutPassive() const { return values_->GetValue("tutpassive").value_or(""); }

std::string RemoteConfigController::GetPlayerClassifyData() const {
  std::string v;
  if (Fetched("player_classify_data", &v)) return v;
  return TableSource::ReadResource("player_classify_data").value_or("");
}

}  // namespace hotel
