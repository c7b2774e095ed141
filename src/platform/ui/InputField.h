#pragma once
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace hotel {

// A one-line text entry (UTF-8). A click focuses it and the window sends it the typed
// text; a tap elsewhere, or EndEdit, ends the edit and notifies `onEndEdit`.
class InputField : public Component, public IPointerEventHandler {
 public:
  std::string text;
  std::string placeholder;
  int characterLimit = 0;  // in characters (code points); 0: none
  bool interactable = true;

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  HOTEL_FIELDS(text, placeholder, characterLimit, interactable)

  // Cut to the limit; notifies `onValueChanged` when the text changes.
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  // Typing while focused: appended within the limit; Backspace removes one character.
  void AppendInput(std::string_view utf8);
  void Backspace();

  bool IsInteractable() const;
  bool IsFocused() const { return focused_; }
  void Focus();
  // Unfocuses and notifies `onEndEdit` with the text, when it was focused.
  void EndEdit();
  // What a script does: set the text and end the edit (notifying both).
  void Submit(std::string value);

  bool HandlesPointerEvent(PointerEventKind kind) const override { return kind == PointerEventKind::Click; }
  bool OnPointerEvent(PointerEventKind kind) override;
  void OnDisable() override;

  // Code points of UTF-8 text; a stray byte counts as one.
  static std::size_t CharacterCount(std::string_view utf8);
  static std::string TruncateCharacters(std::string_view utf8, std::size_t count);

 private:
  bool focused_ = false;
};

}  // namespace hotel
