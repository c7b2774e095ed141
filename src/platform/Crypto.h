#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hotel {

class Crypto {
 public:
  // SHA-256 of the bytes, as 64 lowercase hexadecimal digits.
  static std::string Sha256Hex(std::string_view bytes);
  // Bytes from the operating system's cryptographically secure generator. Throws
  // std::runtime_error if the generator fails; it never falls back to weaker bytes.
  static std::vector<std::uint8_t> SecureRandomBytes(std::size_t n);
  // n secure random bytes as 2n lower-case hex digits (ids, keys).
  static std::string SecureRandomHex(std::size_t n);
};

}  // namespace hotel
