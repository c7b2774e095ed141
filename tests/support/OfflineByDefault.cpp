// The game's tests run offline: a boot that reached for the default server address
// would end its fetch on the network's time instead of the test's, and a scene change
// could land in the middle of a test. Tests of the online parts start their own server
// and name it through the settings.
#include <cstdlib>

namespace {
const bool kOffline = [] {
  for (const char* name : {"HOTEL_API_BASE_URL", "HOTEL_API_TEST_BASE_URL", "HOTEL_BACKEND_BASE_URL"})
    setenv(name, "", 1);
  return true;
}();
}  // namespace
