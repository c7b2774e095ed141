#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Localization.h"
#include "platform/Math.h"
#include "platform/Record.h"

namespace hotel {

class SceneManager;

// How a world object looks: a vector shape, an emoji glyph over it, an optional round
// clock and a short label. Drawn at the object's position, scaled by its transform,
// ordered by depth (z plus `sortOffset`; nearer draws later). Colours are RGBA 0..1.
class SpriteRenderer : public Component {
 public:
  enum class Shape { None, Rect, RoundRect, Circle, Ellipse };
  enum class Fill { None, Radial };

  // A round clock over the shape's area: the swept part in `fillColor`. First, on the
  // component's first line: a clock's fill is set every frame.
  float fillAmount = 0;
  std::string emoji;           // UTF-8; empty for none
  std::string shape = "none";  // "none", "rect", "roundrect", "circle", "ellipse"
  std::array<float, 4> color{1, 1, 1, 1};
  Vec2 size{1, 1};             // world units, before the transform's scale
  float cornerRadius = 0.15f;  // world units, for "roundrect"
  std::array<float, 4> outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;  // world units, drawn inside the shape's edge
  float emojiSize = 0;     // world units of the glyph's height; 0 fits it in `size`
  Vec2 emojiOffset{0, 0};  // world units from the object's position
  std::string label;
  std::array<float, 4> labelColor{0.13f, 0.13f, 0.18f, 1};
  float labelSize = 0.32f;                               // world units of the font size
  std::array<float, 4> labelBackground{1, 1, 1, 0.82f};  // a pill behind the text; alpha 0 for none
  bool labelAbove = false;                               // under the shape unless set
  float sortOffset = 0;
  bool visible = true;
  bool flipX = false;  // mirrors the glyph (a guest walking the other way)
  float alpha = 1;     // fades everything it draws
  std::array<float, 4> fillColor{0.3f, 0.8f, 0.35f, 1};
  std::string fillMethod = "none";  // "none", "radial"
  bool fillClockwise = true;

  HOTEL_FIELDS(emoji, shape, color, size, cornerRadius, outlineColor, outlineWidth, emojiSize, emojiOffset, label,
               labelColor, labelSize, labelBackground, labelAbove, sortOffset, visible, flipX, alpha, fillAmount,
               fillColor, fillMethod, fillClockwise)

  // Unknown names read as None, so a typo in data hides the shape instead of failing.
  Shape ParsedShape() const;
  Fill ParsedFill() const;
  // Clamped to 0..1; NaN reads as 0.
  void SetFillAmount(float amount);
  float FillAmount() const;
  // Shows anything at all (visible, not fully faded, something to draw).
  bool DrawsSomething() const;
  // A label authored in a scene shows in the player's language.
  void Awake() override { label = Localization::Translate(label); }
};

// The sprites of every loaded scene that show this frame, in drawing order: farthest
// (larger z plus sortOffset) first, then higher on screen first, then tree order.
std::vector<SpriteRenderer*> SpritesInDrawOrder(const SceneManager& scenes);

}  // namespace hotel
