#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hotel {

// Files that must never be left half-written: the new content goes to a temporary file
// beside the target, is flushed to disk, and then renamed over the target.
class AtomicFile {
 public:
  static std::filesystem::path TempPathFor(const std::filesystem::path& path);
  static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
  // Whole file, or nullopt when it is missing or unreadable (error says which).
  static std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace hotel
