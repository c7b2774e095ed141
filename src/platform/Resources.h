#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hotel {

// Text resources under the assets folder, named by path without extension
// ("HotelsData/Hotel1" is assets/HotelsData/Hotel1.json or .txt).
class Resources {
 public:
  explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }

  std::optional<std::string> LoadText(const std::string& name) const;
  // Names ("Folder/Name") of the text resources directly in a folder, sorted by name.
  std::vector<std::string> ListFolder(const std::string& folder) const;
  // The resource's file, when it exists.
  std::optional<std::filesystem::path> Locate(const std::string& name) const;

 private:
  std::filesystem::path root_;
};

// The persistent data folder: --data DIR, else $XDG_DATA_HOME/hotel, else ~/.local/share/hotel.
std::filesystem::path DefaultDataFolder();

}  // namespace hotel
