#include "platform/Localization.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace hotel {
namespace {
struct Table {
  std::string language = Localization::kDefaultLanguage;
  std::filesystem::path root;
  bool loaded = false;
  std::map<std::string, std::string, std::less<>> texts;
};
Table& TheTable() {
  static Table table;
  return table;
}

void EnsureLoaded(Table& table) {
  if (!Engine::HasCurrent()) return;
  const auto& assets = Engine::Current().Assets();
  if (table.loaded && table.root == assets.root()) return;
  table.loaded = true;
  table.root = assets.root();
  table.texts.clear();
  // The language's main table, then one table per feature in strings/<lang>/, in name
  // order; a key given twice keeps its first text.
  std::vector<std::string> names{"strings/" + table.language};
  std::error_code ec;
  const auto folder = assets.root() / "strings" / table.language;
  std::vector<std::string> parts;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") parts.push_back(entry.path().stem().string());
  std::sort(parts.begin(), parts.end());
  for (const auto& part : parts) names.push_back("strings/" + table.language + "/" + part);
  for (const auto& name : names) {
    auto text = assets.LoadText(name);
    if (!text) continue;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
      Log::Warning("string table '" + name + "' is not a JSON object");
      continue;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it->is_string()) table.texts.emplace(it.key(), it->get<std::string>());
  }
}
}  // namespace

std::string Localization::Get(std::string_view key, std::string_view fallback) {
  Table& table = TheTable();
  EnsureLoaded(table);
  auto it = table.texts.find(key);
  return it != table.texts.end() ? it->second : std::string(fallback);
}

const std::string& Localization::Language() { return TheTable().language; }

void Localization::SetLanguage(std::string language) {
  Table& table = TheTable();
  if (language.empty()) language = kDefaultLanguage;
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
          if (pattern[k] < '0' || pattern[k] > '9' || close - i > 8) {
            digits = false;
            break;
          }
          index = index * 10 + static_cast<std::size_t>(pattern[k] - '0');
        }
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
