#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hotel {

// Files that must never be left half-written: the new content goes to a temporary file
// beside the target, is flushed to disk, and then renamed over the target.
//
// Reading takes regular files only and never blocks (a pipe or device in place of a
// file is refused unread), and refuses files above a size limit; writing refuses
// content above the same limit, so nothing is written that could not be read back.
class AtomicFile {
 public:
  // Tables, scenes, scripts and settings are a few hundred kilobytes at most.
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{16} << 20;

  // A fresh name beside `path` for one write; unique per process and call, so two
  // writers never share a temporary file.
  static std::filesystem::path TempPathFor(const std::filesystem::path& path);
  // Leftovers of writes that never finished have names starting with this.
  static std::string TempPrefixFor(const std::filesystem::path& path);
  static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                    std::size_t maxBytes = kDefaultMaxBytes);
  // Whole file, or nullopt when it is missing (empty error) or unusable (error says why:
  // unreadable, not a regular file, larger than `maxBytes`).
  static std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr,
                                         std::size_t maxBytes = kDefaultMaxBytes);
  // Writes `bytes` to a temporary file beside `path` and flushes it; the caller renames
  // it into place. Returns the temporary path, or nullopt (error says why).
  static std::optional<std::filesystem::path> WriteTemp(const std::filesystem::path& path, std::string_view bytes,
                                                        std::string* error, std::size_t maxBytes = kDefaultMaxBytes);
  // Renames an unusable file to "<name>.damaged-N" beside it, N the first free number,
  // so no earlier kept file is ever replaced. The new path, or nullopt (error empty when
  // there was no file).
  static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string* error);
  // Makes a finished rename in `folder` durable (best effort).
  static void SyncFolder(const std::filesystem::path& folder);
};

}  // namespace hotel
