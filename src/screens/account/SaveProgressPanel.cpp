/*
 * Runs a small sign-in or sign-out panel, from its template to its removal. Start fills the labels
 * according to the login state and keeps a dotted mask in step with the password field. Signing in
 * checks the form locally, hands name and password to the account controller and closes without
 * looking at the outcome. Each way out ends in Close, whose flag makes later clicks harmless while
 * the panel fades.
 */
#include "screens/account/SaveProgressPanel.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStorage.h"
#include "platform/Localization.h"
#include "platform/Template.h"
#include "platform/anim/Animator.h"
#include "screens/level/ScreenTools.h"
#include "services/AccountTransactionController.h"

namespace hotel {
namespace {
std::string T(const char* key, const char* fallback) { return Localization::Get(key, fallback); }

// The cast matters: isalnum is undefined for a negative char, which bytes above 127 can be.
bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; }
}  // namespace

// A null `parent` puts the panel in the active scene. The result is null when no engine runs, the
// template is not found or the created object lacks this component, so callers must check it.
SaveProgressPanel* SaveProgressPanel::Open(const std::string& name, GameObject* parent) {
  if (!Engine::HasCurrent()) return nullptr;
  auto* t = TemplateLibrary::Of(Engine::Current())->Find(name);
  GameObject* o =
      t ? (parent ? t->Instantiate(parent, {}) : t->Instantiate(*Engine::Current().Scenes().GetActiveScene(), {}))
        : nullptr;
  return o ? o->GetComponent<SaveProgressPanel>() : nullptr;
}

// An empty result means the form passes. The name is judged first, so "ab" with a short password
// reports only the name rule.
std::string SaveProgressPanel::CheckForm(const std::string& name, const std::string& password) {
  bool nameOk = name.size() >= 3 && name.size() <= 32;
  for (char c : name) nameOk = nameOk && IsNameCharacter(c);
  if (!nameOk) return T("account_name_rule", "The name takes 3 to 32 letters, digits, '.', '_' or '-'.");
  if (password.size() < kMinPassword || password.size() > 128)
    return T("account_password_rule", "The password needs 8 to 128 characters.");
  return {};
}

// A missing controller counts as signed out. Labels a template leaves unset are tolerated, which
// lets one class serve both the login and the logout layout.
void SaveProgressPanel::Start() {
  auto* account = AccountTransactionController::TryInstance();
  const bool signedIn = account && account->IsLoggedIn();
  screen_tools::SetText(title.Get(), T("save_progress", "Save progress"));
  screen_tools::SetText(
      description.Get(),
      signedIn
          ? T("account_signed_in_des", "Your progress is kept in the cloud and follows you to another computer.")
          : T("account_sign_in_des",
              "Sign in to keep your progress in the cloud. A new name makes a new account: 50 gems for linking it!"));
  screen_tools::SetText(signInLabel.Get(), T("account_sign_in", "Sign in"));
  screen_tools::SetText(signOutLabel.Get(), T("sign_out", "Sign out"));
  if (accountText) {
    const std::string id = Engine::Current().Storage().GetString(AccountTransactionController::APPLE_USER_ID);
    accountText->SetText(signedIn ? Localization::Format(T("account_signed_in_as", "Signed in (account {0})"), {id})
                                  : "");
  }
  screen_tools::SetText(message.Get(), "");
  if (nameField) nameField->placeholder = T("account_name", "Name");
  if (passwordField) {
    // The mask label shows the word "Password" itself, so the field's own placeholder would
    // overlap it.
    passwordField->placeholder.clear();
    Ref<SaveProgressPanel> self(this);
    passwordField->onValueChanged.Add(this, [self](const std::string&) {
      if (self) self->ShowMask();
    });
  }
  // The listener fires only on a change, so the first mask has to be drawn here.
  ShowMask();
  screen_tools::PlayIfPresent(gameObject(), "Appear");
}

// Draws one dot per character, not per byte, and stops at 64: a password of 100 characters shows
// 64 dots. With no text, the label turns into a greyer placeholder.
void SaveProgressPanel::ShowMask() {
  if (!passwordMask) return;
  const std::size_t n = passwordField ? InputField::CharacterCount(passwordField->text) : 0;
  // The field's own inset, which a label on its object does not get.
  std::string dots = "  ";
  for (std::size_t i = 0; i < n && i < 64; ++i) dots += "•";
  passwordMask->SetText(n ? dots : "  " + T("account_password", "Password"));
  passwordMask->color = n ? Color{0.12f, 0.12f, 0.16f, 1} : Color{0.4f, 0.4f, 0.45f, 0.7f};
}

void SaveProgressPanel::OnClickSignIn() {
  if (closing_) return;
  const std::string name = nameField ? nameField->text : std::string();
  const std::string password = passwordField ? passwordField->text : std::string();
  // A rejected form leaves both fields as typed, so the player can correct them.
  if (auto why = CheckForm(name, password); !why.empty()) {
    screen_tools::SetText(message.Get(), why);
    return;
  }
  auto* account = AccountTransactionController::TryInstance();
  if (!account) {
    screen_tools::SetText(message.Get(), T("account_unavailable", "Signing in is not available right now."));
    return;
  }
  // The password leaves the panel at once; nothing keeps it.
  if (passwordField) passwordField->SetTextWithoutNotify("");
  account->LoginWithAppleIdAndFirebase(name, password);
  Close();
}

void SaveProgressPanel::OnClickSignOut() {
  if (closing_) return;
  if (auto* account = AccountTransactionController::TryInstance()) account->LogOut();
  Close();
}

void SaveProgressPanel::OnClickClose() { Close(); }

// The flag is set once and not cleared; a second call would otherwise start the disappearance
// again. The field is emptied here too, for the ways out that skip signing in.
void SaveProgressPanel::Close() {
  if (closing_) return;
  closing_ = true;
  if (passwordField) passwordField->SetTextWithoutNotify("");
  screen_tools::DisappearThenDestroy(*this, kCloseSeconds);
}

}  // namespace hotel
