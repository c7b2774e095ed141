// Pictures of the account screens for docs/screenshots/accounts: boots the game on a
// throw-away save, opens the lobby, opens a panel or the sign-in overlay as the settings
// screen or a sign-in would, and writes the window's picture.
// Usage: hotel-account-shots SHOT FILE.png [WIDTH HEIGHT]
//   SHOT: login-panel logout-panel overlay-processing overlay-welcome overlay-failed
//         signed-in (a real sign-in: the game's server must run where the settings point)
#include <string>

#include "ShotHarness.h"
#include "data/LevelDataController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStorage.h"
#include "platform/Scene.h"
#include "screens/account/SaveProgressPanel.h"
#include "screens/level/ScreenServices.h"
#include "services/AccountTransactionController.h"

using namespace hotel;
using namespace hotel::shots;

namespace {

GameObject* SubCanvas() {
  Scene* scene = Engine::Current().Scenes().GetActiveScene();
  return scene ? scene->Find("SubCanvas") : nullptr;
}

void OpenLogin(const char* name, const char* password) {
  auto* p = SaveProgressPanel::Open("LoginPanel", SubCanvas());
  if (!p) return;
  if (p->nameField) p->nameField->SetText(name);
  if (p->passwordField) p->passwordField->SetText(password);
}

int Prepare(ShotSetup& s) {
  Win(1, 6);
  s.levels.InitCurrentLevel();
  s.initLevels = false;
  auto* account = AccountTransactionController::TryInstance();
  if (!account) return 1;
  s.after = 2.5;
  if (s.shot == "login-panel") {
    s.presses.push_back({1.0, {}, {}, [] { OpenLogin("alice", "correct-horse"); }});
  } else if (s.shot == "logout-panel") {
    s.engine.Storage().SetString(AccountTransactionController::APPLE_USER_ID, "u7");
    s.presses.push_back({1.0, {}, {}, [] { SaveProgressPanel::Open("LogoutPanel", SubCanvas()); }});
  } else if (s.shot == "overlay-processing") {
    s.presses.push_back({1.0, {}, {}, [account] { account->OpenTransactionOverlay(); }});
  } else if (s.shot == "overlay-welcome") {
    s.presses.push_back({1.0, {}, {}, [account] {
                           account->OpenTransactionOverlay();
                           account->ShowStatus("Logged in successful", "Data has saved");
                         }});
  } else if (s.shot == "overlay-failed") {
    s.presses.push_back({1.0, {}, {}, [account] {
                           account->OpenTransactionOverlay();
                           account->ShowStatus("Failed to log in. Try again later", "wrong name or password (403)");
                         }});
  } else if (s.shot == "signed-in") {
    // The player fills the form and presses the button; the server answers.
    s.presses.push_back({1.0, {}, {}, [] { OpenLogin("player", "a-long-password"); }});
    s.presses.push_back({1.5, "SubCanvas/LoginPanel/Panel/SignInButton"});
    s.after = 5;
  } else {
    return Unknown(s.shot);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return Run({.name = "account",
              .title = "Hotel accounts",
              .hearts = std::nullopt,
              .sceneRequests =
                  [](const std::string&) { ScreenServices::Current().loadScene = [](const std::string&, bool) {}; },
              .prepare = Prepare},
             argc, argv);
}
