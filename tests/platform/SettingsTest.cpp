/*
 * Checks how settings, the default remote configuration and localized texts are found, and what
 * callers get when a source is missing or damaged. Some tests pass JSON text straight to a parser;
 * others write files into a temporary directory and then construct an Engine on it, after which
 * the static Settings and Localization calls answer from those files. The log sink, the settings
 * override, the environment and the current remote configuration outlive a single test, so a test
 * that changes one puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/RemoteConfig.h"
#include "platform/Settings.h"
#include "support/TempDir.h"

namespace hotel::test {
namespace {

// An underscore goes before each inner capital, then everything is upper-cased behind the HOTEL_
// prefix: "saveKey" becomes SAVE_KEY and then HOTEL_SAVE_KEY.
TEST(Settings, EnvironmentNamesAreUpperSnakeCase) {
  EXPECT_EQ(Settings::EnvironmentName("saveKey"), "HOTEL_SAVE_KEY");
  EXPECT_EQ(Settings::EnvironmentName("apiTestBaseUrl"), "HOTEL_API_TEST_BASE_URL");
}

TEST(Settings, FileValuesAreReplacedByTheEnvironment) {
  std::map<std::string, std::string> env = {{"HOTEL_API_BASE_URL", "https://env.example"}, {"HOTEL_ADS_APP_KEY", ""}};
  // Null means the variable is not set, while a pointer to an empty string means it is set to
  // nothing. The pointer refers to text inside env, so the map must stay unchanged while the
  // result is in use.
  auto lookup = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  // The fields cover the four combinations: saveKey is only in the file, apiBaseUrl is in both,
  // adsAppKey is in both but empty in the environment, and backendBaseUrl is in neither. The
  // unknown key "x" does not spoil the rest.
  const auto s = Settings::Parse(
      R"({"saveKey":"abcdefghi","apiBaseUrl":"https://file.example","adsAppKey":"0a1b2c3d","x":1})", lookup);
  EXPECT_EQ(s.saveKey, "abcdefghi");
  EXPECT_EQ(s.apiBaseUrl, "https://env.example");
  EXPECT_EQ(s.adsAppKey, "") << "a variable that is set replaces the value even when empty";
  EXPECT_EQ(s.backendBaseUrl, "");
}

TEST(Settings, AnUnreadableFileGivesEmptyValuesWithoutLoggingItsText) {
  std::vector<std::string> lines;
  auto previous = Log::SetSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
  // The saveKey pair is complete, but the text after it is not valid JSON, so the whole file is
  // dropped rather than read up to the error.
  const auto s = Settings::Parse(R"({"saveKey": "secret-ish", broken)", nullptr);
  Log::SetSink(std::move(previous));
  EXPECT_EQ(s.saveKey, "");
  for (const auto& l : lines) EXPECT_EQ(l.find("secret-ish"), std::string::npos) << l;
}

TEST(Settings, CurrentReadsTheEngineAssetsAndHonoursTheEnvironment) {
  TempDir assets;
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // engine is constructed.
  std::ofstream(assets.path() / "settings.json") << R"({"saveKey":"Zz9Zz9Zz9","storeUrl":"https://store.example"})";
  ::setenv("HOTEL_STORE_URL", "https://override.example", 1);
  {
    // The inner block ends the engine's life before the variable is removed and the directory goes
    // away.
    Engine engine(EngineOptions{1, assets.path(), {}});
    EXPECT_EQ(Settings::Current().saveKey, "Zz9Zz9Zz9");
    EXPECT_EQ(Settings::Current().storeUrl, "https://override.example");
    BuildSettings flags;
    flags.saveKey = "flagged";
    Settings::Override(flags);
    EXPECT_EQ(Settings::Current().saveKey, "flagged");
    // An empty optional removes the override, and the file's key shows again. Without this the
    // flagged key would still be in force for later tests.
    Settings::Override(std::nullopt);
    EXPECT_EQ(Settings::Current().saveKey, "Zz9Zz9Zz9");
  }
  ::unsetenv("HOTEL_STORE_URL");
}

TEST(Settings, TheShippedSaveKeyIsNineAsciiCharacters) {
  auto text = AtomicFile::Read(std::filesystem::path(HOTEL_SOURCE_ASSETS) / "settings.json");
  ASSERT_TRUE(text);
  const auto s = Settings::Parse(*text, nullptr);
  ASSERT_EQ(s.saveKey.size(), 9u);
  // The size above counts bytes. Limiting each byte to 0x20 through 0x7e makes bytes and
  // characters the same number.
  for (unsigned char c : s.saveKey) EXPECT_TRUE(c >= 0x20 && c < 0x7f);
  // A deployment sets its own addresses; the shipped ones name a server on this machine.
  for (const auto* url : {&s.apiBaseUrl, &s.apiTestBaseUrl, &s.backendBaseUrl})
    EXPECT_TRUE(url->empty() || url->rfind("http://127.0.0.1:", 0) == 0) << *url;
}

TEST(RemoteConfigDefault, HoldsNothingAndNeverFinishesItsFetch) {
  // Passing null selects the built-in default, so Current() still has an object to refer to. The
  // returned pointer is what the last line puts back.
  auto previous = RemoteConfig::SetCurrent(nullptr);
  const RemoteConfig& rc = RemoteConfig::Current();
  EXPECT_FALSE(rc.FetchFinishedThisRun());
  // An empty optional tells a missing key apart from one whose value is an empty string.
  EXPECT_EQ(rc.GetValue("boost_data"), std::nullopt);
  EXPECT_TRUE(rc.AllValues().empty());
  RemoteConfig::SetCurrent(previous);
}

TEST(Localization, FormatFillsNumberedPlaceholders) {
  // With arguments "5" and "Inn", an index may repeat or come out of order. {2} has no argument
  // and stays as written, doubled braces give literal ones, and a lone brace or a name that is not
  // a number passes through.
  struct {
    const char* pattern;
    const char* expected;
  } cases[] = {
      {"Unlock at Level {0} of {1}.", "Unlock at Level 5 of Inn."},
      {"{1}{0}{1}", "Inn5Inn"},
      {"{2} stays", "{2} stays"},
      {"{{0}} {x} {", "{0} {x} {"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Localization::Format(c.pattern, {"5", "Inn"}), c.expected) << c.pattern;
}

TEST(Localization, TextsComeFromTheLanguageTableWithTheCallersFallback) {
  TempDir assets;
  std::filesystem::create_directories(assets.path() / "strings");
  std::ofstream(assets.path() / "strings/en.json") << R"({"hello": "Hello", "number": 5})";
  std::ofstream(assets.path() / "strings/de.json") << R"({"hello": "Hallo"})";
  std::ofstream(assets.path() / "strings/xx.json") << R"([not an object])";
  Engine engine(EngineOptions{1, assets.path(), {}});
  EXPECT_EQ(Localization::Language(), "en");
  EXPECT_EQ(Localization::Get("hello", "fb"), "Hello");
  EXPECT_EQ(Localization::Get("number", "fb"), "fb") << "only texts count";
  EXPECT_EQ(Localization::Get("missing", "fb"), "fb");
  Localization::SetLanguage("de");
  EXPECT_EQ(Localization::Get("hello", "fb"), "Hallo");
  Localization::SetLanguage("xx");
  // The file is valid JSON but not an object, so it supplies no texts. The fallback is the
  // caller's "fb", not the English "Hello": a language does not borrow from another.
  EXPECT_EQ(Localization::Get("hello", "fb"), "fb");
  // An empty name returns to "en", the language in use when the engine started.
  Localization::SetLanguage("");
  EXPECT_EQ(Localization::Language(), "en");
  EXPECT_EQ(Localization::Get("hello", "fb"), "Hello");
}

TEST(Localization, FeatureTablesOfALanguageAddToItsMainTable) {
  TempDir assets;
  std::filesystem::create_directories(assets.path() / "strings/en");
  std::ofstream(assets.path() / "strings/en.json") << R"({"hello": "Hello"})";
  std::ofstream(assets.path() / "strings/en/b_shop.json") << R"({"buy": "Buy", "hello": "Hi"})";
  std::ofstream(assets.path() / "strings/en/a_bad.json") << R"(not json)";
  // The content is a valid table, so it is the file's extension that keeps it out.
  std::ofstream(assets.path() / "strings/en/notes.txt") << R"({"note": "ignored"})";
  Engine engine(EngineOptions{1, assets.path(), {}});
  EXPECT_EQ(Localization::Get("buy", "fb"), "Buy");
  EXPECT_EQ(Localization::Get("hello", "fb"), "Hello") << "the main table wins";
  EXPECT_EQ(Localization::Get("note", "fb"), "fb");
}

// A text as authored finds its key in the first language (by name) that has it, then
// shows that key's text in the current language.
TEST(Localization, TranslateFindsAuthoredTextsInAnyLanguage) {
  TempDir assets;
  std::filesystem::create_directories(assets.path() / "strings/en");
  std::ofstream(assets.path() / "strings/de.json") << R"({"play": "Spielen", "same": "Menu", "only_de": "Nur"})";
  std::ofstream(assets.path() / "strings/en.json") << R"({"play": "Play", "same": "Home", "menu": "Menu"})";
  std::ofstream(assets.path() / "strings/en/shop.json") << R"({"play": "Go", "buy": "Buy"})";
  std::ofstream(assets.path() / "strings/fr.json") << R"({"play": "Jouer", "same": "Accueil", "buy": "Acheter"})";
  Engine engine(EngineOptions{1, assets.path(), {}});
  // "Menu" is in de.json under "same" and in en.json under "menu"; "de" comes first by name, so
  // the key is "same" and English shows "Home". "Go" is hidden by the main table's "Play" yet
  // still leads to the key "play". A key itself is accepted too. Where the current language lacks
  // the key, as with "Nur" in English, the input comes back unchanged.
  struct {
    const char* language;
    const char* text;
    const char* shown;
  } const cases[] = {
      {"en", "play", "Play"},       {"en", "Play", "Play"},       {"en", "Jouer", "Play"},
      {"en", "Spielen", "Play"},    {"en", "Go", "Play"},         {"en", "Menu", "Home"},
      {"en", "Nur", "Nur"},         {"en", "Unknown", "Unknown"}, {"en", "", ""},
      {"fr", "Play", "Jouer"},      {"fr", "Buy", "Acheter"},     {"fr", "Menu", "Accueil"},
      {"fr", "Spielen", "Jouer"},   {"fr", "Unknown", "Unknown"}, {"de", "Jouer", "Spielen"},
      {"de", "Acheter", "Acheter"}, {"en", "Acheter", "Buy"},
  };
  // One engine serves all the cases while the language changes. "Acheter" is asked in German and
  // then in English, so an answer kept from the earlier language would show.
  for (const auto& c : cases) {
    Localization::SetLanguage(c.language);
    EXPECT_EQ(Localization::Translate(c.text), c.shown) << c.language << " " << c.text;
  }
}

}  // namespace
}  // namespace hotel::test
