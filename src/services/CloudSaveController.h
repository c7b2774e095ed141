#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/GameData.h"
#include "platform/AccountService.h"
#include "platform/Singleton.h"

namespace hotel {

// The signed-in account and the cloud copy of the save. The server is the identity
// provider: an account is a provider's subject plus the secret it was made with.
// The copy has a version; a write made from an older version is refused by the
// server, so two devices never silently overwrite each other.
class CloudSaveController : public Singleton<CloudSaveController> {
 public:
  static constexpr const char* SIGN_IN_URL = "/api/account/signin";
  static constexpr const char* SIGN_OUT_URL = "/api/account/signout";
  static constexpr const char* SAVE_URL = "/api/cloud/save";
  static constexpr const char* kUserIdKey = "cloud_user_id";
  static constexpr const char* kVersionKey = "cloud_save_version";
  static constexpr const char* kNotLoggedIn = "Not_Logged_In_Device";

  using TextCallback = std::function<void(const std::string&)>;
  using SavedCallback = std::function<void(const std::string& message, bool accountWasEmpty)>;

  // The signed-in account's id, or "Not_Logged_In_Device".
  std::string UserId() const;
  bool IsSignedIn() const;
  std::int64_t KnownVersion() const;

  // Signs in to the server's account of (provider, subject); `rawNonce` is sent hashed.
  void SignIn(const std::string& provider, const std::string& subject, const std::string& secret,
              const std::string& rawNonce, TextCallback successCallback, TextCallback failCallback);
  void SignOutAuth();
  // Reconciles the local save with the account's copy: an empty account gets the local
  // save; a valid copy with more won levels replaces the local save, which is kept
  // aside first; otherwise the local save stays.
  void SaveDataToDatabase(SavedCallback successCallback, TextCallback failCallback);
  // Uploads the local save without waiting; a refusal for staleness is logged and
  // resolved in favour of the copy with more won levels, never by overwriting blindly.
  void PostData(const std::string& saveJson);

  // A cloud copy that the game can load: well-formed and within the save's ranges.
  static bool ValidateSave(const std::string& json, GameData* out, std::string* why);

  void OnDestroy() override;
  ~CloudSaveController() override;

 protected:
  void OnRegistration() override;

 private:
  void SetKnownVersion(std::int64_t version);
  void Upload(const std::string& saveJson, std::int64_t baseVersion, bool retryOnConflict);
  void Uninstall();
  std::shared_ptr<AccountService> service_;
};

}  // namespace hotel
