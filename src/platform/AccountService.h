#pragma once
#include <memory>
#include <string_view>

namespace hotel {

// The player's outside account, as far as the save needs it: whether someone is
// signed in, and the upload of the save's cloud copy. The sign-in packages install
// the real one; until then nobody is signed in.
class AccountService {
 public:
  virtual ~AccountService() = default;
  virtual bool IsLoggedIn() const = 0;
  // Uploads the save's JSON to the signed-in account's copy without waiting for it.
  virtual void PostData(std::string_view saveJson) = 0;

  // The process-wide instance; the signed-out default until one is installed.
  static AccountService& Current();
  // Installs `service` (null restores the default) and returns the previous one.
  static std::shared_ptr<AccountService> SetCurrent(std::shared_ptr<AccountService> service);
};

class SignedOutAccountService final : public AccountService {
 public:
  bool IsLoggedIn() const override { return false; }
  void PostData(std::string_view saveJson) override;
};

}  // namespace hotel
