#pragma once
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/JsonText.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Record.h"

namespace hotel {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Resolves names in data (object paths, asset names) while reading scene files.
class JsonReadContext {
 public:
  virtual ~JsonReadContext() = default;
  virtual Object* ResolveObjectPath(std::string_view path) const { return nullptr; }
  // A component of the object at `path`, chosen by the caller's type test.
  virtual Object* ResolveAsset(std::string_view name) const { return nullptr; }
};

// What a record read found wrong, by field path ("items[3].level"): values of the wrong
// type or out of range, and declared fields the text lacks. Unknown keys are not listed.
struct JsonReadReport {
  std::vector<std::string> failed;
  std::vector<std::string> missing;
  // Off where absent fields are the norm (scene files set only what they change).
  bool listMissing = true;
  bool clean() const { return failed.empty() && missing.empty(); }
  // The first few paths of each kind, for one log line.
  std::string Summary(std::size_t most = 4) const {
    std::string out;
    auto list = [&](const char* label, const std::vector<std::string>& paths) {
      if (paths.empty()) return;
      if (!out.empty()) out += "; ";
      out += label;
      for (std::size_t i = 0; i < paths.size() && i < most; ++i) out += (i ? ", " : " ") + paths[i];
      if (paths.size() > most) out += " and " + std::to_string(paths.size() - most) + " more";
    };
    list("unreadable", failed);
    list("missing", missing);
    return out;
  }
};

// Deeper documents are refused before parsing: every copy and walk of a JSON value is
// recursive, so depth is what bounds the stack. Real files nest fewer than 20 levels.
inline constexpr int kMaxJsonDepth = 200;
// Longer lists in a record are refused. Above what a save of the largest size the game
// writes can hold (two bytes an entry at least), so nothing written is ever refused.
inline constexpr std::size_t kMaxRecordListEntries = std::size_t{1} << 25;

// How deep arrays and objects nest in a JSON text, strings skipped; stops counting
// once `limit` is passed.
inline int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest && (deepest = depth) > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Parses JSON text with its nesting bounded; a discarded value (with a message) when the
// text is not valid JSON or nests too deeply. Never throws.
inline Json ParseJsonBounded(std::string_view text, std::string* error = nullptr) {
  Json doc;
  bool tooDeep = false;
  if (ParseJsonText(text, doc, kMaxJsonDepth, &tooDeep)) return doc;
  // Which message: the depth of the whole text counts, wherever the text went wrong.
  if (error)
    *error = tooDeep || JsonNestingDepth(text) > kMaxJsonDepth
                 ? "JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels"
                 : "not valid JSON";
  return doc;
}

template <class T>
concept JsonRecord = requires(T& t) {
  T::VisitFields(t, [](const char*, auto&) {});
};

// Extension point: specialise for types that are neither records nor built-in.
template <class T, class = void>
struct JsonTraits;

namespace json_detail {

inline double FloatToDouble(float f) {
  // Keeps 0.1f as 0.1 in the text instead of 0.100000001490116.
  if (!std::isfinite(f)) return 0.0;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  std::from_chars(buf, r.ptr, d);
  return d;
}

template <class T>
void Write(OrderedJson& out, const T& value);
template <class T>
bool Read(const Json& in, T& value, const JsonReadContext* ctx);
struct ReadTrace;
template <class T>
bool Read(const Json& in, T& value, const JsonReadContext* ctx, ReadTrace* trace);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
void Write(OrderedJson& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out = value;
  } else if constexpr (std::is_enum_v<T>) {
    out = static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_integral_v<T>) {
    out = value;
  } else if constexpr (std::is_same_v<T, float>) {
    out = FloatToDouble(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    out = std::isfinite(value) ? static_cast<double>(value) : 0.0;
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = value;
  } else if constexpr (IsVector<T>::value) {
    out = OrderedJson::array();
    for (const auto& item : value) {
      OrderedJson j;
      Write(j, item);
      out.push_back(std::move(j));
    }
  } else if constexpr (IsStdArray<T>::value) {
    out = OrderedJson::array();
    for (const auto& item : value) {
      OrderedJson j;
      Write(j, item);
      out.push_back(std::move(j));
    }
  } else if constexpr (IsOptional<T>::value) {
    if (value) Write(out, *value);
    else
      out = nullptr;
  } else if constexpr (JsonRecord<T>) {
    out = OrderedJson::object();
    T::VisitFields(value, [&](const char* name, const auto& field) { Write(out[name], field); });
  } else {
    JsonTraits<T>::Write(out, value);
  }
}

template <class T>
bool ReadInteger(const Json& in, T& value) {
  if (in.is_number_integer()) {
    if (in.is_number_unsigned()) {
      const auto u = in.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
      value = static_cast<T>(u);
      return true;
    }
    const auto i = in.get<std::int64_t>();
    if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        i > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
      return false;
    value = static_cast<T>(i);
    return true;
  }
  if (in.is_number_float()) {
    const double d = in.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d > static_cast<double>(std::numeric_limits<T>::max()))
      return false;
    value = static_cast<T>(d);
    return true;
  }
  return false;
}

// Where a read is in the document, and what it found wrong; only kept when asked for.
// The place is kept as steps and only spelled out for a report, so that a read that
// goes well builds no strings.
struct ReadTrace {
  struct Step {
    const char* name;  // a field, or null for a list entry
    std::size_t index;
  };
  JsonReadReport* report = nullptr;
  std::vector<Step> steps;

  std::string Path() const {
    std::string path;
    for (const Step& s : steps) {
      if (s.name) {
        if (!path.empty()) path += '.';
        path += s.name;
      } else {
        path += "[" + std::to_string(s.index) + "]";
      }
    }
    return path;
  }
  void Fail() const {
    if (report) report->failed.push_back(steps.empty() ? std::string("(root)") : Path());
  }
  void Missing(const char* name) const {
    if (report && report->listMissing)
      report->missing.push_back(steps.empty() ? std::string(name) : Path() + "." + name);
  }
};

template <class T>
bool Read(const Json& in, T& value, const JsonReadContext* ctx, ReadTrace* trace);

// Reads one part of a document; a failure is reported at its path.
template <class T>
void ReadPart(const Json& in, T& value, const JsonReadContext* ctx, ReadTrace* trace, const char* name,
              std::size_t index) {
  if (!trace || !trace->report) {
    Read(in, value, ctx, trace);
    return;
  }
  trace->steps.push_back({name, index});
  if (!Read(in, value, ctx, trace)) trace->Fail();
  trace->steps.pop_back();
}

// Reads `in` into `value`; on a type mismatch leaves `value` as it was and says false.
template <class T>
bool Read(const Json& in, T& value, const JsonReadContext* ctx, ReadTrace* trace) {
  if constexpr (std::is_same_v<T, bool>) {
    if (in.is_boolean()) return value = in.get<bool>(), true;
    if (in.is_number_integer()) return value = in.get<std::int64_t>() != 0, true;
    return false;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!ReadInteger(in, raw)) return false;
    value = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(in, value);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!in.is_number()) return false;
    const double d = in.get<double>();
    if constexpr (std::is_same_v<T, float>) {
      if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    }
    value = static_cast<T>(d);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!in.is_string()) return false;
    value = in.get<std::string>();
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!in.is_array() || in.size() > kMaxRecordListEntries) return false;
    T out;
    out.reserve(in.size());
    std::size_t i = 0;
    for (const auto& item : in) {
      typename T::value_type v{};
      ReadPart(item, v, ctx, trace, nullptr, i++);
      out.push_back(std::move(v));
    }
    value = std::move(out);
    return true;
  } else if constexpr (IsStdArray<T>::value) {
    // Fixed size: the first entries are read, missing ones keep their value.
    if (!in.is_array()) return false;
    for (std::size_t i = 0; i < value.size() && i < in.size(); ++i) ReadPart(in[i], value[i], ctx, trace, nullptr, i);
    return true;
  } else if constexpr (IsOptional<T>::value) {
    if (in.is_null()) return value.reset(), true;
    typename T::value_type v{};
    if (!Read(in, v, ctx, trace)) return false;
    value = std::move(v);
    return true;
  } else if constexpr (JsonRecord<T>) {
    if (!in.is_object()) return false;
    T::VisitFields(value, [&](const char* name, auto& field) {
      auto it = in.find(name);
      if (it != in.end()) ReadPart(*it, field, ctx, trace, name, 0);
      else if (trace)
        trace->Missing(name);
    });
    return true;
  } else {
    return JsonTraits<T>::Read(in, value, ctx);
  }
}

template <class T>
bool Read(const Json& in, T& value, const JsonReadContext* ctx) {
  return Read(in, value, ctx, static_cast<ReadTrace*>(nullptr));
}

}  // namespace json_detail

template <>
struct JsonTraits<Vec3> {
  static void Write(OrderedJson& out, const Vec3& v) {
    out = OrderedJson{{"x", json_detail::FloatToDouble(v.x)},
                      {"y", json_detail::FloatToDouble(v.y)},
                      {"z", json_detail::FloatToDouble(v.z)}};
  }
  static bool Read(const Json& in, Vec3& v, const JsonReadContext*) {
    if (in.is_array() && in.size() >= 2 && in.size() <= 3) {
      for (auto& c : in)
        if (!c.is_number()) return false;
      v = {in[0].get<float>(), in[1].get<float>(), in.size() == 3 ? in[2].get<float>() : 0.f};
      return true;
    }
    if (!in.is_object()) return false;
    Vec3 out = v;
    auto get = [&](const char* k, float& f) {
      if (auto it = in.find(k); it != in.end() && it->is_number()) f = it->get<float>();
    };
    get("x", out.x);
    get("y", out.y);
    get("z", out.z);
    v = out;
    return true;
  }
};

template <>
struct JsonTraits<Vec2> {
  static void Write(OrderedJson& out, const Vec2& v) {
    out = OrderedJson{{"x", json_detail::FloatToDouble(v.x)}, {"y", json_detail::FloatToDouble(v.y)}};
  }
  static bool Read(const Json& in, Vec2& v, const JsonReadContext* ctx) {
    Vec3 t(v.x, v.y, 0);
    if (!JsonTraits<Vec3>::Read(in, t, ctx)) return false;
    v = {t.x, t.y};
    return true;
  }
};

// Compact JSON text of a record (fields in declaration order, every field present).
template <class T>
std::string ToJson(const T& value) {
  OrderedJson j;
  json_detail::Write(j, value);
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class T>
OrderedJson ToJsonValue(const T& value) {
  OrderedJson j;
  json_detail::Write(j, value);
  return j;
}

// Fills `value` from JSON text: present fields by name, missing ones keep their value,
// unknown keys ignored. False (with a message) when the text is not a JSON value of
// the record's shape; `value` may then be partly filled. With a report, every field
// that could not be read and every declared field the text lacks is listed there.
template <class T>
bool FromJson(std::string_view text, T& value, std::string* error = nullptr, const JsonReadContext* ctx = nullptr,
              JsonReadReport* report = nullptr) {
  Json doc = ParseJsonBounded(text, error);
  if (doc.is_discarded()) return false;
  json_detail::ReadTrace trace{report, {}};
  if (!json_detail::Read(doc, value, ctx, &trace)) {
    if (error) *error = "JSON does not have the expected shape";
    return false;
  }
  return true;
}

template <class T>
bool FromJsonValue(const Json& doc, T& value, const JsonReadContext* ctx = nullptr) {
  return json_detail::Read(doc, value, ctx);
}

}  // namespace hotel
