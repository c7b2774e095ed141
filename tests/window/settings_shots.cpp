// Pictures of the settings screen and its panels for docs/screenshots/settings: boots the
// game on a throw-away save, opens the lobby, presses the buttons a player would, and
// writes the window's picture. Usage: hotel-settings-shots SHOT FILE.png [WIDTH HEIGHT]
//   SHOT: settings settings-gift language gift-code gift-code-failed lobby-fr settings-fr
#include "ShotHarness.h"
#include "platform/Localization.h"

using namespace hotel;
using namespace hotel::shots;

namespace {

int Prepare(ShotSetup& s) {
  const std::string lobby = "LobbyCanvas/LobbyStates/LobbyState/";
  const std::string settings = "SubCanvas/SettingState/";
  Win(1, 4);
  if (s.shot == "settings") {
    s.presses.push_back({1.5, lobby + "SettingsButton"});
  } else if (s.shot == "settings-gift" || s.shot == "settings-fr") {
    Win(1, 8);
    if (s.shot == "settings-fr") Localization::ChooseLanguage("fr");
    s.presses.push_back({1.5, lobby + "SettingsButton"});
  } else if (s.shot == "language") {
    s.presses.push_back({1.5, lobby + "SettingsButton"});
    s.presses.push_back({2.2, settings + "Panel/LanguageButton"});
    s.presses.push_back({2.8, settings + "LanguagePanel/Panel/fr"});
    s.after = 3.5;
  } else if (s.shot == "gift-code" || s.shot == "gift-code-failed") {
    Win(1, 8);
    s.presses.push_back({1.5, lobby + "SettingsButton"});
    s.presses.push_back({2.2, settings + "Panel/GiftCodeButton"});
    s.presses.push_back({2.8, settings + "GiftCodePanel/Panel/Input", "WINTER2026"});
    if (s.shot == "gift-code-failed") s.presses.push_back({3.0, settings + "GiftCodePanel/Panel/RedeemButton"});
    s.after = 3.6;
  } else if (s.shot == "lobby-fr") {
    Win(1, 8);
    Localization::ChooseLanguage("fr");
  } else {
    return Unknown(s.shot);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return Run({.name = "settings", .title = "Hotel settings", .prepare = Prepare}, argc, argv);
}
