/*
 * Converts the save between JSON text and the bytes of its file, and moves those bytes to and from
 * disk. Writing runs Encode, which scrambles the text with the key and wraps it in a stream, and
 * then hands the bytes to SaveHistory; reading takes the bytes through ReadBytes and undoes the
 * same steps in Decode. XOR is its own inverse, so both directions use the same operation and need
 * the same key. No state is kept between calls. Exceptions from the conversions are caught in
 * Encode and Decode and become messages.
 */
#include "data/SaveFile.h"

#include "data/SaveHistory.h"
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>

#include "data/Utils.h"
#include "platform/Log.h"
#include "platform/Utf16.h"

namespace hotel {
namespace {

// The record types this code writes and understands; any other type byte makes decoding fail.
constexpr std::uint8_t kSerializedStreamHeader = 0x00;
constexpr std::uint8_t kBinaryObjectString = 0x06;
constexpr std::uint8_t kMessageEnd = 0x0B;
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string Hex2(unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02X", value & 0xFF);
  return buffer;
}

// Lowest byte first whatever the machine's own order: 1 becomes 01 00 00 00 and -1 becomes FF FF
// FF FF. The shifts work on the unsigned value so the sign plays no part.
void AppendInt32(std::string& out, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

// Reads the record stream with a bounds check before every field.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t Offset() const { return pos_; }
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  // Relies on pos_ never passing the end, as the unsigned subtraction would otherwise wrap to a
  // huge count.
  std::size_t Left() const { return bytes_.size() - pos_; }

  bool Byte(std::uint8_t& out) {
    if (Left() < 1) return false;
    out = static_cast<std::uint8_t>(bytes_[pos_++]);
    return true;
  }

  // A failed read leaves the position where it was.
  bool Int32(std::int32_t& out) {
    if (Left() < 4) return false;
    std::uint32_t u = 0;
    // Each char goes through uint8_t first; a negative char would otherwise spread its sign over
    // the higher bytes.
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    out = static_cast<std::int32_t>(u);
    return true;
  }

  // Does no check of its own: the caller must have compared `n` with Left(). The view points into
  // the bytes given to the constructor and is valid only as long as they are.
  std::string_view Take(std::size_t n) {
    std::string_view part = bytes_.substr(pos_, n);
    pos_ += n;
    return part;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// The 7-bit length prefix: at most five bytes, the value a non-negative int32.
bool ReadLength(Reader& in, std::int32_t& length, std::string& error) {
  // Each byte carries seven bits, the lowest group first, and its top bit says another follows. AC
  // 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
  std::uint32_t value = 0;
  for (int i = 0; i < 5; ++i) {
    std::uint8_t b = 0;
    if (!in.Byte(b)) {
      error = "stream ends inside a string length at offset " + std::to_string(in.Offset());
      return false;
    }
    // The fifth byte supplies bits 28 to 30, so at most 0x07 fits a non-negative int32. The same
    // test rules out a continuation bit, which ends the loop here at the latest.
    if (i == 4 && b > 0x07) {
      error = "string length prefix out of range at offset " + std::to_string(in.Offset() - 1);
      return false;
    }
    value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) {
      length = static_cast<std::int32_t>(value);
      return true;
    }
  }
  return false;  // unreachable: the fifth byte never carries the continuation bit here
}

std::string PathText(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

std::filesystem::path SaveFile::TempPathFor(const std::filesystem::path& path) { return AtomicFile::TempPathFor(path); }

std::string SaveFile::EncodeNrbfString(const std::u16string& text) {
  const std::string utf8 = Utf16::ToUtf8(text);
  // The format stores the length as an int32. Encode turns this exception into a message.
  if (utf8.size() > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("save text too long");
  std::string out;
  // The framing takes at most 28 bytes: 17 for the header, 5 for the record type and id, up to 5
  // for the length and 1 for the end record.
  out.reserve(utf8.size() + 32);
  out.push_back(static_cast<char>(kSerializedStreamHeader));
  AppendInt32(out, kRootId);
  AppendInt32(out, kHeaderId);
  AppendInt32(out, 1);  // major version
  AppendInt32(out, 0);  // minor version
  out.push_back(static_cast<char>(kBinaryObjectString));
  AppendInt32(out, kRootId);
  auto length = static_cast<std::uint32_t>(utf8.size());
  // Runs at least once, so an empty string still gets its one length byte, 0. A length of 300 is
  // written as AC 02.
  do {
    std::uint8_t b = length & 0x7F;
    length >>= 7;
    if (length != 0) b |= 0x80;
    out.push_back(static_cast<char>(b));
  } while (length != 0);
  out += utf8;
  out.push_back(static_cast<char>(kMessageEnd));
  return out;
}

std::optional<std::u16string> SaveFile::DecodeNrbfString(std::string_view bytes, std::string* error) {
  Reader in(bytes);
  auto fail = [&](std::string text) -> std::optional<std::u16string> {
    SetError(error, std::move(text));
    return std::nullopt;
  };

  std::uint8_t type = 0;
  if (!in.Byte(type)) return fail("stream is empty");
  if (type != kSerializedStreamHeader) return fail("not a serialization stream: first record type is " + Hex2(type));
  std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
  if (!in.Int32(rootId) || !in.Int32(headerId) || !in.Int32(major) || !in.Int32(minor))
    return fail("stream ends inside its header");
  // The layout of the records is known only for version 1.0, so others are refused before any
  // record is read.
  if (major != 1 || minor != 0)
    return fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));

  std::optional<std::u16string> root;
  // Goes on to the end record even after the root is found, so a stream cut off behind its root
  // string counts as damaged.
  for (;;) {
    const std::size_t recordOffset = in.Offset();
    if (!in.Byte(type)) return fail("stream ends before its end record");
    if (type == kMessageEnd) break;
    if (type != kBinaryObjectString)
      return fail("unsupported record type " + Hex2(type) + " at offset " + std::to_string(recordOffset));
    std::int32_t objectId = 0;
    if (!in.Int32(objectId)) return fail("stream ends inside a string record");
    if (objectId <= 0) return fail("invalid object id " + std::to_string(objectId));
    std::int32_t length = 0;
    std::string reason;
    if (!ReadLength(in, length, reason)) return fail(reason);
    // Must come before Take, which trusts its argument. ReadLength yields no negative length, so
    // the cast keeps the value.
    if (static_cast<std::size_t>(length) > in.Left())
      return fail("string length " + std::to_string(length) + " exceeds the " + std::to_string(in.Left()) +
                  " bytes left");
    const std::string_view utf8 = in.Take(static_cast<std::size_t>(length));
    // Strings with another id are stepped over; the root is the one whose id the header named.
    if (objectId == rootId) {
      if (root) return fail("stream holds two root objects");
      root = Utf16::FromUtf8(utf8);
    }
  }
  if (!root) return fail("stream holds no root string");
  return root;
}

std::optional<std::string> SaveFile::Encode(std::string_view jsonUtf8, std::u16string_view key, std::string* error) {
  if (key.empty()) {
    SetError(error, "save key is empty");
    return std::nullopt;
  }
  try {
    const std::u16string scrambled = Utils::XOROperator(Utf16::FromUtf8(jsonUtf8), key);
    std::string bytes = EncodeNrbfString(scrambled);
    // Measured on the finished stream rather than the JSON, because a scrambled code unit can need
    // three UTF-8 bytes where the original character needed one.
    if (bytes.size() > MaxFileBytes) {
      SetError(error, "a save of " + std::to_string(bytes.size()) + " bytes is more than the " +
                          std::to_string(MaxFileBytes) + " a reader accepts");
      return std::nullopt;
    }
    return bytes;
  } catch (const std::exception& e) {
    SetError(error, std::string("cannot encode the save: ") + e.what());
    return std::nullopt;
  }
}

// Checks the shape of the stream but not that the text is JSON, so whether the key was the right
// one shows only when the caller parses the result.
std::optional<std::string> SaveFile::Decode(std::string_view bytes, std::u16string_view key, std::string* error) {
  if (key.empty()) {
    SetError(error, "save key is empty");
    return std::nullopt;
  }
  try {
    std::string reason;
    const std::optional<std::u16string> scrambled = DecodeNrbfString(bytes, &reason);
    if (!scrambled) {
      SetError(error, "damaged: " + reason);
      return std::nullopt;
    }
    return Utf16::ToUtf8(Utils::XOROperator(*scrambled, key));
  } catch (const std::exception& e) {
    SetError(error, std::string("cannot decode: ") + e.what());
    return std::nullopt;
  }
}

bool SaveFile::Write(const std::filesystem::path& path, std::string_view jsonUtf8, std::u16string_view key,
                     std::string* error) {
  std::string reason;
  // Encoding finishes before the disk is touched, so a save that cannot be encoded leaves the
  // existing file as it was.
  const auto bytes = Encode(jsonUtf8, key, &reason);
  if (!bytes) {
    SetError(error, "cannot write save file " + PathText(path) + ": " + reason);
    return false;
  }
  try {
    // Replace is given the same limit that ReadBytes applies, so what is written can be read back.
    return SaveHistory(path).Replace(*bytes, MaxFileBytes, error);
  } catch (const std::exception& e) {
    SetError(error, "cannot write save file " + PathText(path) + ": " + e.what());
    return false;
  }
}

std::optional<std::string> SaveFile::ReadBytes(const std::filesystem::path& path, std::string* error) {
  std::string reason;
  auto bytes = AtomicFile::Read(path, &reason, MaxFileBytes);
  // "cannot read "<path>": why" becomes "cannot read save file "<path>": why".
  if (!reason.empty() && reason.rfind("cannot read ", 0) == 0) reason.insert(12, "save file ");
  // Set even when empty: that clears an older message and tells a missing file from one that could
  // not be read.
  SetError(error, reason);
  return bytes;
}

std::optional<std::string> SaveFile::Read(const std::filesystem::path& path, std::u16string_view key,
                                          std::string* error) {
  // Cleared at the start so that a message from an earlier call is not taken for this one's.
  SetError(error, "");
  if (key.empty()) {
    SetError(error, "save key is empty");
    return std::nullopt;
  }
  const auto bytes = ReadBytes(path, error);
  if (!bytes) return std::nullopt;
  std::string reason;
  auto json = Decode(*bytes, key, &reason);
  if (!json) SetError(error, "save file " + PathText(path) + " is " + reason);
  return json;
}

// A null result covers two cases, told apart by the error text: empty means there was no file to
// keep, anything else that the attempt failed. The caller gets no message, so the log is where the
// reason appears.
std::optional<std::filesystem::path> SaveFile::KeepAside(const std::filesystem::path& path) {
  std::string error;
  auto kept = AtomicFile::KeepAside(path, &error);
  if (kept) Log::Warning("Kept unreadable save file " + PathText(path) + " aside as " + PathText(*kept));
  else if (error.empty())
    Log::Warning("No save file to keep aside at " + PathText(path));
  else
    Log::Error("Cannot keep save file " + PathText(path) + " aside: " + error);
  return kept;
}

}  // namespace hotel
