/*
 * Returns the stored device id, making and storing a new one when none is there yet.
 */
#include "services/DeviceIdentity.h"

#include "platform/Crypto.h"
#include "platform/Engine.h"
#include "platform/KeyValueStorage.h"

namespace hotel {
namespace {
std::string NewId() { return Crypto::SecureRandomHex(16); }
}  // namespace

std::string DeviceIdentity::Id() {
  if (!Engine::HasCurrent()) {
    // Without an engine there is no storage, so one id serves the whole run.
    static const std::string once = NewId();
    return once;
  }
  auto& storage = Engine::Current().Storage();
  std::string id = storage.GetString(kKey);
  if (id.empty()) {
    id = NewId();
    storage.SetString(kKey, id);
  }
  return id;
}

}  // namespace hotel
