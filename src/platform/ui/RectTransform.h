#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Record.h"
#include "platform/RecordJson.h"

namespace hotel {

class Canvas;
class GameObject;

// An axis-aligned rectangle: x, y of its lower-left corner in canvas space (y up), or
// of its upper-left corner in screen space (y down); the meaning is the caller's.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr bool operator==(const Rect&) const = default;
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vec2 size() const { return {width, height}; }
  // Edges included.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Rect Intersect(const Rect& o) const;
};

// Maps an element's own coordinates to canvas coordinates: scale, then offset.
struct UiAffine {
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};
  Vec2 Apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
  Rect Apply(const Rect& r) const;
};

// Where an element sits: its rectangle in its own coordinates (shared with its
// children's layout) and the mapping of those coordinates to its canvas.
struct UiFrame {
  Rect rect;
  UiAffine toCanvas;
  Rect CanvasRect() const { return toCanvas.Apply(rect); }
};

// The layout of a UI element inside its parent's rectangle, in canvas units with y up
// (a canvas is 1280x720 with (0, 0) at its lower-left corner):
//  - the anchors are fractions of the parent's rectangle; equal anchors pin the element
//    to a point (a corner, the centre), separated anchors stretch it with the parent;
//  - `sizeDelta` is the size beyond the anchors' box (the full size for pinned anchors);
//  - `anchoredPosition` places the pivot relative to the anchor point (the anchors' box
//    point at the pivot's fractions);
//  - the object's transform scale shrinks or grows the element around its pivot.
// An object of a canvas without a RectTransform fills its parent.
class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  // Degrees about the screen's normal, counter-clockwise, about the pivot (a clock's
  // hand). Drawn by the window; layout and taps ignore it.
  float rotation = 0;

  HOTEL_FIELDS(anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, rotation)

  // The rectangle in its canvas (y up) and on the screen (reference pixels, y down).
  Rect CanvasRect() const;
  Rect ScreenRect() const;
  // The pivot on the screen, for effects that start at an element.
  Vec2 ScreenPosition() const;
  // Width and height of its own rectangle, before scale.
  Vec2 RectSize() const;

  // The frame of any object: through its parents up to the top-most canvas (or the
  // screen when there is none).
  static UiFrame FrameOf(const GameObject& object);
  // The frame of `object` placed in a parent frame (`rect`: its RectTransform, or null).
  static UiFrame ChildFrame(const UiFrame& parent, const GameObject& object);
  static UiFrame ChildFrame(const UiFrame& parent, const GameObject& object, const RectTransform* rect);
  // The screen rectangle of any object (one without a RectTransform fills its parent).
  static Rect ScreenRectOf(const GameObject& object);
  // The same with the object's outermost canvas (OutermostCanvas) already found, for
  // one asked every frame.
  static Rect ScreenRectOf(const GameObject& object, const Canvas* outermost);
  static const Canvas* OutermostCanvas(const GameObject& object);
};

}  // namespace hotel
