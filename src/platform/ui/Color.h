/*
 * Holds a colour as four floats and converts it to and from JSON. Write emits a four-number array,
 * while Read also takes objects and hex strings, choosing by the JSON type. A bad array or string
 * is refused with the colour left as it was, whereas an object changes just the channels it names.
 * Numbers read from JSON are clamped, but the constructors store what they are given.
 */
#pragma once
#include <cstdint>
#include <string>

#include "platform/Math.h"
#include "platform/RecordJson.h"

namespace hotel {

// An RGBA colour, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline Color Lerp(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// In data: [r, g, b] or [r, g, b, a] (0..1), {"r", "g", "b", "a"}, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct JsonTraits<Color> {
  static void Write(OrderedJson& out, const Color& c) {
    using json_detail::FloatToDouble;
    out = OrderedJson::array({FloatToDouble(c.r), FloatToDouble(c.g), FloatToDouble(c.b), FloatToDouble(c.a)});
  }
  static bool Read(const Json& in, Color& c, const JsonReadContext*) {
    if (in.is_array()) {
      if (in.size() < 3 || in.size() > 4) return false;
      // Alpha starts at 1, so a three-number array gives an opaque colour.
      float v[4] = {1, 1, 1, 1};
      for (std::size_t i = 0; i < in.size(); ++i) {
        if (!in[i].is_number()) return false;
        v[i] = Clamp01(in[i].get<float>());
      }
      c = {v[0], v[1], v[2], v[3]};
      return true;
    }
    if (in.is_object()) {
      // Starting from the current colour keeps channels that are absent or not numbers: {"a": 0.5}
      // on opaque red gives half-transparent red.
      Color out = c;
      auto get = [&](const char* k, float& f) {
        if (auto it = in.find(k); it != in.end() && it->is_number()) f = Clamp01(it->get<float>());
      };
      get("r", out.r);
      get("g", out.g);
      get("b", out.b);
      get("a", out.a);
      c = out;
      return true;
    }
    if (in.is_string()) return ParseHex(in.get<std::string>(), c);
    return false;
  }
  static bool ParseHex(const std::string& s, Color& c) {
    // Seven or nine characters, counting the '#', leave three or four complete pairs of digits.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    auto nibble = [](char ch) -> int {
      if (ch >= '0' && ch <= '9') return ch - '0';
      if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
      if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
      return -1;
    };
    float v[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, k = 0; i + 1 < s.size(); i += 2, ++k) {
      const int hi = nibble(s[i]), lo = nibble(s[i + 1]);
      if (hi < 0 || lo < 0) return false;
      // For "#FF8000" the pairs are 255, 128 and 0, giving 1, about 0.502 and 0, with alpha still
      // 1.
      v[k] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    c = {v[0], v[1], v[2], v[3]};
    return true;
  }
};

}  // namespace hotel
