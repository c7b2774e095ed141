#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace hotel {

// Texts by key in the current language, from assets/strings/<lang>.json and every
// assets/strings/<lang>/*.json (JSON objects of key to text; one file per feature). A key missing from the table gives the caller's fallback.
class Localization {
 public:
  static constexpr const char* kDefaultLanguage = "en";

  static std::string Get(std::string_view key, std::string_view fallback);
  static const std::string& Language();
  // Switches the language; its table is read on the next lookup.
  static void SetLanguage(std::string language);

  // Composite format: "{0}", "{1}" ... replaced by the arguments; "{{" and "}}" are
  // literal braces; a placeholder without an argument stays as written.
  static std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);
};

}  // namespace hotel
