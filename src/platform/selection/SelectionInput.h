#pragma once
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/input/InputSystem.h"

namespace hotel {

class GameObject;
class Selectable;

// World selection: a tap that no UI handler took is turned into a world point through
// the main camera and selects the best selectable object under it (see Selectable).
// Registered with the engine's input system at priority 100, after the UI.
class SelectionInput : public EngineSystem, public PointerHandler {
 public:
  static constexpr int kPointerPriority = 100;

  // The engine's, created on first use (and registered with its input system).
  static SelectionInput* Of(Engine& engine);
  explicit SelectionInput(Engine& engine);

  int PointerPriority() const override { return kPointerPriority; }
  // True when an object was selected; a tap on empty floor is not taken.
  bool OnTap(Vec2 screenPoint) override;

  // The selectable a tap at this world point would pick, or null.
  Selectable* Pick(Vec2 worldPoint) const;
  // Selects what lies under a world point (scripts, bots).
  bool TapWorld(Vec2 worldPoint);
  // Raises the select event of an object directly, as a tap on it would: only when the
  // object is active and has a Selectable (on it, or else on a descendant) that may be
  // selected. False otherwise.
  bool SelectObject(GameObject* object);

  // Called by selectables when they are enabled and disabled.
  void Register(Selectable* selectable);
  void Unregister(Selectable* selectable);

 private:
  std::vector<Ref<Selectable>> selectables_;  // in the order they were enabled
};

}  // namespace hotel
