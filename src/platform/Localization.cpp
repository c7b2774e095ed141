/*
 * Looks up display texts in one table shared by the whole process, filled on demand from the
 * current engine's assets. A lookup first passes through EnsureLoaded, which takes over a new
 * engine's stored language and reads the texts again if the language or the assets folder changed.
 * Changing the language therefore only marks the table as stale. Translate also accepts a text
 * already shown in some language: it finds the key through per-language reverse tables, then looks
 * that key up in the current texts. Without an engine, whatever was read before stays in use.
 */
#include "platform/Localization.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/Engine.h"
#include "platform/KeyValueStorage.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/Resources.h"

namespace hotel {
namespace {
struct Table {
  std::string language = Localization::kDefaultLanguage;
  std::filesystem::path root;
  // True while `texts` holds the texts of `language` from `root`; clearing it makes the next
  // lookup read them again.
  bool loaded = false;
  // The transparent comparator lets a string_view be looked up without building a string.
  std::map<std::string, std::string, std::less<>> texts;
  // Each language's texts back to their keys, so a text shown in one language finds its
  // key again when the language changes. Read a language at a time, in name order, only
  // as far as a lookup needs: most texts are found in the first.
  std::filesystem::path reverseRoot;
  bool languagesListed = false;
  std::vector<std::string> languages;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> keyOfText;
  std::uint64_t engine = 0;  // the serial of the engine whose stored choice `language` holds
};
Table& TheTable() {
  static Table table;
  return table;
}

// A new engine brings its own stored choice (or the default).
void Sync(Table& table) {
  // Comparing serials means the stored choice is read once per engine, so a later SetLanguage is
  // not undone by the next lookup.
  if (!Engine::HasCurrent() || table.engine == Engine::Current().Serial()) return;
  table.engine = Engine::Current().Serial();
  const std::string stored = Engine::Current().Storage().GetString(Localization::kLanguageKey, "");
  // The stored string becomes part of a file name, so it passes the same check as a name given by
  // a caller.
  const std::string language = Localization::IsLanguageName(stored) ? stored : Localization::kDefaultLanguage;
  if (language != table.language) {
    table.language = language;
    table.loaded = false;
  }
}

// The texts of one language: its main table, then its feature tables in name order; a
// key given twice keeps its first text.
void ReadLanguage(const Resources& assets, const std::string& language,
                  const std::function<void(const std::string&, const std::string&)>& add) {
  std::vector<std::string> names{"strings/" + language};
  std::error_code ec;
  const auto folder = assets.root() / "strings" / language;
  std::vector<std::string> parts;
  // With the error code, a missing folder gives an empty walk instead of an exception: a language
  // needs no feature tables.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") parts.push_back(entry.path().stem().string());
  // Directory order is unspecified; sorting makes the same text win everywhere when two feature
  // tables share a key. A repeated key is still passed to `add`, and the callers' emplace is what
  // keeps the first.
  std::sort(parts.begin(), parts.end());
  for (const auto& part : parts) names.push_back("strings/" + language + "/" + part);
  for (const auto& name : names) {
    auto text = assets.LoadText(name);
    if (!text) continue;
    auto doc = ParseJsonBounded(*text);
    if (!doc.is_object()) {
      Log::Warning("string table '" + name + "' is not a JSON object");
      continue;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it->is_string()) add(it.key(), it->get<std::string>());
  }
}

using Reverse = std::map<std::string, std::string, std::less<>>;

// The reverse tables belong to one assets folder.
void SyncReverse(Table& table, const Resources& assets) {
  if (table.languagesListed && table.reverseRoot == assets.root()) return;
  table.languagesListed = true;
  table.reverseRoot = assets.root();
  table.languages = Localization::Languages();
  table.keyOfText.clear();
}

const Reverse& ReverseOf(Table& table, const Resources& assets, const std::string& language) {
  if (auto it = table.keyOfText.find(language); it != table.keyOfText.end()) return it->second;
  // The entry is made before reading, so a language without texts is not read again. Map
  // references stay valid while other languages are added.
  Reverse& reverse = table.keyOfText[language];
  ReadLanguage(assets, language, [&](const std::string& key, const std::string& text) {
    // When several keys share a text, the key read first keeps it.
    if (!text.empty()) reverse.emplace(text, key);
  });
  return reverse;
}

// The key of the first text equal to `text` in the first language that has it.
const std::string* KeyOfText(Table& table, std::string_view text) {
  const Resources* assets = Engine::HasCurrent() ? &Engine::Current().Assets() : nullptr;
  if (assets) SyncReverse(table, *assets);
  for (const auto& language : table.languages) {
    // Without an engine, only what was read before.
    if (!assets && !table.keyOfText.count(language)) continue;
    const Reverse& reverse = assets ? ReverseOf(table, *assets, language) : table.keyOfText[language];
    if (auto k = reverse.find(text); k != reverse.end()) return &k->second;
  }
  return nullptr;
}

// Sync has to come first, since it may change the language and clear `loaded`, which the check
// below relies on.
void EnsureLoaded(Table& table) {
  Sync(table);
  if (!Engine::HasCurrent()) return;
  const auto& assets = Engine::Current().Assets();
  if (table.loaded && table.root == assets.root()) return;
  table.loaded = true;
  table.root = assets.root();
  table.texts.clear();
  // The same pass gives the language's reverse table.
  SyncReverse(table, assets);
  // Asked only after SyncReverse, which may have emptied the reverse tables for a new folder. If a
  // lookup has already read this language, its reverse table is kept and only `texts` is filled.
  const bool listed = table.keyOfText.count(table.language) > 0;
  Reverse reverse;
  ReadLanguage(assets, table.language, [&](const std::string& key, const std::string& text) {
    table.texts.emplace(key, text);
    if (!listed && !text.empty()) reverse.emplace(text, key);
  });
  if (!listed) table.keyOfText.emplace(table.language, std::move(reverse));
}
}  // namespace

std::string Localization::Get(std::string_view key, std::string_view fallback) {
  Table& table = TheTable();
  EnsureLoaded(table);
  auto it = table.texts.find(key);
  return it != table.texts.end() ? it->second : std::string(fallback);
}

const std::string& Localization::Language() {
  // Only the stored choice is needed here, so no string table is read.
  Sync(TheTable());
  return TheTable().language;
}

bool Localization::IsLanguageName(std::string_view name) {
  // "en", "fr", "pt-BR": nothing that could name another file.
  if (name.size() < 2 || name.size() > 8) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // A hyphen needs at least two letters before it and something after it: "pt-BR" passes with
    // its hyphen at index 2, while "a-b" and "en-" fail.
    if (!letter && !(c == '-' && i >= 2 && i + 1 < name.size())) return false;
  }
  return true;
}

bool Localization::Has(std::string_view key) {
  Table& table = TheTable();
  EnsureLoaded(table);
  return table.texts.find(key) != table.texts.end();
}

std::vector<std::string> Localization::Languages() {
  std::vector<std::string> out;
  if (!Engine::HasCurrent()) return out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Engine::Current().Assets().root() / "strings", ec)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() == ".json" && IsLanguageName(stem)) out.push_back(stem);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string Localization::Translate(std::string_view text) {
  Table& table = TheTable();
  EnsureLoaded(table);
  if (text.empty()) return std::string(text);
  // A key of the current language wins over a text. Otherwise, with French current and "yes"
  // mapped to "Yes" in en and "Oui" in fr, "Yes" leads to the key "yes" and so to "Oui". If the
  // key has no text in the current language, the input comes back unchanged.
  if (auto it = table.texts.find(text); it != table.texts.end()) return it->second;
  if (const std::string* key = KeyOfText(table, text))
    if (auto it = table.texts.find(*key); it != table.texts.end()) return it->second;
  return std::string(text);
}

void Localization::ChooseLanguage(std::string language) {
  SetLanguage(std::move(language));
  // Stores what SetLanguage settled on, not the argument, so an unusable name is kept as the
  // default.
  if (Engine::HasCurrent()) Engine::Current().Storage().SetString(kLanguageKey, TheTable().language);
}

void Localization::SetLanguage(std::string language) {
  Table& table = TheTable();
  // Takes over a new engine's stored choice now; left to the next lookup, it would replace the
  // language set here.
  Sync(table);
  if (!IsLanguageName(language)) language = kDefaultLanguage;
  if (language == table.language) return;
  table.language = std::move(language);
  table.loaded = false;
}

std::string Localization::Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> list(args);
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and takes no argument.
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      const auto close = pattern.find('}', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        std::size_t index = 0;
        bool digits = true;
        for (std::size_t k = i + 1; k < close; ++k) {
          // At most seven digits are accepted, which keeps the index from overflowing.
          if (pattern[k] < '0' || pattern[k] > '9' || close - i > 8) {
            digits = false;
            break;
          }
          index = index * 10 + static_cast<std::size_t>(pattern[k] - '0');
        }
        // Format("{1} of {0}", {"9", "3"}) gives "3 of 9". Inserted text is not scanned again, so
        // braces in an argument stay as they are.
        if (digits && index < list.size()) {
          out += list[index];
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

}  // namespace hotel
