/*
 * Reads JSON in one pass over the buffer and builds the nlohmann values in place, with a stack of
 * open containers instead of recursion. Parse alternates between two steps: fill the value that
 * `slot` points at, then close containers or choose the next slot. The helpers move the read
 * position past what they accept, and their first failure ends the parse. ParseJsonText then
 * replaces the partial tree with a discarded value.
 */
#include "platform/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace hotel {
namespace {

using Json = nlohmann::json;

// Reads are checked against end_, so the text needs no terminator. It is not copied and must
// outlive the parser. Each parser serves one text, as nothing moves p_ back to the start.
class Parser {
 public:
  Parser(std::string_view text, int maxDepth) : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

  // Tells the depth limit apart from malformed text, since both make Parse return false.
  bool tooDeep = false;

  bool Parse(Json& root) {
    // No JSON value starts with this byte, so an incomplete mark is an error.
    if (p_ < end_ && static_cast<unsigned char>(*p_) == 0xEF) {
      if (end_ - p_ < 3 || static_cast<unsigned char>(p_[1]) != 0xBB || static_cast<unsigned char>(p_[2]) != 0xBF)
        return false;
      p_ += 3;
    }
    // These pointers lead into the tree being built. They stay valid because an array grows only
    // after the container inside it has been closed.
    std::vector<Json*> open;
    Json* slot = &root;
    while (true) {
      // A value into *slot.
      SkipSpace();
      if (p_ == end_) return false;
      switch (*p_) {
        case '{':
        case '[': {
          const bool object = *p_ == '{';
          // Empty containers count as well. With a limit of 1, "[1]" passes and "[[]]" fails at
          // the second bracket; with 0 only plain values pass.
          if (static_cast<int>(open.size()) + 1 > maxDepth_) {
            tooDeep = true;
            return false;
          }
          ++p_;
          *slot = object ? Json::object() : Json::array();
          SkipSpace();
          // An empty container is already a finished value and is not pushed. A closing bracket
          // after a comma is not accepted, so "[1,]" fails.
          if (p_ < end_ && *p_ == (object ? '}' : ']')) {
            ++p_;
            break;
          }
          open.push_back(slot);
          if (object) {
            if (!(slot = Member(*slot))) return false;
          } else {
            auto& list = *slot->get_ptr<Json::array_t*>();
            // The element starts as null and is filled on the next round of the outer loop.
            slot = &list.emplace_back();
          }
          continue;
        }
        case '"': {
          std::string s;
          if (!String(s)) return false;
          *slot = std::move(s);
          break;
        }
        case 't':
          if (!Literal("true")) return false;
          *slot = true;
          break;
        case 'f':
          if (!Literal("false")) return false;
          *slot = false;
          break;
        case 'n':
          if (!Literal("null")) return false;
          *slot = nullptr;
          break;
        default:
          if (!Number(*slot)) return false;
          break;
      }
      // After a value: the next member or element, or the end of containers.
      while (true) {
        SkipSpace();
        // Other text after the root value, as in "1 2", is an error.
        if (open.empty()) return p_ == end_ || *p_ == '\0';
        if (p_ == end_) return false;
        Json* container = open.back();
        const bool object = container->is_object();
        if (*p_ == ',') {
          ++p_;
          if (object) {
            SkipSpace();
            if (!(slot = Member(*container))) return false;
          } else {
            slot = &container->get_ptr<Json::array_t*>()->emplace_back();
          }
          break;
        }
        if (*p_ != (object ? '}' : ']')) return false;
        ++p_;
        open.pop_back();
      }
    }
  }

 private:
  const char* p_;
  const char* end_;
  int maxDepth_;

  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool Literal(std::string_view word) {
    // What follows the word is not looked at here; "nullx" fails in the step after the value.
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  // A key and its colon; the slot of its value (a repeated key's value is replaced).
  Json* Member(Json& object) {
    if (p_ == end_ || *p_ != '"') return nullptr;
    std::string key;
    if (!String(key)) return nullptr;
    SkipSpace();
    if (p_ == end_ || *p_ != ':') return nullptr;
    ++p_;
    auto& map = *object.get_ptr<Json::object_t*>();
    // A key greater than the last one must be new and belongs at the end, so keys that arrive in
    // sorted order need no search. Other keys take the lookup below.
    if (map.empty() || map.rbegin()->first < key) return &map.emplace_hint(map.end(), std::move(key), Json())->second;
    auto [it, added] = map.try_emplace(std::move(key));
    if (!added) it->second = Json();
    return &it->second;
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hex digits after "\u"; -1 when they are not.
  int CodeUnit() {
    // p_ moves only on success. "00e9" gives 14 * 16 + 9 = 233, and the largest result is 65535,
    // so -1 is free to mean failure.
    if (end_ - p_ < 4) return -1;
    int v = 0;
    for (int i = 0; i < 4; ++i) {
      const int d = Hex(p_[i]);
      if (d < 0) return -1;
      v = v * 16 + d;
    }
    p_ += 4;
    return v;
  }

  static bool In(unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; }

  // The bytes of one well-formed UTF-8 sequence starting at p_ (its lead byte >= 0x80).
  int Utf8Length() const {
    const auto* u = reinterpret_cast<const unsigned char*>(p_);
    const std::ptrdiff_t left = end_ - p_;
    const unsigned char c = u[0];
    // False past the end of the text, so a sequence cut short gives length 0.
    auto cont = [&](std::ptrdiff_t i, unsigned lo = 0x80, unsigned hi = 0xBF) { return i < left && In(u[i], lo, hi); };
    if (In(c, 0xC2, 0xDF)) return cont(1) ? 2 : 0;
    // The narrower ranges for the second byte refuse longer encodings than needed (after E0 and
    // F0), surrogates (after ED) and values above 10FFFF (after F4).
    if (c == 0xE0) return cont(1, 0xA0, 0xBF) && cont(2) ? 3 : 0;
    if (In(c, 0xE1, 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90, 0xBF) && cont(2) && cont(3) ? 4 : 0;
    if (In(c, 0xF1, 0xF3)) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
  }

  // 0x20AC takes the three-byte branch: its top 4 bits give E2, the middle 6 give 82 and the low 6
  // give AC.
  static void AppendCodePoint(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp <= 0x7FF) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0xFFFF) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // A string from its opening quote on.
  bool String(std::string& out) {
    ++p_;
    while (true) {
      // Plain ASCII is gathered as a run and appended in one go; the loop stops at a quote,
      // backslash, control character or non-ASCII byte.
      const char* run = p_;
      while (p_ < end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
        ++p_;
      }
      out.append(run, p_);
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      // Raw control characters, line breaks included, must be written as escapes.
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const int n = Utf8Length();
        if (n == 0) return false;
        out.append(p_, static_cast<std::size_t>(n));
        p_ += n;
        continue;
      }
      // An escape.
      if (++p_ == end_) return false;
      const char e = *p_++;
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          const int first = CodeUnit();
          if (first < 0) return false;
          std::uint32_t cp = static_cast<std::uint32_t>(first);
          // The first half of a surrogate pair must be followed directly by an escaped second
          // half.
          if (first >= 0xD800 && first <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            const int second = CodeUnit();
            // Also catches the -1 of a failed CodeUnit.
            if (second < 0xDC00 || second > 0xDFFF) return false;
            // Joins both halves and removes their offsets in one subtraction: D83D and DE00 give
            // 360F400 + DE00 - 35FDC00 = 1F600 in hex.
            cp = (static_cast<std::uint32_t>(first) << 10) + static_cast<std::uint32_t>(second) - 0x35FDC00u;
          } else if (first >= 0xDC00 && first <= 0xDFFF) {
            return false;
          }
          AppendCodePoint(out, cp);
          break;
        }
        default:
          return false;
      }
    }
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // Whole numbers become unsigned, or signed after a minus; the rest become doubles. Any character
  // that starts no other value also lands here and fails the digit test.
  bool Number(Json& out) {
    const char* start = p_;
    const bool negative = p_ < end_ && *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !Digit(*p_)) return false;
    // Whole digits, as a magnitude while it fits.
    std::uint64_t magnitude = 0;
    bool overflow = false;
    // A leading zero stands alone: "01" leaves the 1 unread, and the step after the value refuses
    // it.
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ < end_ && Digit(*p_)) {
        const auto d = static_cast<std::uint64_t>(*p_ - '0');
        // Tested before multiplying, which would wrap. At 1844674407370955161 a next digit 5 still
        // fits and a 6 does not. After an overflow the digits are still read, for the double.
        if (magnitude > (UINT64_MAX - d) / 10) overflow = true;
        else
          magnitude = magnitude * 10 + d;
        ++p_;
      }
    }
    bool integral = true;
    if (p_ < end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ < end_ && Digit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ < end_ && Digit(*p_)) ++p_;
    }
    if (integral && !overflow) {
      if (!negative) {
        out = magnitude;
        return true;
      }
      if (magnitude <= std::uint64_t{1} << 63) {
        // The magnitude 2^63 has no positive signed form to negate, so it is handled apart.
        out = magnitude == std::uint64_t{1} << 63 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
        return true;
      }
    }
    // Fractions, exponents and integers too big for 64 bits are doubles, correctly rounded.
    double value = 0;
    const auto r = std::from_chars(start, p_, value);
    // This result does not say whether the number was too big or too small. strtod does, but needs
    // a terminated copy: "1e-400" ends up at or near zero, while "1e400" becomes infinite and is
    // refused below.
    if (r.ec == std::errc::result_out_of_range) {
      const std::string copy(start, p_);
      value = std::strtod(copy.c_str(), nullptr);
    } else if (r.ec != std::errc() || r.ptr != p_) {
      return false;
    }
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
  }
};

}  // namespace

bool ParseJsonText(std::string_view text, Json& out, int maxDepth, bool* tooDeep) {
  Parser parser(text, maxDepth);
  const bool ok = parser.Parse(out);
  // Written on success too, so the caller need not clear it first; null is allowed.
  if (tooDeep) *tooDeep = parser.tooDeep;
  if (!ok) out = Json(Json::value_t::discarded);
  return ok;
}

}  // namespace hotel
