#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hotel {

// The player's save file on disk: the save's JSON as UTF-16, each code unit XORed with
// the save key, stored as the single root string of a .NET Remoting Binary Format
// stream (header record, BinaryObjectString, MessageEnd).
//
// Files written by older builds were overwritten in place and may carry stale bytes
// after the end record; reading stops at the end record. Writing replaces the file
// atomically, so a crash mid-write leaves the previous save whole.
//
// Every operation reports failure by its result and an optional message; none throws.
// Messages name paths but never the key or the contents.
class SaveFile {
 public:
  // Header (root id 1, header id -1, version 1.0), the string as object 1, end record.
  static std::string EncodeNrbfString(const std::u16string& text);
  // The root string of a stream; bytes after the end record are ignored.
  static std::optional<std::u16string> DecodeNrbfString(std::string_view bytes, std::string* error);

  // The file's bytes for a JSON text; nullopt (with a message) when the key is empty
  // or the result would be larger than a reader accepts.
  static std::optional<std::string> Encode(std::string_view jsonUtf8, std::u16string_view key, std::string* error);
  // The JSON (UTF-8) that file bytes hold; nullopt with a message when they are damaged.
  static std::optional<std::string> Decode(std::string_view bytes, std::u16string_view key, std::string* error);

  // Replaces the save at `path`, the previous one moving into the save history
  // (data/SaveHistory.h).
  static bool Write(const std::filesystem::path& path, std::string_view jsonUtf8, std::u16string_view key,
                    std::string* error);
  // The file's bytes: regular files only, never blocking, at most MaxFileBytes. A
  // missing file gives nullopt with an empty message.
  static std::optional<std::string> ReadBytes(const std::filesystem::path& path, std::string* error);
  // The JSON as UTF-8. A missing file gives nullopt with an empty message.
  static std::optional<std::string> Read(const std::filesystem::path& path, std::u16string_view key,
                                         std::string* error);
  // Renames a save that could not be used to "<name>.damaged-N" beside it, N the first
  // free number, so no earlier kept file is replaced. Returns the new path.
  static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path);

  // A file a write goes through before it replaces `path` (a fresh name each call).
  static std::filesystem::path TempPathFor(const std::filesystem::path& path);

  // Larger files are refused unread, and never written; a real save is a few tens of
  // kilobytes.
  static constexpr std::size_t MaxFileBytes = std::size_t{64} << 20;
};

}  // namespace hotel
