#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace hotel {

// Where the sign-in credential lives: the desktop's secret service (through its
// `secret-tool`) when the window build enables it and one answers, else a file in the
// data folder that only the user may read (0600). Never the save, never the log.
class AccountSecretStore {
 public:
  static constexpr const char* kFileName = "account_secrets.json";

  // The window build asks for the desktop keyring; tests and the simulator keep the file.
  static void UseDesktopKeyring(bool use);

  static bool Save(const std::string& key, const std::string& value);
  static std::optional<std::string> Load(const std::string& key);
  static void Erase(const std::string& key);

  // The file of the current engine's data folder (empty without one).
  static std::filesystem::path FilePath();
};

}  // namespace hotel
