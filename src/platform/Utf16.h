#pragma once
#include <string>
#include <string_view>

namespace hotel {

// Conversions between UTF-8 and UTF-16 code units.
//
// Game text is UTF-16 where it must match 16-bit code-unit arithmetic (the save
// scrambling works on code units). The conversion is lossless: a lone surrogate is
// written as its three-byte generalized UTF-8 form and read back as the same unit, so
// any sequence of 16-bit units survives ToUtf8 then FromUtf8 unchanged.
class Utf16 {
 public:
  // Ill-formed UTF-8 becomes U+FFFD, one per maximal ill-formed subsequence.
  static std::u16string FromUtf8(std::string_view utf8);
  static std::string ToUtf8(std::u16string_view utf16);
};

}  // namespace hotel
