#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Record.h"
#include "platform/Singleton.h"

namespace hotel {

class Template;

// The player's cloud-save account: signing in and out, and whether they are signed in.
// Reach it by TryInstance(); with no controller in the scene nobody is signed in.
//
// This server is the identity provider of both sign-in kinds: the game makes a raw
// nonce, sends its SHA-256 with the player's name and password, gets a user id, an
// identity token carrying the hashed nonce (checked here) and an authorization code,
// then signs in to the account service with token, code and raw nonce. The three are
// kept in the secret store for the silent sign-in of the next start.
class AccountTransactionController : public Singleton<AccountTransactionController> {
 public:
  static constexpr const char* APPLE_USER_ID = "apple_user_id";
  static constexpr const char* APPLE_TOKEN = "apple_token";
  static constexpr const char* APPLE_AUTH_CODE = "apple_auth_code";
  static constexpr const char* APPLE_RAW_NONCE = "apple_raw_nonce";
  static constexpr const char* AUTHORIZE_URL = "/api/identity/authorize";
  static constexpr const char* STATE_URL = "/api/identity/state";
  static constexpr const char* REVOKE_URL = "/api/identity/revoke";
  static constexpr const char* SIGN_IN_URL = "/api/account/signin/identity";
  static constexpr const char* LINK_REWARD_URL = "/api/account/link_reward";
  static constexpr const char* kOverlayTemplate = "AccountTransactionOverlay";
  static constexpr double kAutoCloseDelay = 15;  // real time
  static constexpr double kCloseAfter = 60;      // game time since the last status
  static constexpr double kDoubleTapSeconds = 0.25;
  static constexpr int kLinkRewardGems = 50;
  static constexpr int kNonceLength = 32;

  std::string overlayTemplate = kOverlayTemplate;
  bool autoClose = false;
  bool isOverlayActive = false;
  double timeStamp = 0;        // game time of the last status
  double clickTimeStamp = -1;  // real time of the last tap
  bool isFirstTimeLoggedIn = false;
  HOTEL_FIELDS(overlayTemplate)

  bool IsLoggedIn() const;
  void LogOut();

  void OpenTransactionOverlay();
  void ShowStatus(const std::string& tittle, const std::string& message);
  // A tap on the open overlay.
  void OnTapOverlay();
  void CloseOverlay();

  // The interactive sign-in: the provider's form was filled with `name` and `password`.
  void LoginWithAppleIdAndFirebase(const std::string& name, const std::string& password);
  // The silent sign-in from the stored credential; without one (or refused) nothing
  // happens but forgetting it. The cloud copy is reconciled as for an interactive one.
  void QuickLoginWithFirebase();

  // What the overlay shows (tests and pictures).
  const std::string& Title() const { return title_; }
  const std::string& Detail() const { return detail_; }
  GameObject* Overlay() const { return overlay_.Get(); }
  // Set after each sign-in attempt ended (success or failure).
  bool Busy() const { return busy_; }

  // The screens fill it: shows the reward panel granting `gems` for a new account.
  static std::function<void(int gems)>& ShowLinkReward();

  // The identity token's claims part as JSON text, or empty when it is not one.
  static std::string TokenClaims(const std::string& token);

  void Update() override;
  void OnDestroy() override;

 protected:
  void OnRegistration() override;

 private:
  void SignInToService(const std::string& token, const std::string& code, const std::string& rawNonce, bool silent);
  void Reconcile(bool silent);
  void Fail(const std::string& title, const std::string& message, bool silent);
  void ForgetCredential();
  void Refresh();

  Ref<GameObject> overlay_;
  std::string title_, detail_;
  double openRealTime_ = 0;
  bool busy_ = false;
  bool statusShown_ = false;
  bool silentPending_ = false;
};

}  // namespace hotel
