/*
 * Edits UTF-8 text by whole characters and tracks whether the field has focus. Typing and
 * Backspace build a new string and pass it to SetText, which applies the limit and notifies only
 * on a real change. Focus, EndEdit and OnDisable keep focused_ in step with the current engine's
 * UiInput.
 */
#include "platform/ui/InputField.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"

namespace hotel {
namespace {
// Bytes of the form 10xxxxxx continue a character begun by an earlier byte.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t InputField::CharacterCount(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (!IsContinuation(static_cast<unsigned char>(s[i])) || i == 0) ++n;
  return n;
}

std::string InputField::TruncateCharacters(std::string_view s, std::size_t count) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!IsContinuation(static_cast<unsigned char>(s[i])) || i == 0) {
      // The cut falls where the next character starts. Cutting "aéb" to 2 stops at byte 3, the
      // 'b', and keeps both bytes of the 'é'.
      if (n == count) return std::string(s.substr(0, i));
      ++n;
    }
  }
  return std::string(s);
}

void InputField::SetTextWithoutNotify(std::string value) {
  if (characterLimit > 0) value = TruncateCharacters(value, static_cast<std::size_t>(characterLimit));
  text = std::move(value);
}

void InputField::SetText(std::string value) {
  const std::string before = text;
  SetTextWithoutNotify(std::move(value));
  // The comparison follows the cut, so typing into a field already at its limit notifies nobody.
  if (text != before) onValueChanged.Invoke(text);
}

void InputField::AppendInput(std::string_view utf8) {
  if (!focused_ || !IsInteractable()) return;
  SetText(text + std::string(utf8));
}

void InputField::Backspace() {
  if (!focused_ || !IsInteractable() || text.empty()) return;
  // Steps back to the first byte of the last character: in "aé" the cut moves from 2 to 1 and
  // leaves "a".
  std::size_t cut = text.size() - 1;
  while (cut > 0 && IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
  SetText(text.substr(0, cut));
}

bool InputField::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

void InputField::Focus() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  if (Engine::HasCurrent()) UiInput::Of(Engine::Current())->SetFocusedField(this);
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the calls below, so an EndEdit made from within them returns at once and
  // listeners hear of the end once.
  focused_ = false;
  if (Engine::HasCurrent()) UiInput::Of(Engine::Current())->ClearFocusedField(this);
  onEndEdit.Invoke(text);
}

void InputField::Submit(std::string value) {
  if (!IsInteractable()) return;
  // EndEdit does nothing on an unfocused field, so without this onEndEdit would not fire.
  Focus();
  SetText(std::move(value));
  EndEdit();
}

bool InputField::OnPointerEvent(PointerEventKind kind) {
  if (kind != PointerEventKind::Click || !IsInteractable()) return false;
  Focus();
  return true;
}

void InputField::OnDisable() {
  // Hidden mid-edit: the edit is dropped quietly, listeners may be half torn down.
  if (!focused_) return;
  focused_ = false;
  if (Engine::HasCurrent()) UiInput::Of(Engine::Current())->ClearFocusedField(this);
}

}  // namespace hotel
