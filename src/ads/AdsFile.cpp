/*
 * Stores the ad data's JSON as a single NRBF string, converting UTF-8 to UTF-16 on the way out and
 * back on the way in.
 */
#include "ads/AdsFile.h"

#include "data/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/Utf16.h"

namespace hotel {

bool AdsFile::Write(const std::filesystem::path& path, std::string_view json, std::string* error) {
  const std::string bytes = SaveFile::EncodeNrbfString(Utf16::FromUtf8(json));
  return AtomicFile::Write(path, bytes, error, kMaxBytes);
}

std::optional<std::string> AdsFile::Read(const std::filesystem::path& path, std::string* error) {
  auto bytes = AtomicFile::Read(path, error, kMaxBytes);
  if (!bytes) return std::nullopt;
  auto text = SaveFile::DecodeNrbfString(*bytes, error);
  if (!text) {
    // Filled in only when the decoder gave no reason, so the caller has a message to log.
    if (error && error->empty()) *error = "not an ad data file";
    return std::nullopt;
  }
  return Utf16::ToUtf8(*text);
}

}  // namespace hotel
