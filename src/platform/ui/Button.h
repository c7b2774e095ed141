#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiEvent.h"

namespace hotel {

class Engine;
class Scene;
class SceneManager;

// How a button shows that it is pressed or disabled (the window's business).
enum class ButtonTransition { None = 0, ColorTint = 1 };

// A clickable element. A click runs the `onClick` listeners, then the actions bound in
// the scene file. A button that is not interactable still stops the taps that land
// on it; it only does not react.
class Button : public Component, public IPointerEventHandler {
 public:
  bool interactable = true;
  ButtonTransition transition = ButtonTransition::ColorTint;
  std::vector<UiAction> clickActions;

  UiEvent<> onClick;
  // Held for a moment after each press by a press effect; apart from `interactable`,
  // which is the screen's to set.
  bool pressLocked = false;

  HOTEL_FIELDS(interactable, transition, clickActions)

  // Runs for every button when it first comes alive (press effects attach here).
  static inline std::function<void(Button&)> onAwake;
  void Awake() override {
    if (onAwake) onAwake(*this);
  }

  // Interactable, not press-locked, enabled, active, and no canvas group above forbids it.
  bool IsInteractable() const;
  void SetInteractable(bool value) { interactable = value; }
  // The finger is down on it (for the window's pressed look).
  bool IsPressed() const { return pressed_; }
  // Clicks it as a finished tap would; false when it is not interactable.
  bool Press();

  // Taps the active object at `path` ("Canvas/PauseState/ResumeButton") the way a
  // finger would, without hit testing: pointer down, up, then click on whatever handles
  // them there (a button, a toggle, an input field). False, with a warning, when no
  // active object is there or nothing there reacted.
  static bool PressByPath(SceneManager& scenes, std::string_view path);
  static bool PressByPath(Engine& engine, std::string_view path);
  static bool PressByPath(Scene& scene, std::string_view path);

  bool HandlesPointerEvent(PointerEventKind kind) const override { return true; }
  bool OnPointerEvent(PointerEventKind kind) override;
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

// True unless a canvas group on `object` or above it forbids interaction.
bool GroupsAllowInteraction(const GameObject& object);

// Taps `object` as a finger would (down, up, click), without hit testing.
bool TapObject(GameObject& object);

}  // namespace hotel
