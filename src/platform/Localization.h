#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace hotel {

// Texts by key in the current language, from assets/strings/<lang>.json and every
// assets/strings/<lang>/*.json (JSON objects of key to text; one file per feature). A key missing from the table gives
// the caller's fallback.
class Localization {
 public:
  static constexpr const char* kDefaultLanguage = "en";
  // The player's choice in key-value storage; an engine starts in it.
  static constexpr const char* kLanguageKey = "language";

  static std::string Get(std::string_view key, std::string_view fallback);
  static bool Has(std::string_view key);
  static const std::string& Language();
  // Switches the language; its table is read on the next lookup. A name that is not a
  // language name ("en", "pt-BR") gives the default.
  static void SetLanguage(std::string language);
  // Switches and keeps the choice for later runs.
  static void ChooseLanguage(std::string language);
  static bool IsLanguageName(std::string_view name);
  // The languages with a table in assets/strings, by name.
  static std::vector<std::string> Languages();
  // A text as authored (a key, or a key's text in any language) in the current
  // language; any other text as it stands.
  static std::string Translate(std::string_view text);

  // Composite format: "{0}", "{1}" ... replaced by the arguments; "{{" and "}}" are
  // literal braces; a placeholder without an argument stays as written.
  static std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);
};

}  // namespace hotel
