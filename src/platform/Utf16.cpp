/*
 * Converts text between UTF-8 bytes and UTF-16 units. Each direction decodes one code point at a
 * time and re-encodes it, holding no state between calls. Bad UTF-8 is replaced rather than
 * reported, so neither direction has an error result.
 */
#include "platform/Utf16.h"

#include <cstdint>

namespace hotel {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Above U+FFFF the value splits into two units of ten bits each: U+1F600 less 0x10000 is 0xF600,
// giving 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00.
void AppendCodePoint(std::u16string& out, std::uint32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

std::u16string Utf16::FromUtf8(std::string_view utf8) {
  std::u16string out;
  // Enough for any input: no byte yields more than one unit, and four-byte forms yield two.
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char lead = p[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int extra = 0;
    std::uint32_t cp = 0;
    // Bounds of the second byte rule out overlong forms and values above U+10FFFF.
    // Surrogates (ED A0..BF) are accepted on purpose: they are how lone units travel.
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      cp = lead & 0x0F;
      // After E0 a second byte below A0 would encode a value under U+0800, which has a shorter
      // form. F0 with 90 guards U+10000 likewise, and F4 with 8F caps the range at U+10FFFF.
      if (lead == 0xE0) lo = 0xA0;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      cp = lead & 0x07;
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= n) {
        ok = false;
        break;
      }
      const unsigned char b = p[j];
      const bool inRange = k == 0 ? (b >= lo && b <= hi) : IsContinuation(b);
      if (!inRange) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
    }
    if (!ok) {
      // The bytes read so far form one ill-formed subsequence; resume at the byte
      // that broke it.
      out.push_back(kReplacement);
      // The breaking byte is read again as a possible lead, so E2 82 41 gives U+FFFD and then 'A'.
      // j is at least i + 1, so the loop always moves on.
      i = j;
      continue;
    }
    AppendCodePoint(out, cp);
    i = j;
  }
  return out;
}

std::string Utf16::ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() + utf16.size() / 2);
  const std::size_t n = utf16.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t cp = utf16[i];
    // Only a high unit directly followed by a low one is joined: D83D DE00 becomes 0x10000 +
    // 0xF400 + 0x200 = U+1F600. The extra ++i then skips the low unit.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      // Includes lone surrogates, kept as their three-byte form.
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace hotel
