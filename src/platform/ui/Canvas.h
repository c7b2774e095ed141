#pragma once
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Record.h"
#include "platform/ui/RectTransform.h"

namespace hotel {

// One element of a canvas as drawn and hit: its screen rectangle, the clip from masks
// above it, and what its canvas groups say.
struct UiElement {
  GameObject* object = nullptr;
  Rect screenRect;  // reference pixels, y down
  Rect clip;        // screen rectangle outside which nothing of it shows or is hit
  float alpha = 1;  // product of the canvas groups above (and on) it
  bool interactable = true;
  bool blocksRaycasts = true;
};

// A screen-space UI root. Its tree is laid out in canvas units over a reference
// resolution (1280x720 by default, scaled to fit the screen and centred). Canvases draw
// by ascending `sortingOrder`, equal orders in the order they were last enabled; within a
// canvas, parents before children and earlier siblings first. A canvas below another
// canvas belongs to the upper one's tree (its own order is not used).
class Canvas : public Component {
 public:
  static constexpr float kScreenWidth = 1280.f;
  static constexpr float kScreenHeight = 720.f;

  int sortingOrder = 0;
  Vec2 referenceResolution{kScreenWidth, kScreenHeight};

  HOTEL_FIELDS(sortingOrder, referenceResolution)

  // Not part of another canvas's tree.
  bool IsRootCanvas() const;
  // The canvas's own rectangle in canvas units, (0, 0) at its lower-left corner.
  UiFrame RootFrame() const;
  // Canvas units (y up) to screen reference pixels (y down), and back.
  Rect CanvasToScreen(const Rect& canvasRect) const;
  Vec2 CanvasToScreen(Vec2 canvasPoint) const;
  Vec2 ScreenToCanvas(Vec2 screenPoint) const;

  // Every active object of the tree below the canvas, in drawing order.
  void Collect(std::vector<UiElement>& out) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float FitScale() const;
  Vec2 FitOffset() const;
  void CollectChildren(const GameObject& parent, const UiFrame& frame, const UiElement& inherited,
                       std::vector<UiElement>& out) const;
};

}  // namespace hotel
