#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hotel {

// The ad files' container: the JSON as the one string of a binary-serialised stream,
// like the save but unscrambled. Written through a temporary file and a rename, so a
// crash never leaves a half-written or stale-tailed file.
class AdsFile {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{4} << 20;
  static bool Write(const std::filesystem::path& path, std::string_view json, std::string* error);
  // nullopt with an empty error when the file is missing.
  static std::optional<std::string> Read(const std::filesystem::path& path, std::string* error);
};

}  // namespace hotel
