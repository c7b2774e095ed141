#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace hotel {

// The reference space (1280x720) scaled uniformly into a window and centred, with bars
// on the two sides that are left over.
struct Letterbox {
  float scale = 1;
  float offsetX = 0, offsetY = 0;  // window pixels of the reference space's top left
  float width = 0, height = 0;     // window pixels covered by the reference space

  // A degenerate window (zero or negative size) gives scale 0 and maps nothing.
  static Letterbox Fit(float windowWidth, float windowHeight, float referenceWidth = 1280.f,
                       float referenceHeight = 720.f);
  Vec2 ToWindow(Vec2 reference) const { return {offsetX + reference.x * scale, offsetY + reference.y * scale}; }
  Vec2 ToReference(Vec2 window) const;
  // Inside the picture, bars excluded (edges included).
  bool Covers(Vec2 window) const;
};

// Tells taps from drags for one pointer: a release close enough to its press is a tap.
class TapDetector {
 public:
  static constexpr float kTapSlop = 12.f;  // reference pixels

  void Press(Vec2 point);
  // Ends the press; true when it was a tap. A release without a press is no tap.
  bool Release(Vec2 point);
  void Cancel() { pressed_ = false; }
  bool pressed() const { return pressed_; }
  Vec2 pressPoint() const { return pressPoint_; }

 private:
  bool pressed_ = false;
  Vec2 pressPoint_;
};

// Where a world sprite falls in the drawing order: farther (larger z) first, then
// higher on screen (larger y) first, then in the order it was found.
struct DrawKey {
  float z = 0;
  float y = 0;
  std::size_t order = 0;

  // Non-finite values (bad data) sort as 0 so the order stays well defined.
  static DrawKey Make(float z, float y, std::size_t order);
};
bool DrawsBefore(const DrawKey& a, const DrawKey& b);
// Indices of `keys` in drawing order.
std::vector<std::size_t> DrawOrder(const std::vector<DrawKey>& keys);

// Triangles in screen space (y down): positions and index triples into them.
struct Mesh {
  std::vector<Vec2> positions;
  std::vector<int> indices;
  bool empty() const { return indices.empty(); }
  // Sum of the triangles' areas (tests, and checks of degenerate shapes).
  float Area() const;
};

// Closed outlines, as points in order, for filled shapes and their rims.
std::vector<Vec2> EllipseContour(Vec2 center, Vec2 radii, int segments);
// `radius` is clamped to half the smaller side; 0 gives the plain rectangle's corners
// repeated so rims still pair up point by point.
std::vector<Vec2> RoundRectContour(Vec2 center, Vec2 size, float radius, int cornerSegments);
// A convex contour filled as a fan around `center`.
Mesh FanMesh(Vec2 center, const std::vector<Vec2>& contour);
// The band between two contours of equal length (outline rims).
Mesh RingMesh(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner);
// The part of an ellipse a round clock shows: a wedge from twelve o'clock sweeping
// `amount` (0..1) of the full turn, clockwise on screen unless told otherwise.
// Empty at 0 (and for NaN), the whole ellipse at 1.
Mesh RadialFillMesh(Vec2 center, Vec2 radii, float amount, bool clockwise, int fullSegments);
// The same sweep over a rectangle (half extents `halfSize`), cut exactly at its edges:
// a filled square icon or button rather than a disc.
Mesh RadialFillRectMesh(Vec2 center, Vec2 halfSize, float amount, bool clockwise);
// Segments for a round shape of this radius in pixels: smooth but not wasteful.
int SegmentsForRadius(float radiusPixels);

// What a UI image's sprite name asks the window to draw: "" or "rect", "roundrect",
// "circle", "ellipse", an emoji ("emoji:🍩", or the glyph itself); anything else is an
// icon the window does not have, drawn as a plain rounded rectangle.
struct UiSprite {
  enum class Kind { Rect, RoundRect, Circle, Ellipse, Emoji, Unknown };
  Kind kind = Kind::Rect;
  std::string_view emoji;  // for Emoji, a view into the name
};
UiSprite ParseUiSprite(std::string_view name);

// Colour factor of a tinted button: darker while pressed, faded while it cannot be used.
std::array<float, 4> ButtonTint(bool pressed, bool interactable);

// An RGBA colour as bytes, each channel clamped (NaN as 0), alpha times `alphaScale`.
struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
};
Rgba8 ToRgba8(const std::array<float, 4>& rgba, float alphaScale = 1.f);

// The largest size of `content`'s aspect that fits in `box`.
Vec2 FitInside(Vec2 content, Vec2 box);

// Shrinks an image of bytes R, G, B, A (rows `sourcePitch` bytes apart) to a packed
// one, averaging the source area under each target pixel and weighting colour by alpha
// so edges do not darken. Glyphs drawn far below their bitmap size stay smooth this way.
// Empty when a size is not positive or the pitch is shorter than a row.
std::vector<std::uint8_t> ShrinkRgba(const std::uint8_t* source, int sourceWidth, int sourceHeight, int sourcePitch,
                                     int targetWidth, int targetHeight);

}  // namespace hotel
