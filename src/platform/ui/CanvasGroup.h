#pragma once
#include "platform/Component.h"
#include "platform/Record.h"

namespace hotel {

// Settings for a whole subtree of a canvas: its alpha multiplies the colours drawn
// below it; `interactable` false stops its buttons and toggles from reacting (taps
// still stop there); `blocksRaycasts` false lets taps pass through the subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  HOTEL_FIELDS(alpha, interactable, blocksRaycasts)
};

// Clips its subtree to its own rectangle, for drawing and for taps (a scroll view's
// viewport, a progress bar's mask).
class RectMask : public Component {};

}  // namespace hotel
