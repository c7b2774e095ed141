#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Record.h"

namespace hotel {

// Values fixed per build: the save key and the addresses and ids of outside services.
// They come from assets/settings.json; each can be replaced by an environment variable
// named HOTEL_ + the field name in upper snake case (saveKey: HOTEL_SAVE_KEY). None of
// them is ever written to the log.
struct BuildSettings {
  std::string saveKey;         // scrambles the save file
  std::string apiBaseUrl;      // the game server
  std::string apiTestBaseUrl;  // the game server for test devices
  std::string backendBaseUrl;  // remote configuration, analytics, accounts, cloud save
  std::string apiAppId;        // the game's id on its server
  std::string adsAppKey;       // the ad mediation service's application key
  std::string houseAdsAppKey;  // the publisher's house-ad campaigns
  std::string storeUrl;        // the game's store page
  std::string privacyPolicyUrl;
  std::string feedbackEmail;
  HOTEL_FIELDS(saveKey, apiBaseUrl, apiTestBaseUrl, backendBaseUrl, apiAppId, adsAppKey, houseAdsAppKey, storeUrl,
               privacyPolicyUrl, feedbackEmail)
};

class Settings {
 public:
  // getenv by default; tests pass their own.
  using EnvLookup = std::function<const char*(const char* name)>;

  // Fields of the JSON text (missing or unreadable ones stay empty), then the
  // environment overrides. An override that is set replaces the value, even when empty.
  static BuildSettings Parse(std::string_view jsonText, const EnvLookup& env);
  // "saveKey" -> "HOTEL_SAVE_KEY".
  static std::string EnvironmentName(std::string_view fieldName);

  // The settings of the current engine's assets folder (the source tree's without an
  // engine), read once per folder, unless replaced by Override.
  static const BuildSettings& Current();
  // Replaces what Current gives (command-line flags, tests); nullopt goes back to the file.
  static void Override(std::optional<BuildSettings> settings);
};

}  // namespace hotel
