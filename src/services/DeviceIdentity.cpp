#include "services/DeviceIdentity.h"

#include "platform/Crypto.h"
#include "platform/Engine.h"
#include "platform/KeyValueStorage.h"

namespace hotel {
namespace {
std::string NewId() {
  auto bytes = Crypto::SecureRandomBytes(16);
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (auto b : bytes) {
    s += hex[b >> 4];
    s += hex[b & 15];
  }
  return s;
}
}  // namespace

std::string DeviceIdentity::Id() {
  if (!Engine::HasCurrent()) {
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
