#pragma once
#include <cstdint>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"

namespace hotel {

class Canvas;
class GameObject;
class InputField;

// The UI's share of the finger: first in line (priority 0). A tap or press goes to the
// top-most raycast target under it, across the enabled canvases from the highest order
// down and within a canvas from the last drawn element back; the element's handlers
// (a button, a toggle, an event trigger) get the events. A finger on a raycast target
// is taken even when nothing there reacts; a finger on no UI is left to the world.
class UiInput : public EngineSystem, public PointerHandler {
 public:
  // The engine's UI input, created on first use together with the input, tween and
  // animator systems.
  static UiInput* Of(Engine& engine);

  int PointerPriority() const override { return 0; }
  bool OnTap(Vec2 screenPoint) override;
  bool OnPointerDown(Vec2 screenPoint) override;
  void OnPointerUp(Vec2 screenPoint) override;

  // The raycast target that a finger at `screenPoint` hits, or null.
  GameObject* HitTest(Vec2 screenPoint) const;
  bool IsPointerOverUi(Vec2 screenPoint) const { return HitTest(screenPoint) != nullptr; }
  // A finger went down (or tapped) during this frame's input, on UI or not.
  bool PointerWentDownThisFrame() const;

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  // Root canvases, bottom first.
  std::vector<Canvas*> CanvasesInDrawOrder() const;

  InputField* FocusedField() const;
  void SetFocusedField(InputField* field);
  void ClearFocusedField(InputField* field);

 private:
  void EndEditUnless(GameObject* hit);
  std::vector<Ref<Canvas>> canvases_;
  Ref<GameObject> pressed_;
  Ref<GameObject> pressedClickTarget_;
  Rect pressedRect_;
  Ref<InputField> focused_;
  std::int64_t lastDownFrame_ = -1;
};

}  // namespace hotel
