#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace hotel {

// The small panel of the settings screen that signs the player in ("LoginPanel":
// name and password of the game's own account) or out ("LogoutPanel"). Created from
// its template; removes itself when closed.
class SaveProgressPanel : public Component {
 public:
  static constexpr double kCloseSeconds = 0.25;  // real time
  static constexpr std::size_t kMinPassword = 8;

  Ref<Text> title, description, message, accountText;
  Ref<InputField> nameField, passwordField;
  Ref<Text> passwordMask;  // the password shown as dots
  Ref<Text> signInLabel, signOutLabel;
  HOTEL_FIELDS(title, description, message, accountText, nameField, passwordField, passwordMask, signInLabel,
               signOutLabel)

  // A new panel from the template `name` ("LoginPanel", "LogoutPanel") under `parent`.
  static SaveProgressPanel* Open(const std::string& name, GameObject* parent);

  void Start() override;
  void OnClickSignIn();
  void OnClickSignOut();
  void OnClickClose();

  // A name and password the server may accept; else the text that says why not.
  static std::string CheckForm(const std::string& name, const std::string& password);

 private:
  void ShowMask();
  void Close();
  bool closing_ = false;
};

}  // namespace hotel
