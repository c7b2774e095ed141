/*
 * Keeps one process-wide shared pointer to the installed configuration and answers with a static
 * offline object while that pointer is null.
 */
#include "platform/RemoteConfig.h"

namespace hotel {
namespace {
std::shared_ptr<RemoteConfig>& Installed() {
  static std::shared_ptr<RemoteConfig> installed;
  return installed;
}
}  // namespace

RemoteConfig& RemoteConfig::Current() {
  static OfflineRemoteConfig offline;
  auto& installed = Installed();
  // The plain reference does not keep an installed config alive.
  return installed ? *installed : offline;
}

std::shared_ptr<RemoteConfig> RemoteConfig::SetCurrent(std::shared_ptr<RemoteConfig> config) {
  auto previous = std::move(Installed());
  Installed() = std::move(config);
  return previous;
}

}  // namespace hotel
