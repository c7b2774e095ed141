#pragma once
#include <string>

namespace hotel {

// The device's unique identifier: made once from the secure random source and kept in
// key-value storage, so a device keeps its player on the server across runs.
class DeviceIdentity {
 public:
  static constexpr const char* kKey = "device_unique_id";
  static std::string Id();
};

}  // namespace hotel
