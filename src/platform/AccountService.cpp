/*
 * Keeps the installed account service in one shared slot and falls back to a signed-out one that
 * just logs the skipped upload.
 */
#include "platform/AccountService.h"

#include "platform/Log.h"

namespace hotel {
namespace {
std::shared_ptr<AccountService>& Installed() {
  static std::shared_ptr<AccountService> installed;
  return installed;
}
}  // namespace

void SignedOutAccountService::PostData(std::string_view) { Log::Info("cloud save skipped: not signed in"); }

AccountService& AccountService::Current() {
  static SignedOutAccountService signedOut;
  // The returned reference does not keep the service alive, so fetch it again after SetCurrent.
  auto& installed = Installed();
  return installed ? *installed : signedOut;
}

std::shared_ptr<AccountService> AccountService::SetCurrent(std::shared_ptr<AccountService> service) {
  auto previous = std::move(Installed());
  Installed() = std::move(service);
  return previous;
}

}  // namespace hotel
