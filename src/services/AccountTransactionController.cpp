/*
 * Signs the player in and out of the cloud-save account and drives the overlay that reports it. An
 * interactive sign-in asks the identity endpoint, checks and stores the credential, then passes
 * through SignInToService and Reconcile; a silent one starts from Update, checks the stored
 * credential and joins at SignInToService. busy_ admits one attempt at a time and is held across
 * these chained requests until Fail or a final callback clears it. Replies come in callbacks that
 * first test whether the controller still exists. Closing the overlay either shows the link reward
 * or loads the menu scene.
 */
#include "services/AccountTransactionController.h"

#include "core/SceneController.h"
#include "data/DataController.h"
#include "data/Utils.h"
#include "platform/Base64Url.h"
#include "platform/Engine.h"
#include "platform/KeyValueStorage.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/Settings.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"
#include "services/APIController.h"
#include "services/AccountSecretStore.h"
#include "services/CloudSaveController.h"

namespace hotel {
namespace {
KeyValueStorage& Storage() { return Engine::Current().Storage(); }

std::string T(const char* key, const char* fallback) { return Localization::Get(key, fallback); }

// Without an API controller or server address, `done` runs before Send returns, so callers must
// have their state, such as busy_, set beforehand.
void Send(const std::string& path, const Json& body, APIController::ResponseCallback done) {
  auto* api = APIController::TryInstance();
  if (!api || Settings::Current().backendBaseUrl.empty()) {
    HttpResponse none;
    none.error = "no server";
    done(none);
    return;
  }
  api->SendWithToken("POST", path, body.dump(), std::move(done));
}

// The server's reason, or the transport's; never the request (it carries secrets).
std::string Reason(const HttpResponse& r) {
  // Status 0 stands for no HTTP answer, so the transport's error is used. Otherwise a 401 whose
  // message is "denied" gives "denied (401)", and one without a message gives "HTTP 401".
  if (r.status == 0) return r.error.empty() ? "no answer" : r.error;
  auto j = Json::parse(r.body, nullptr, false);
  if (j.is_object() && j.contains("message") && j["message"].is_string())
    return j["message"].get<std::string>() + " (" + std::to_string(r.status) + ")";
  return "HTTP " + std::to_string(r.status);
}

// Absent, non-string and non-object input all give an empty string, so one empty() test covers
// them and failed parses. The contains check must come first, because indexing a const object with
// a missing key is undefined.
std::string TextField(const Json& j, const char* key) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return {};
  return j[key].get<std::string>();
}

const char* kFailTitle = "Failed to log in. Try again later";

// A password travels only encrypted, or to this computer itself.
bool SafeForPasswords(const std::string& baseUrl) {
  if (baseUrl.rfind("https://", 0) == 0) return true;
  if (baseUrl.rfind("http://", 0) != 0) return false;
  const std::string rest = baseUrl.substr(7);
  for (const char* host : {"127.0.0.1", "localhost", "[::1]"}) {
    const std::string h = host;
    // The name must be followed by the end, a port or a path: localhost:8080 matches, while
    // localhost.example does not because a dot follows.
    if (rest.rfind(h, 0) == 0 && (rest.size() == h.size() || rest[h.size()] == ':' || rest[h.size()] == '/'))
      return true;
  }
  return false;
}

// One hook for the whole program, created on first use and empty until a screen assigns it, so
// CloseOverlay tests it before calling.
std::function<void(int)>& RewardHook() {
  static std::function<void(int)> hook;
  return hook;
}
}  // namespace

std::function<void(int)>& AccountTransactionController::ShowLinkReward() { return RewardHook(); }

void AccountTransactionController::OnRegistration() {
  // A stored credential signs in again once the save and the device login are there.
  silentPending_ = IsLoggedIn();
}

void AccountTransactionController::OnDestroy() {
  if (overlay_) Destroy(overlay_.Get());
}

// Judges by the stored user id alone, without asking the server. It is already true once the
// identity answer is accepted, before the account service has agreed.
bool AccountTransactionController::IsLoggedIn() const {
  return Engine::HasCurrent() && !Storage().GetString(APPLE_USER_ID).empty();
}

std::string AccountTransactionController::TokenClaims(const std::string& token) {
  if (token.rfind("v1.", 0) != 0) return {};
  // The claims lie between the "v1." prefix and the last dot. In "v1.abc.sig" that dot is at 6, so
  // 3 characters from index 3 give "abc"; "v1.abc" has its last dot at 2 and "v1..sig" at 3, and
  // both are turned away.
  const auto dot = token.rfind('.');
  if (dot <= 3) return {};
  auto text = FromBase64Url(token.substr(3, dot - 3));
  if (!text || !Json::accept(*text)) return {};
  return *text;
}

// ---- the overlay ----

void AccountTransactionController::OpenTransactionOverlay() {
  title_ = T("account_processing", "Processing");
  detail_.clear();
  // An overlay that still exists is reused. If the template or scene is missing, the sign-in goes
  // on without a picture and Refresh does nothing.
  if (!overlay_ && Engine::HasCurrent()) {
    if (auto* t = TemplateLibrary::Of(Engine::Current())->Find(overlayTemplate))
      if (auto* scene = Engine::Current().Scenes().GetActiveScene()) overlay_ = t->Instantiate(*scene, {});
  }
  if (overlay_) {
    overlay_->SetActive(true);
    if (auto* a = overlay_->GetComponent<Animator>(); a && a->HasState("Appear")) a->Play("Appear");
  }
  isOverlayActive = true;
  autoClose = false;
  // Two clocks start here: real time for the wait until closing is allowed, game time for the
  // later countdown.
  openRealTime_ = Time::realtimeSinceStartup();
  timeStamp = Time::time();
  // A negative value means no tap yet, so the first tap cannot count as the second of a pair.
  clickTimeStamp = -1;
  statusShown_ = false;
  Refresh();
}

// Ends the waiting state: the spinner stops, taps start to count and the kCloseAfter countdown
// begins anew. It does not open the overlay itself.
void AccountTransactionController::ShowStatus(const std::string& tittle, const std::string& message) {
  title_ = tittle;
  detail_ = message;
  timeStamp = Time::time();
  autoClose = true;
  statusShown_ = true;
  Refresh();
}

// Copies the controller's state into the overlay's children and skips those not found. It must run
// after a change to the texts, autoClose or statusShown_ for the change to be seen.
void AccountTransactionController::Refresh() {
  if (!overlay_) return;
  auto set = [this](const char* path, const std::string& value, bool show) {
    if (auto* o = overlay_->Find(path)) {
      if (auto* t = o->GetComponent<Text>()) t->SetText(value);
      o->SetActive(show);
    }
  };
  set("Panel/Title", title_, true);
  set("Panel/Detail", detail_, !detail_.empty());
  set("Panel/Hint", T("account_double_tap", "Double tap to close."), autoClose);
  if (auto* spinner = overlay_->Find("Panel/Spinner")) spinner->SetActive(!statusShown_);
}

void AccountTransactionController::OnTapOverlay() {
  if (!isOverlayActive || !autoClose) return;
  // Real time: with the game clock frozen every second tap would count as double.
  const double now = Time::realtimeSinceStartup();
  // With a limit of 0.25, taps at 10.0 and 10.2 close the overlay. Taps at 10.0 and 10.3 do not,
  // but the later one then serves as the first of a new pair.
  const bool doubleTap = clickTimeStamp >= 0 && now - clickTimeStamp < kDoubleTapSeconds;
  clickTimeStamp = now;
  if (doubleTap) CloseOverlay();
}

// Closing does not cancel a sign-in still under way: busy_ stays set and the replies are handled
// as before.
void AccountTransactionController::CloseOverlay() {
  if (!isOverlayActive) return;
  isOverlayActive = false;
  autoClose = false;
  if (overlay_) {
    if (auto* a = overlay_->GetComponent<Animator>(); a && a->HasState("Disappear")) a->Play("Disappear");
    Destroy(overlay_.Get());
    // The empty reference makes the next opening build a fresh overlay.
    overlay_.Reset();
  }
  if (isFirstTimeLoggedIn) {
    // Once: the flag goes with the reward, so a later close grants nothing.
    isFirstTimeLoggedIn = false;
    // The reward takes the place of the menu load below.
    if (auto& show = RewardHook()) show(kLinkRewardGems);
    return;
  }
  if (auto* scenes = SceneController::TryInstance()) scenes->LoadScene(SceneController::kMenuScene);
}

void AccountTransactionController::Update() {
  // Handled before the overlay test, because a silent sign-in opens no overlay. It waits for the
  // loaded save, which Reconcile needs, and for the device login.
  if (silentPending_) {
    auto* data = DataController::TryInstance();
    auto* api = APIController::TryInstance();
    if (data && data->gameData && api && api->IsLoggedIn() && !busy_) {
      // Cleared before the call, so a failed silent attempt is not repeated each frame.
      silentPending_ = false;
      QuickLoginWithFirebase();
    }
  }
  if (!isOverlayActive) return;
  // With no status after 15 real seconds the player may close the overlay. timeStamp restarts
  // here, so it closes by itself after 60 more seconds of game time, about 75 in all when both
  // clocks run alike.
  if (!autoClose && Time::realtimeSinceStartup() - openRealTime_ >= kAutoCloseDelay) {
    autoClose = true;
    timeStamp = Time::time();
    Refresh();
  }
  if (autoClose && Time::time() - timeStamp > kCloseAfter) CloseOverlay();
}

// ---- signing in and out ----

void AccountTransactionController::LoginWithAppleIdAndFirebase(const std::string& name, const std::string& password) {
  // Tested before the overlay opens, so a second press does not reset the texts of the running
  // attempt.
  if (busy_) return;
  OpenTransactionOverlay();
  busy_ = true;
  Refresh();
  std::string raw;
  try {
    // An exception leaving this method would keep busy_ set and block later sign-ins, so it ends
    // in Fail.
    raw = Utils::GenerateRandomString(kNonceLength);
  } catch (const std::exception& e) {
    Fail(T("account_failed", kFailTitle), e.what(), false);
    return;
  }
  // Only the hash goes out with the password; the raw nonce follows in SignInToService.
  const std::string hashed = Utils::GenerateSHA256NonceFromRawNonce(raw);
  // An empty address is let through because Send answers it with "no server" and transmits
  // nothing.
  if (const auto& url = Settings::Current().backendBaseUrl; !url.empty() && !SafeForPasswords(url)) {
    Log::Error("the sign-in was not sent: the server's address is neither https nor this computer");
    Fail(T("account_failed", kFailTitle), "the server's address is not secure (https is needed)", false);
    return;
  }
  Ref<AccountTransactionController> self(this);
  Send(AUTHORIZE_URL, {{"username", name}, {"password", password}, {"nonce", hashed}},
       [self, raw, hashed](const HttpResponse& r) {
         if (!self) return;
         auto j = Json::parse(r.body, nullptr, false);
         const std::string userId = TextField(j, "userId"), token = TextField(j, "identityToken"),
                           code = TextField(j, "authorizationCode");
         // All three values are needed later. A failure here leaves a credential stored earlier
         // untouched.
         if (!r.Succeeded() || userId.empty() || token.empty() || code.empty()) {
           self->Fail(T("account_failed", kFailTitle), r.Succeeded() ? "unreadable answer" : Reason(r), false);
           return;
         }
         // The token must carry this sign-in's nonce: an answer meant for another request
         // (or replayed) is not taken.
         auto claims = Json::parse(TokenClaims(token), nullptr, false);
         // Unreadable claims read as empty strings, and `hashed` and `userId` are not empty, so a
         // malformed token fails here too.
         if (TextField(claims, "nonce") != hashed || TextField(claims, "sub") != userId) {
           self->Fail(T("account_failed", kFailTitle), "the identity token does not belong to this sign-in", false);
           return;
         }
         // Kept before the account service is asked; if that step fails, ForgetCredential removes
         // the id and the secrets again.
         Storage().SetString(APPLE_USER_ID, userId);
         const bool stored = AccountSecretStore::Save(APPLE_TOKEN, token) &&
                             AccountSecretStore::Save(APPLE_AUTH_CODE, code) &&
                             AccountSecretStore::Save(APPLE_RAW_NONCE, raw);
         if (!stored) Log::Warning("the sign-in could not be kept; the next start asks again");
         // Works from the values in memory, so the sign-in goes on even when storing them failed.
         self->SignInToService(token, code, raw, false);
       });
}

void AccountTransactionController::QuickLoginWithFirebase() {
  if (busy_) return;
  const std::string userId = Engine::HasCurrent() ? Storage().GetString(APPLE_USER_ID) : std::string();
  // A hanging keyring costs its time limit once: the first timeout marks it broken and the next
  // loads read the file.
  auto token = AccountSecretStore::Load(APPLE_TOKEN);
  auto code = AccountSecretStore::Load(APPLE_AUTH_CODE);
  auto raw = AccountSecretStore::Load(APPLE_RAW_NONCE);
  if (userId.empty() || !token || !code || !raw) {
    // No user id means nobody is signed in. An id without all three secrets is cleared, or
    // IsLoggedIn would stay true with nothing to sign in with.
    if (userId.empty()) return;
    Log::Warning("the stored sign-in is incomplete; the player is signed out");
    ForgetCredential();
    return;
  }
  busy_ = true;
  Ref<AccountTransactionController> self(this);
  const std::string t = *token, c = *code, n = *raw;
  Send(STATE_URL, {{"userId", userId}, {"identityToken", t}}, [self, t, c, n](const HttpResponse& r) {
    if (!self) return;
    auto j = Json::parse(r.body, nullptr, false);
    const std::string state = TextField(j, "state");
    if (!r.Succeeded() || state.empty()) {
      // No answer: the credential stays for the next start.
      Log::Warning("the stored sign-in could not be checked: " + Reason(r));
      self->busy_ = false;
      return;
    }
    // Any state other than "authorized" ends the credential, including words this code does not
    // know.
    if (state != "authorized") {
      Log::Info("the stored sign-in is " + state + "; the player is signed out");
      self->busy_ = false;
      self->ForgetCredential();
      return;
    }
    // busy_ stays set on purpose; the next steps clear it.
    self->SignInToService(t, c, n, true);
  });
}

// The step both sign-in kinds share. The caller must have set busy_, and `silent` decides whether
// a failure reaches the player or just the log.
void AccountTransactionController::SignInToService(const std::string& token, const std::string& code,
                                                   const std::string& rawNonce, bool silent) {
  Ref<AccountTransactionController> self(this);
  Send(SIGN_IN_URL, {{"identityToken", token}, {"authorizationCode", code}, {"rawNonce", rawNonce}},
       [self, silent](const HttpResponse& r) {
         if (!self) return;
         auto j = Json::parse(r.body, nullptr, false);
         const std::string userId = TextField(j, "userId");
         // An interactive attempt drops its credential on any failure. A silent one drops it on
         // 401 or 403, so a 500 or a lost connection leaves it for the next start.
         if (!r.Succeeded() || userId.empty()) {
           const std::string why = r.Succeeded() ? "unreadable answer" : Reason(r);
           // A refusal ends the credential; no answer keeps it for the next try.
           if (r.status == 401 || r.status == 403 || !silent) self->ForgetCredential();
           self->Fail(T("account_failed", kFailTitle), why, silent);
           return;
         }
         // Another account's version means nothing for this one.
         if (Storage().GetString(CloudSaveController::kUserIdKey) != userId)
           Storage().SetString(CloudSaveController::kVersionKey, "0");
         // Must follow the comparison above; written earlier, the ids would match and the old
         // account's version would survive.
         Storage().SetString(CloudSaveController::kUserIdKey, userId);
         Storage().SetString(APPLE_USER_ID, userId);
         Log::Info("signed in as " + userId);
         self->Reconcile(silent);
       });
}

void AccountTransactionController::Reconcile(bool silent) {
  auto* cloud = CloudSaveController::TryInstance();
  if (!cloud) {
    Fail(T("account_failed", kFailTitle), "Can't connect to database.", silent);
    return;
  }
  auto* data = DataController::TryInstance();
  // The total level is a cheap sign that the save was replaced: it is compared again after the
  // sync, with -1 standing for no save. Equal totals leave the scene alone.
  const int levelsBefore = data && data->gameData ? data->gameData->GetTotalLevel() : -1;
  Ref<AccountTransactionController> self(this);
  cloud->SaveDataToDatabase(
      [self, silent, levelsBefore](const std::string& message, bool accountWasEmpty) {
        if (!self) return;
        // A silent sign-in ends here, with no status and no reward claim.
        if (silent) {
          self->busy_ = false;
          auto* d = DataController::TryInstance();
          const int levelsAfter = d && d->gameData ? d->gameData->GetTotalLevel() : -1;
          auto* scene = Engine::Current().Scenes().GetActiveScene();
          // A copy taken from the cloud while the lobby shows: show it.
          if (levelsAfter != levelsBefore && scene && scene->name() == SceneController::kMenuScene)
            if (auto* scenes = SceneController::TryInstance()) scenes->LoadScene(SceneController::kMenuScene);
          return;
        }
        if (!accountWasEmpty) {
          self->busy_ = false;
          self->isFirstTimeLoggedIn = false;
          self->ShowStatus(T("account_welcome_back", "Welcome back"), message);
          return;
        }
        // A new account: the server grants the link reward once per account.
        Send(LINK_REWARD_URL, Json::object(), [self, message](const HttpResponse& r) {
          if (!self) return;
          auto j = Json::parse(r.body, nullptr, false);
          // Only a JSON true counts; a missing field, a number or the text "true" grants nothing.
          const bool granted = r.Succeeded() && j.is_object() && j.contains("granted") && j["granted"].is_boolean() &&
                               j["granted"].get<bool>();
          if (!r.Succeeded()) Log::Warning("the link reward could not be claimed: " + Reason(r));
          self->busy_ = false;
          // Just a flag: the reward appears when CloseOverlay runs. A failed claim still shows the
          // success status, since the sign-in itself is complete.
          self->isFirstTimeLoggedIn = granted;
          self->ShowStatus(T("account_logged_in", "Logged in successful"), message);
        });
      },
      [self, silent](const std::string& message) {
        if (!self) return;
        self->Fail(T("account_failed", kFailTitle), message, silent);
      });
}

// The common end of failed attempts. It clears busy_ first, so a new attempt is possible whether
// or not the player is told.
void AccountTransactionController::Fail(const std::string& title, const std::string& message, bool silent) {
  busy_ = false;
  if (silent) {
    Log::Warning("silent sign-in failed: " + message);
    return;
  }
  isFirstTimeLoggedIn = false;
  ShowStatus(title, message);
}

void AccountTransactionController::ForgetCredential() {
  // Signed out of both or neither: the cloud copy follows only a known account.
  if (auto* cloud = CloudSaveController::TryInstance(); cloud && cloud->IsSignedIn()) cloud->SignOutAuth();
  // Removing the id is what makes IsLoggedIn false; storage needs an engine, the secret store
  // copes without one.
  if (Engine::HasCurrent()) Storage().DeleteKey(APPLE_USER_ID);
  AccountSecretStore::Erase(APPLE_TOKEN);
  AccountSecretStore::Erase(APPLE_AUTH_CODE);
  AccountSecretStore::Erase(APPLE_RAW_NONCE);
}

void AccountTransactionController::LogOut() {
  // The server ends the credential too, so a copy of it signs in nowhere.
  if (auto token = AccountSecretStore::Load(APPLE_TOKEN))
    Send(REVOKE_URL, {{"identityToken", *token}}, [](const HttpResponse& r) {
      if (!r.Succeeded()) Log::Warning("sign-out not confirmed by the identity provider: " + Reason(r));
    });
  if (auto* cloud = CloudSaveController::TryInstance()) cloud->SignOutAuth();
  ForgetCredential();
  isFirstTimeLoggedIn = false;
  // Stops Update from starting a silent sign-in that was still waiting.
  silentPending_ = false;
}

}  // namespace hotel
