// The game's own string tables: every English key has a text in every other language.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Resources.h"

namespace hotel::test {
namespace {

// Checks the string tables in two passes: first that each table of each language parses as an
// object of non-empty texts, then that each English key resolves in the other languages with the
// same numbered placeholders. The second pass reads the English tables straight from the assets,
// keeping the table name for the failure message, but asks the other languages through
// Localization. The chosen language is shared static state, so the fixture sets it back to the
// default after each test.
struct Entry {
  std::string table;  // "strings/en/upgrade"
  std::string key;
  std::string text;
};

// "{0}", "{1}"... as Localization::Format fills them; "{{" and "}}" are literal braces.
std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A doubled brace is consumed as a pair before a single one is considered. In "{{{0}}}"
    // positions 0 and 1 are skipped as a literal, and "{0}" is then found at position 2.
    if ((text[i] == '{' || text[i] == '}') && i + 1 < text.size() && text[i + 1] == text[i]) {
      ++i;
      continue;
    }
    if (text[i] != '{') continue;
    std::size_t end = i + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // At least one digit and a closing brace are required, so "{}", "{x}" and an unfinished "{12"
    // add nothing. Being a set, the result ignores order and repeats, which leaves a translation
    // free to reorder its placeholders.
    if (end > i + 1 && end < text.size() && text[end] == '}') out.insert(text.substr(i, end - i + 1));
  }
  return out;
}

std::string Joined(const std::set<std::string>& s) {
  std::string out;
  for (const auto& p : s) out += (out.empty() ? "" : " ") + p;
  return out.empty() ? "none" : out;
}

// A language's main table, then its feature tables in name order, as the game reads them.
std::vector<std::string> TablesOf(const Resources& assets, const std::string& language) {
  std::vector<std::string> names{"strings/" + language};
  std::vector<std::string> parts;
  // With an error code a missing folder gives an empty range instead of an exception, so a
  // language without feature tables yields just its main table.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(assets.root() / "strings" / language, ec))
    if (e.path().extension() == ".json") parts.push_back(e.path().stem().string());
  // Directory iteration has no defined order.
  std::sort(parts.begin(), parts.end());
  for (const auto& p : parts) names.push_back("strings/" + language + "/" + p);
  return names;
}

class TranslationCoverage : public ::testing::Test {
 protected:
  // The body runs before the members are destroyed, so the engine still exists here.
  ~TranslationCoverage() override { Localization::SetLanguage(Localization::kDefaultLanguage); }
  Engine engine{EngineOptions{}};
};

// A table that does not parse is dropped whole by the game, without a word on screen.
TEST_F(TranslationCoverage, EveryTableOfEveryLanguageIsAnObjectOfTexts) {
  const auto languages = Localization::Languages();
  ASSERT_NE(std::find(languages.begin(), languages.end(), "en"), languages.end());
  for (const auto& language : languages)
    for (const auto& name : TablesOf(engine.Assets(), language)) {
      auto text = engine.Assets().LoadText(name);
      ASSERT_TRUE(text) << name;
      // With exceptions off, broken JSON gives a discarded value, which fails the object check
      // below.
      auto doc = nlohmann::json::parse(*text, nullptr, false);
      ASSERT_TRUE(doc.is_object()) << name << " is not a JSON object";
      for (auto it = doc.begin(); it != doc.end(); ++it)
        EXPECT_TRUE(it->is_string() && !it->get<std::string>().empty()) << name << ": " << it.key();
    }
}

// A feature that lands with English only shows up here by its missing keys.
TEST_F(TranslationCoverage, EveryEnglishKeyHasATextInEveryLanguageWithTheSamePlaceholders) {
  std::vector<Entry> english;
  for (const auto& name : TablesOf(engine.Assets(), "en")) {
    // A table that cannot be loaded becomes empty text, which does not parse and so stops the test
    // at the next assert.
    auto doc = nlohmann::json::parse(engine.Assets().LoadText(name).value_or(""), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << name;
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it->is_string()) english.push_back({name, it.key(), it->get<std::string>()});
  }
  ASSERT_FALSE(english.empty());

  for (const auto& language : Localization::Languages()) {
    if (language == "en") continue;
    Localization::SetLanguage(language);
    ASSERT_EQ(Localization::Language(), language);
    // Gathered over the whole language, so one run lists every gap.
    std::string missing, mismatched;
    for (const Entry& e : english) {
      if (!Localization::Has(e.key)) {
        missing += "\n  " + e.table + ": " + e.key;
        continue;
      }
      const auto want = Placeholders(e.text);
      const auto got = Placeholders(Localization::Get(e.key, ""));
      if (want != got)
        mismatched += "\n  " + e.table + ": " + e.key + " has " + Joined(got) + ", English " + Joined(want);
    }
    EXPECT_TRUE(missing.empty()) << language << " has no text for:" << missing;
    EXPECT_TRUE(mismatched.empty()) << language << " placeholders differ:" << mismatched;
  }
}

TEST(TranslationPlaceholders, AreTheNumberedOnesFormatFills) {
  const std::pair<const char*, std::set<std::string>> cases[] = {
      {"Level {0} of {1}", {"{0}", "{1}"}},
      {"{1} then {0} and {0}", {"{0}", "{1}"}},
      {"{{0}} stays literal", {}},
      {"{{{0}}}", {"{0}"}},
      {"{x} {} {12", {}},
      {"{12}%", {"{12}"}},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(Placeholders(text), want) << text;
}

}  // namespace
}  // namespace hotel::test
