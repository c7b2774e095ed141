// The settings screen in the lobby: switches, language, side panels and links.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/KeyValueStorage.h"
#include "platform/Localization.h"
#include "platform/Resources.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "presentation/AudioController.h"
#include "screens/account/SaveProgressPanel.h"
#include "screens/lobby/LobbyWorld.h"
#include "screens/settings/LanguagePanel.h"
#include "screens/settings/LinkOpener.h"
#include "screens/settings/SettingState.h"

namespace hotel::test {
namespace {

// Drives the settings screen the way a player does: a lobby is booted on a data folder, buttons
// are pressed by scene path, and the result is read from the screen, from storage and from the
// audio and language services. Choices that must outlive a run are checked by tearing the engine
// down and opening the lobby again on the same folder. Links are caught by a recording launcher
// instead of reaching the desktop. The later tests need no screen and call the link and version
// functions directly with tables of input and expected output.
constexpr const char* kSettings = "SubCanvas/SettingState/";

// The launcher and the current language outlive a single engine, so the fixture swaps or resets
// them around each test. A test that changes either one relies on the destructor to put it back
// for the next.
class SettingsScreen : public LobbyWorld {
 protected:
  SettingsScreen() {
    previousLauncher = LinkOpener::CurrentLauncher();
    // CurrentLauncher gives a reference, so assigning to it replaces the launcher for later Open
    // calls. The lambda holds this fixture's address and must not stay installed after the fixture
    // is destroyed. Returning true makes the screen see a successful start.
    LinkOpener::CurrentLauncher() = [this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    };
  }
  ~SettingsScreen() override {
    LinkOpener::CurrentLauncher() = previousLauncher;
    Localization::SetLanguage(Localization::kDefaultLanguage);
  }

  void OpenSettings() {
    ASSERT_TRUE(Press(std::string(kLobby) + "SettingsButton"));
    ASSERT_TRUE(WaitForSub("SettingState"));
  }
  // Reopens the game on the same data folder, as a player starting it again.
  void Restart() {
    // The old engine goes before the new lobby is built. The language is set back to the default
    // in between, so a French text after a restart can only have come from storage and not from a
    // value left in memory.
    engine.reset();
    Localization::SetLanguage(Localization::kDefaultLanguage);
    OpenLobby();
  }
  // Asks the current engine on each call. A reference kept across Restart would point into the
  // destroyed engine.
  KeyValueStorage& Storage() { return engine->Storage(); }
  // A missing object and an inactive one both give false, and an object under an inactive parent
  // counts as inactive too.
  bool IsActive(const std::string& path) {
    GameObject* o = engine->Scenes().Find(path);
    return o && o->activeInHierarchy();
  }

  // One argument list per opened link, in the order of the presses: the program name first, then
  // the link.
  std::vector<std::vector<std::string>> launched;
  LinkOpener::Launcher previousLauncher;
};

TEST_F(SettingsScreen, EachSwitchFlipsItsSettingThroughTheAudioControllerAndIsKeptForTheNextRun) {
  OpenLobby();
  RunReal(1);
  OpenSettings();
  struct Case {
    const char* button;
    const char* key;
    const char* onIcon;
    const char* offIcon;
    // A pointer to the getter rather than a value, so the same row can question the controller of
    // the first run and, after the restart, the new one.
    bool (AudioController::*read)() const;
  };
  const Case cases[] = {
      {"MusicButton", AudioController::MUSIC_KEY, "🎵", "🔇", &AudioController::Music},
      {"SoundButton", AudioController::SFX_KEY, "🔊", "🔈", &AudioController::SFX},
      {"VibrationButton", AudioController::VIBRATION_KEY, "📳", "📴", &AudioController::Vibration},
  };
  auto* audio = AudioController::TryInstance();
  ASSERT_NE(audio, nullptr);
  for (const auto& c : cases) {
    const std::string tile = std::string(kSettings) + "Panel/" + c.button;
    // Nothing has been stored yet, so this pins the default. The icon and the caption must agree
    // with it before the first press.
    EXPECT_TRUE((audio->*c.read)()) << c.key << ": never written reads as on";
    EXPECT_EQ(SpriteAt(tile + "/Icon"), c.onIcon);
    EXPECT_EQ(TextAt(tile + "/State"), "On");
    ASSERT_TRUE(Press(tile));
    EXPECT_FALSE((audio->*c.read)()) << c.key;
    // The fallback of -1 tells a stored 0 from a key that was never written. With a fallback of 0
    // this check would pass even if the press saved nothing.
    EXPECT_EQ(Storage().GetInt(c.key, -1), 0) << c.key;
    EXPECT_EQ(SpriteAt(tile + "/Icon"), c.offIcon);
    EXPECT_EQ(TextAt(tile + "/State"), "Off");
  }
  // The mute flags are the inverse of the settings: Music() being false goes with isMusicMute
  // being true.
  EXPECT_TRUE(audio->isMusicMute);
  EXPECT_TRUE(audio->isSfxMute);

  Restart();
  // The restart destroyed the engine the first pointer was taken from, so the controller is
  // fetched again before it is used.
  audio = AudioController::TryInstance();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->isMusicMute) << "the music stays off in the next run";
  EXPECT_FALSE(audio->musicPlaying());
  EXPECT_TRUE(audio->isSfxMute);
  EXPECT_FALSE(audio->Vibration());
  RunReal(1);
  OpenSettings();
  // The same table runs the other way: each tile starts on its off icon, and one press must store
  // 1. Together with the first loop this covers both directions of each switch.
  for (const auto& c : cases) {
    const std::string tile = std::string(kSettings) + "Panel/" + c.button;
    EXPECT_EQ(SpriteAt(tile + "/Icon"), c.offIcon) << c.button;
    ASSERT_TRUE(Press(tile));
    EXPECT_TRUE((audio->*c.read)()) << c.key << " back on";
    EXPECT_EQ(Storage().GetInt(c.key, -1), 1);
  }
  EXPECT_FALSE(audio->isMusicMute);
}

TEST_F(SettingsScreen, ChoosingALanguageChangesTheTextsOnScreenAtOnceAndIsKeptForTheNextRun) {
  OpenLobby();
  RunReal(1);
  const std::string playCaption = std::string(kLobby) + "PlayButton/Caption";
  EXPECT_EQ(TextAt(playCaption), "▶  PLAY LEVEL");
  OpenSettings();
  EXPECT_EQ(TextAt(std::string(kSettings) + "Panel/Title"), "Settings");
  ASSERT_TRUE(Press(std::string(kSettings) + "Panel/LanguageButton"));
  Frames(2);
  const std::string panel = std::string(kSettings) + "LanguagePanel/Panel/";
  ASSERT_NE(Find(panel + "fr"), nullptr) << "the language panel opens over the settings";
  // Gives false for a missing row or a missing Toggle as well as for one that is off. The false
  // results mean something only because each row is also seen to be on at some point: "en" before
  // the press and "fr" after it.
  auto toggleOn = [&](const char* language) {
    GameObject* t = Find(panel + language + "/Toggle");
    Toggle* toggle = t ? t->GetComponent<Toggle>() : nullptr;
    return toggle && toggle->isOn;
  };
  EXPECT_TRUE(toggleOn("en"));
  EXPECT_FALSE(toggleOn("fr"));

  ASSERT_TRUE(Press(panel + "fr"));
  EXPECT_EQ(Localization::Language(), "fr");
  EXPECT_EQ(Storage().GetString(Localization::kLanguageKey), "fr");
  EXPECT_TRUE(toggleOn("fr"));
  EXPECT_FALSE(toggleOn("en"));
  // Texts of the scene, of the panel itself and of code-made labels, at once.
  EXPECT_EQ(TextAt(std::string(kSettings) + "Panel/Title"), "Paramètres");
  EXPECT_EQ(TextAt(std::string(kSettings) + "Panel/MusicButton/Caption"), "Musique");
  EXPECT_EQ(TextAt(std::string(kSettings) + "Panel/MusicButton/State"), "Activé");
  EXPECT_EQ(TextAt(panel + "Title"), "Langue");
  ASSERT_TRUE(Press(panel + "CloseButton"));
  ASSERT_TRUE(Press(std::string(kSettings) + "Panel/CloseButton"));
  // The lobby captions are read only once the settings have left. They were built before the
  // language changed, so this shows that existing texts behind the screen are refreshed, not just
  // newly made ones.
  ASSERT_TRUE(RunUntil([&] { return SubState().empty(); }, 2));
  EXPECT_EQ(TextAt(playCaption), "▶  JOUER LE NIVEAU") << "the lobby behind it too";
  EXPECT_EQ(TextAt(std::string(kLobby) + "ProgressBox/Caption"), "Cadeau tous les 5 niveaux");

  Restart();
  // Read before anything is pressed in the new run. Restart had put the default language back, so
  // "fr" here is what start-up loaded from storage.
  EXPECT_EQ(Localization::Language(), "fr") << "the choice is kept";
  RunReal(1);
  EXPECT_EQ(TextAt(playCaption), "▶  JOUER LE NIVEAU");
  OpenSettings();
  ASSERT_TRUE(Press(std::string(kSettings) + "Panel/LanguageButton"));
  Frames(2);
  EXPECT_EQ(TextAt(std::string(kSettings) + "Panel/Title"), "Paramètres") << "the next run starts in French";
  ASSERT_TRUE(Press(panel + "en"));
  EXPECT_EQ(TextAt(std::string(kSettings) + "Panel/Title"), "Settings") << "and back";
  ASSERT_TRUE(Press(panel + "CloseButton"));
  // Closing takes some time, so the panel is looked for only after half a second.
  RunReal(0.5);
  EXPECT_EQ(Find(panel + "en"), nullptr) << "the panel is gone after closing";
  ASSERT_TRUE(Press(std::string(kSettings) + "Panel/CloseButton"));
  ASSERT_TRUE(RunUntil([&] { return SubState().empty(); }, 2));
  EXPECT_EQ(TextAt(playCaption), "▶  PLAY LEVEL");
}

TEST_F(SettingsScreen, AStoredLanguageThatIsNoLanguageNameGivesEnglish) {
  // The stored text is outside input that may be damaged: two values shaped like paths, an empty
  // one and an unknown name. Each is written in one run and read by the next, because the language
  // is chosen at start-up.
  for (const char* stored : {"../../settings", "fr/../../x", "", "klingon-warrior-9"}) {
    Boot();
    engine->Storage().SetString(Localization::kLanguageKey, stored);
    engine.reset();
    Boot();
    EXPECT_EQ(Localization::Language(), "en") << stored;
  }
  EXPECT_EQ(Localization::Translate("Settings"), "Settings");
}

TEST_F(SettingsScreen, EveryKeyOfTheEnglishTablesHasAFrenchText) {
  OpenLobby();
  // A further language fails here on purpose: the checks below compare English with French alone,
  // so they have to be extended along with the list.
  for (const std::string& language : Localization::Languages())
    EXPECT_TRUE(language == "en" || language == "fr") << language;
  // The two lists run in parallel: keys[i] belongs to english[i]. Both are filled in the same
  // step, and the placeholder check below depends on that.
  std::vector<std::string> keys;
  std::vector<std::string> english;
  for (const char* file : {"strings/en", "strings/en/settings"}) {
    auto text = engine->Assets().LoadText(file);
    ASSERT_TRUE(text) << file;
    auto doc = nlohmann::json::parse(*text);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      keys.push_back(it.key());
      english.push_back(it->template get<std::string>());
    }
  }
  Localization::SetLanguage("fr");
  for (const auto& key : keys) EXPECT_TRUE(Localization::Has(key)) << key;
  // Placeholders survive the translation.
  for (std::size_t i = 0; i < keys.size(); ++i)
    for (const char* p : {"{0}", "{1}"}) {
      // Only a placeholder the English text uses is required in French, and its position is free.
      // For an English "{0} of {1}", the French text must hold both but may swap them.
      if (english[i].find(p) != std::string::npos) {
        EXPECT_NE(Localization::Get(keys[i], "").find(p), std::string::npos) << keys[i];
      }
    }
}

TEST_F(SettingsScreen, TheGiftCodeButtonShowsFromSixPassedLevelsAndMovesTheUpdateButton) {
  // The two sides of the threshold: five passed levels hide the button and six show it. The lower
  // count comes first because won levels stay in the save, which the second case opens again.
  const std::pair<int, bool> cases[] = {{5, false}, {6, true}};
  for (const auto& [passed, shown] : cases) {
    engine.reset();
    OpenLobby([&] { WinLevels(1, passed); });
    RunReal(1);
    OpenSettings();
    EXPECT_EQ(IsActive(std::string(kSettings) + "Panel/GiftCodeButton"), shown) << passed;
    auto* rect = Find(std::string(kSettings) + "Panel/UpdateButton")->GetComponent<RectTransform>();
    // With the gift code button hidden the update button sits in the middle at x = 0; with it
    // shown it moves aside to x = 205. The height is the same in both cases, so only x may change.
    EXPECT_EQ(rect->anchoredPosition.x, shown ? 205.f : 0.f) << passed;
    EXPECT_EQ(rect->anchoredPosition.y, -279.f);
    EXPECT_FALSE(IsActive(std::string(kSettings) + "Panel/UpdateButton/NewVersion")) << "no newer version is known";
  }
}

TEST_F(SettingsScreen, TheSignButtonOpensTheGamesOwnSignInPanel) {
  OpenLobby();
  RunReal(1);
  OpenSettings();
  const std::string log = std::string(kSettings) + "Panel/LogButton";
  ASSERT_TRUE(IsActive(log)) << "nobody is signed in: the sign-in screen is offered";
  ASSERT_TRUE(Press(log));
  // The panel is looked up directly under SubCanvas, beside the settings and not inside them. No
  // template named LoginPanel has been added in this test, and the SaveProgressPanel component
  // shows that the built-in panel was made.
  GameObject* panel = Find("SubCanvas/LoginPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->GetComponent<SaveProgressPanel>(), nullptr);
}

TEST_F(SettingsScreen, WithTheSignInScreenInTheBuildTheButtonOpensItAndLeavesTheSettings) {
  OpenLobby();
  // An empty template is enough, since its presence under this name is what changes the button's
  // behaviour. It has to be added after the lobby has created the engine and before the press that
  // looks for it.
  TemplateLibrary::Of(*engine)->Add("LoginPanel", Json::parse(R"({"name": "LoginPanel", "components": []})"));
  RunReal(1);
  OpenSettings();
  const std::string log = std::string(kSettings) + "Panel/LogButton";
  ASSERT_TRUE(IsActive(log)) << "nobody is signed in: the sign-in screen is offered";
  EXPECT_EQ(TextAt(log + "/Label"), "Save progress");
  ASSERT_TRUE(Press(log));
  EXPECT_NE(Find("SubCanvas/LoginPanel"), nullptr);
  EXPECT_TRUE(RunUntil([&] { return SubState().empty(); }, 2)) << "the settings leave";
}

TEST_F(SettingsScreen, LinksOpenWithTheDesktopOpenerAsOneArgumentEach) {
  OpenLobby();
  RunReal(1);
  OpenSettings();
  ASSERT_TRUE(Press(std::string(kSettings) + "Panel/PrivacyButton"));
  ASSERT_TRUE(Press(std::string(kSettings) + "Panel/UpdateButton"));
  ASSERT_TRUE(Press(std::string(kSettings) + "Panel/ContactButton"));
  // Stops the test before the indexed reads below if a press opened nothing or more than one link.
  ASSERT_EQ(launched.size(), 3u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", Settings::Current().privacyPolicyUrl}));
  EXPECT_EQ(launched[1], (std::vector<std::string>{"xdg-open", Settings::Current().storeUrl}));
  ASSERT_EQ(launched[2].size(), 2u);
  const std::string& mail = launched[2][1];
  // The fixed beginning of the link, with the subject already encoded: the space in it appears as
  // %20.
  const std::string start = "mailto:" + Settings::Current().feedbackEmail + "?subject=Velmora%20Feedback_id__";
  EXPECT_EQ(mail.substr(0, start.size()), start);
  EXPECT_NE(mail.find("_fbid_"), std::string::npos);
  EXPECT_NE(mail.find("_Type%3A0&body=Your%20feedback%20here%3A"), std::string::npos) << mail;
  EXPECT_EQ(mail.find(' '), std::string::npos) << "the device model's space is encoded: " << mail;
  // Compares the first '&' with the start of "&body=". An unencoded '&' in the subject would come
  // earlier and cut the subject short in the mail program.
  EXPECT_EQ(mail.find('&'), mail.find("&body=")) << "one '&', before the body";
}

TEST_F(SettingsScreen, RatingMarksTheInvitationDoneAndOpensTheStorePage) {
  OpenLobby();
  RunReal(1);
  OpenSettings();
  ASSERT_TRUE(Press(std::string(kSettings) + "Panel/RateButton"));
  Frames(2);
  const std::string rate = std::string(kSettings) + "RatePanel/Panel/";
  ASSERT_NE(Find(rate + "RateButton"), nullptr) << "without the remote switch the plain rate panel opens";
  ASSERT_TRUE(Press(rate + "RateButton"));
  // The mark is written by the press on the rate panel's own button, and the store page is opened
  // by that same press.
  EXPECT_EQ(Storage().GetInt("rate_us", 0), 1);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0][1], Settings::Current().storeUrl);
  RunReal(0.5);
  EXPECT_EQ(Find(rate + "RateButton"), nullptr);
  ASSERT_TRUE(Press(std::string(kSettings) + "Panel/CloseButton"));
  EXPECT_TRUE(RunUntil([&] { return SubState().empty(); }, 2));
}

// ---- links and versions, without a screen ----

TEST(SettingsLinks, TextIsPercentEncodedExceptTheUnreservedCharacters) {
  // Encoding works on bytes, so "é" in UTF-8 becomes two groups, %C3%A9. The percent sign is
  // encoded as well: "100%" gives "100%25", which decodes back to the same text. The last row
  // holds the characters that pass unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"Velmora Feedback", "Velmora%20Feedback"},
      {"a&b=c?d#e", "a%26b%3Dc%3Fd%23e"},
      {"_Type:2", "_Type%3A2"},
      {"100%", "100%25"},
      {"line\nbreak", "line%0Abreak"},
      {"é", "%C3%A9"},
      {"Az09-._~", "Az09-._~"},
  };
  for (const auto& [raw, encoded] : cases) EXPECT_EQ(LinkOpener::Encode(raw), encoded) << raw;
}

TEST(SettingsLinks, AMailLinkEncodesSubjectAndBodyAndRefusesAnOddAddress) {
  EXPECT_EQ(LinkOpener::MailLink("me@studio.example", "Hi & bye?", "Body: x"),
            "mailto:me@studio.example?subject=Hi%20%26%20bye%3F&body=Body%3A%20x");
  // Each address breaks one rule: empty, no '@', two of them, a query that would add another
  // recipient, a space, nothing before the '@', nothing after it. The answer is an empty string
  // rather than a partly built link.
  for (const char* address :
       {"", "no-at.example", "a@b@c", "me@x.example?cc=other@x.example", "a b@x.example", "@x.example", "me@"})
    EXPECT_EQ(LinkOpener::MailLink(address, "s", "b"), "") << address;
}

TEST(SettingsLinks, OnlyWebAndMailLinksWithoutSpacesReachTheOpener) {
  const std::pair<const char*, bool> cases[] = {
      {"https://velmora-hotel.example/store", true},
      {"http://x.example/p?q=1", true},
      {"mailto:a@b.example?subject=x", true},
      {"", false},
      {"-h", false},
      {"--help https://x.example", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://x.example/a b", false},
      {"https://x.example/\n-h", false},
      {"https://", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(LinkOpener::IsOpenable(url), ok) << url;
  std::vector<std::vector<std::string>> seen;
  auto previous = LinkOpener::CurrentLauncher();
  // The lambda refers to the local list, so the previous launcher is put back before this test
  // ends.
  LinkOpener::CurrentLauncher() = [&](const std::vector<std::string>& argv) {
    seen.push_back(argv);
    return true;
  };
  // Refused for its spaces before the launcher is called, which is why only one entry is recorded.
  // The next link has shell characters but no space; it is accepted and arrives unchanged as a
  // single argument.
  EXPECT_FALSE(LinkOpener::Open("https://x.example/$(touch /tmp/x); rm -rf ~"));
  EXPECT_TRUE(LinkOpener::Open("https://x.example/$(id)"));
  LinkOpener::CurrentLauncher() = previous;
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (std::vector<std::string>{"xdg-open", "https://x.example/$(id)"})) << "no shell reads it";
}

TEST(SettingsLinks, TheOpenerIsStartedAsAProgramWithItsArgument) {
  // The program "true" ignores its arguments and succeeds. The other two calls show that a program
  // that cannot be started, and an empty argument list, are reported to the caller as false.
  EXPECT_TRUE(LinkOpener::Spawn({"true", "https://x.example/$(false)"}));
  EXPECT_FALSE(LinkOpener::Spawn({"/nonexistent/opener-program", "https://x.example"}));
  EXPECT_FALSE(LinkOpener::Spawn({}));
}

TEST(SettingsLinks, WithoutADesktopNoOpenerIsStarted) {
  // Copies the value, since the pointer from getenv may become invalid once the environment
  // changes. An empty optional means the variable was not set, which differs from being set to an
  // empty text.
  auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto display = keep("DISPLAY"), wayland = keep("WAYLAND_DISPLAY");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(LinkOpener::Open("https://velmora-hotel.example/store"));
  // Restored only if it was set before; otherwise it stays unset, as it was. Later tests in the
  // same process see the environment they started with.
  if (display) setenv("DISPLAY", display->c_str(), 1);
  if (wayland) setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
}

TEST(SettingsVersion, VersionsCompareAsMajorMinorPatchNumbers) {
  // The number is major * 1000000 + minor * 1000 + patch, so 1.4.10 gives 1000000 + 4000 + 10 =
  // 1004010. A build suffix such as "b17" is dropped. Text without exactly three plain numbers
  // gives -1, which lies below any valid version.
  const std::pair<const char*, long long> cases[] = {
      {"1.4.2b17", 1004002}, {"1.4.10", 1004010}, {"1.4.2", 1004002}, {"1.0.0b1", 1000000},
      {"10.0.1", 10000001},  {"1.4", -1},         {"", -1},           {"x.y.z", -1},
      {"1.4.2.3", -1},       {"1..2", -1},        {"-1.0.0", -1},     {"1.4.2 ", -1},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(SettingState::VersionNumber(text), number) << text;
  // Compared as text, "1.4.10" would come before "1.4.2b17"; as numbers, 1004002 is less than
  // 1004010. The line after it shows that a build suffix alone does not make a version older.
  EXPECT_LT(SettingState::VersionNumber("1.4.2b17"), SettingState::VersionNumber("1.4.10"));
  EXPECT_FALSE(SettingState::VersionNumber("1.4.2b17") < SettingState::VersionNumber("1.4.2"));
}

}  // namespace
}  // namespace hotel::test
