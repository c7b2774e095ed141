/*
 * Supplies the arithmetic behind 2D drawing: fitting a reference area into a window, ordering
 * draws, building triangle meshes, and preparing colours and shrunken images. Shapes start as
 * contours, clockwise lists of points from EllipseContour or RoundRectContour, which FanMesh fills
 * and RingMesh joins in pairs; the radial fills build partial fans themselves. Apart from the
 * press that TapDetector remembers until its release, nothing is kept between calls. Degenerate
 * sizes mostly give an empty or zero result instead of an error.
 */
#include "platform/RenderMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace hotel {
namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// Replaces NaN and both infinities with 0, so an infinite size or colour collapses to nothing
// instead of saturating.
float Finite(float v) { return std::isfinite(v) ? v : 0.f; }

// Angle 0 is twelve o'clock and angles grow clockwise on a y-down screen.
Vec2 OnEllipse(Vec2 center, Vec2 radii, float angle) {
  return {center.x + radii.x * std::sin(angle), center.y - radii.y * std::cos(angle)};
}

// Source pixels under one target pixel along an axis, with the share of each.
struct Tap {
  int index;
  float weight;
};

// Lists, for each target pixel, the source pixels it overlaps and by how much. Shrinking 3 to 2
// gives a step of 1.5: target 0 takes pixel 0 with weight 1 and pixel 1 with 0.5, target 1 takes
// pixel 1 with 0.5 and pixel 2 with 1. Weights sum to about the step, not to 1, so the caller has
// to normalise.
std::vector<std::vector<Tap>> AxisTaps(int source, int target) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(target));
  const double step = static_cast<double>(source) / target;
  for (int t = 0; t < target; ++t) {
    const double begin = t * step, end = (t + 1) * step;
    for (int s = static_cast<int>(std::floor(begin)); s < source && s < end; ++s) {
      const double w = std::min<double>(end, s + 1) - std::max<double>(begin, s);
      // Drops slivers that exist only because `begin` or `end` was rounded across a pixel border.
      if (w > 1e-9) taps[static_cast<std::size_t>(t)].push_back({s, static_cast<float>(w)});
    }
  }
  return taps;
}

}  // namespace

Letterbox Letterbox::Fit(float windowWidth, float windowHeight, float referenceWidth, float referenceHeight) {
  Letterbox box;
  // A scale of 0 marks an unusable box; ToReference and Covers both test for it before using the
  // other fields.
  box.scale = 0;
  const float values[] = {windowWidth, windowHeight, referenceWidth, referenceHeight};
  for (float v : values)
    if (!std::isfinite(v) || v <= 0) return box;
  // The tighter axis decides, and the other gets equal bars. A 1080x1920 reference in a 1920x1080
  // window scales by 0.5625 to 607.5x1080, leaving 656.25 on the left and right.
  box.scale = std::min(windowWidth / referenceWidth, windowHeight / referenceHeight);
  box.width = referenceWidth * box.scale;
  box.height = referenceHeight * box.scale;
  box.offsetX = (windowWidth - box.width) / 2;
  box.offsetY = (windowHeight - box.height) / 2;
  return box;
}

Vec2 Letterbox::ToReference(Vec2 window) const {
  if (scale <= 0) return {};
  return {(window.x - offsetX) / scale, (window.y - offsetY) / scale};
}

bool Letterbox::Covers(Vec2 window) const {
  return scale > 0 && window.x >= offsetX && window.x <= offsetX + width && window.y >= offsetY &&
         window.y <= offsetY + height;
}

void TapDetector::Press(Vec2 point) {
  pressed_ = true;
  pressPoint_ = point;
}

bool TapDetector::Release(Vec2 point) {
  if (!pressed_) return false;
  // Cleared before the distance test, so a press is used up even when the pointer moved too far,
  // and a second release reports nothing.
  pressed_ = false;
  return Vec2::Distance(point, pressPoint_) <= kTapSlop;
}

// NaN compares false with everything, which would break the strict ordering that the sort in
// DrawOrder relies on.
DrawKey DrawKey::Make(float z, float y, std::size_t order) { return {Finite(z), Finite(y), order}; }

// Larger z goes first, then larger y, so smaller values end up drawn on top; `order` settles exact
// ties.
bool DrawsBefore(const DrawKey& a, const DrawKey& b) {
  if (a.z != b.z) return a.z > b.z;
  if (a.y != b.y) return a.y > b.y;
  return a.order < b.order;
}

// Returns indices into `keys`, not ranks: the first element names the key to draw first.
std::vector<std::size_t> DrawOrder(const std::vector<DrawKey>& keys) {
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return DrawsBefore(keys[a], keys[b]); });
  return order;
}

float Mesh::Area() const {
  float area = 0;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec2 a = positions[static_cast<std::size_t>(indices[i])];
    const Vec2 b = positions[static_cast<std::size_t>(indices[i + 1])];
    const Vec2 c = positions[static_cast<std::size_t>(indices[i + 2])];
    // The absolute value keeps triangles of opposite winding from cancelling; overlapping
    // triangles are counted twice.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

std::vector<Vec2> EllipseContour(Vec2 center, Vec2 radii, int segments) {
  segments = std::clamp(segments, 3, 1024);
  radii = {std::abs(Finite(radii.x)), std::abs(Finite(radii.y))};
  std::vector<Vec2> points;
  points.reserve(static_cast<std::size_t>(segments));
  // The first point is not repeated at the end, since FanMesh and RingMesh close the loop
  // themselves.
  for (int i = 0; i < segments; ++i) points.push_back(OnEllipse(center, radii, kTwoPi * i / segments));
  return points;
}

std::vector<Vec2> RoundRectContour(Vec2 center, Vec2 size, float radius, int cornerSegments) {
  const float w = std::abs(Finite(size.x)), h = std::abs(Finite(size.y));
  // Limited to half the shorter side so that corner centres never cross: a 100x40 box asked for
  // radius 30 gets 20.
  const float r = std::clamp(Finite(radius), 0.f, std::min(w, h) / 2);
  cornerSegments = std::clamp(cornerSegments, 1, 64);
  const float left = center.x - w / 2 + r, right = center.x + w / 2 - r;
  const float top = center.y - h / 2 + r, bottom = center.y + h / 2 - r;
  // Clockwise from the top-right corner; each corner sweeps a quarter turn.
  const Vec2 corners[] = {{right, top}, {right, bottom}, {left, bottom}, {left, top}};
  std::vector<Vec2> points;
  // The count depends only on `cornerSegments`, even at radius 0 where a corner's points coincide.
  // Two contours made with the same value therefore pair up point for point in RingMesh.
  points.reserve(static_cast<std::size_t>(4 * (cornerSegments + 1)));
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= cornerSegments; ++i) {
      const float angle = kTwoPi / 4 * (c + static_cast<float>(i) / cornerSegments);
      points.push_back(OnEllipse(corners[c], {r, r}, angle));
    }
  return points;
}

// Fills the contour with triangles that share `center` as vertex 0. The contour has to be visible
// from the centre in every direction, or triangles overlap or spill outside it.
Mesh FanMesh(Vec2 center, const std::vector<Vec2>& contour) {
  Mesh mesh;
  const int n = static_cast<int>(contour.size());
  if (n < 3) return mesh;
  mesh.positions.reserve(contour.size() + 1);
  mesh.positions.push_back(center);
  mesh.positions.insert(mesh.positions.end(), contour.begin(), contour.end());
  mesh.indices.reserve(static_cast<std::size_t>(3 * n));
  for (int i = 0; i < n; ++i) {
    mesh.indices.push_back(0);
    mesh.indices.push_back(1 + i);
    // The modulo joins the last point to the first: with four points the final triangle is 0, 4,
    // 1.
    mesh.indices.push_back(1 + (i + 1) % n);
  }
  return mesh;
}

// Vertices 0 to n-1 are the outer contour and n to 2n-1 the inner one. Point i of each must lie in
// the same direction, because every step joins them into a quad of two triangles. Contours of
// unequal length give an empty mesh.
Mesh RingMesh(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner) {
  Mesh mesh;
  const int n = static_cast<int>(outer.size());
  if (n < 3 || inner.size() != outer.size()) return mesh;
  mesh.positions = outer;
  mesh.positions.insert(mesh.positions.end(), inner.begin(), inner.end());
  mesh.indices.reserve(static_cast<std::size_t>(6 * n));
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    mesh.indices.insert(mesh.indices.end(), {i, j, n + i, n + i, j, n + j});
  }
  return mesh;
}

Mesh RadialFillMesh(Vec2 center, Vec2 radii, float amount, bool clockwise, int fullSegments) {
  if (!(amount > 0)) return {};  // also NaN
  if (amount >= 1) return FanMesh(center, EllipseContour(center, radii, fullSegments));
  radii = {std::abs(Finite(radii.x)), std::abs(Finite(radii.y))};
  fullSegments = std::clamp(fullSegments, 3, 1024);
  // Segments shrink with the amount to keep the curve equally smooth: a quarter of 32 segments
  // takes 8 steps. At least one step is kept so that a tiny amount still yields a triangle.
  const int steps = std::max(1, static_cast<int>(std::ceil(fullSegments * amount)));
  const float sweep = kTwoPi * amount * (clockwise ? 1.f : -1.f);
  Mesh mesh;
  mesh.positions.reserve(static_cast<std::size_t>(steps + 2));
  mesh.positions.push_back(center);
  // Dividing by `steps` puts the last point exactly on the sweep's end, so the fill grows smoothly
  // instead of jumping by whole segments.
  for (int k = 0; k <= steps; ++k) mesh.positions.push_back(OnEllipse(center, radii, sweep * k / steps));
  mesh.indices.reserve(static_cast<std::size_t>(3 * steps));
  for (int k = 0; k < steps; ++k) mesh.indices.insert(mesh.indices.end(), {0, k + 1, k + 2});
  return mesh;
}

Mesh RadialFillRectMesh(Vec2 center, Vec2 halfSize, float amount, bool clockwise) {
  if (!(amount > 0)) return {};
  const float hw = std::abs(Finite(halfSize.x)), hh = std::abs(Finite(halfSize.y));
  const float side = clockwise ? 1.f : -1.f;
  if (amount >= 1)
    return FanMesh(center, {{center.x - hw, center.y - hh},
                            {center.x + hw, center.y - hh},
                            {center.x + hw, center.y + hh},
                            {center.x - hw, center.y + hh}});
  // Where a ray from the centre at this sweep angle leaves the rectangle.
  auto onEdge = [&](float angle) {
    // Only x is mirrored for an anticlockwise fill. The corner angles are symmetric, so the same
    // list serves both directions.
    const float dx = std::sin(angle) * side, dy = -std::cos(angle);
    float t = 1e30f;
    // The nearer of the vertical and horizontal sides stops the ray. An axis the ray barely moves
    // along is skipped, as dividing by it would blow up.
    if (std::abs(dx) > 1e-7f) t = std::min(t, hw / std::abs(dx));
    if (std::abs(dy) > 1e-7f) t = std::min(t, hh / std::abs(dy));
    return Vec2{center.x + dx * t, center.y + dy * t};
  };
  // The corners in sweep order, as angles from twelve o'clock.
  const float c = std::atan2(hw, hh);
  // For a square these are 45, 135, 225 and 315 degrees. An amount of 0.5 ends at 180, so it
  // passes two corners and makes three triangles: top middle, two corners and bottom middle around
  // the centre.
  const float corners[] = {c, kTwoPi / 2 - c, kTwoPi / 2 + c, kTwoPi - c};
  const float end = kTwoPi * amount;
  Mesh mesh;
  mesh.positions.push_back(center);
  mesh.positions.push_back(onEdge(0));
  for (float corner : corners)
    if (corner < end) mesh.positions.push_back(onEdge(corner));
  mesh.positions.push_back(onEdge(end));
  for (int k = 1; k + 1 < static_cast<int>(mesh.positions.size()); ++k)
    mesh.indices.insert(mesh.indices.end(), {0, k, k + 1});
  return mesh;
}

int SegmentsForRadius(float radiusPixels) {
  // Keeps the chord's gap to the true curve near a quarter pixel.
  if (!(radiusPixels > 0) || !std::isfinite(radiusPixels)) return 12;
  // The gap is about r * pi^2 / (2 * n^2); setting it to 0.25 gives n = pi * sqrt(2r). Radius 50
  // gives 31.4, rounded up to 32. Beyond a radius of roughly 830 the cap of 128 lets the gap grow.
  const float n = std::numbers::pi_v<float> * std::sqrt(2.f * radiusPixels);
  return std::clamp(static_cast<int>(std::ceil(n)), 12, 128);
}

UiSprite ParseUiSprite(std::string_view name) {
  using Kind = UiSprite::Kind;
  if (name.empty() || name == "rect") return {Kind::Rect, {}};
  if (name == "roundrect") return {Kind::RoundRect, {}};
  if (name == "circle") return {Kind::Circle, {}};
  if (name == "ellipse") return {Kind::Ellipse, {}};
  constexpr std::string_view prefix = "emoji:";
  if (name.starts_with(prefix)) {
    name.remove_prefix(prefix.size());
    // A bare prefix names no glyph, so it counts as unknown.
    return name.empty() ? UiSprite{Kind::Unknown, {}} : UiSprite{Kind::Emoji, name};
  }
  // Sprite names are ASCII; text beginning outside it is a glyph given directly.
  if (static_cast<unsigned char>(name.front()) >= 0x80) return {Kind::Emoji, name};
  return {Kind::Unknown, {}};
}

std::array<float, 4> ButtonTint(bool pressed, bool interactable) {
  // Tested first, so a disabled button looks the same whether or not it is pressed.
  if (!interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
  if (pressed) return {0.78f, 0.78f, 0.78f, 1};
  return {1, 1, 1, 1};
}

Rgba8 ToRgba8(const std::array<float, 4>& rgba, float alphaScale) {
  // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128.
  auto byte = [](float v) { return static_cast<std::uint8_t>(Clamp01(Finite(v)) * 255.f + 0.5f); };
  return {byte(rgba[0]), byte(rgba[1]), byte(rgba[2]), byte(Finite(rgba[3]) * Clamp01(Finite(alphaScale)))};
}

Vec2 FitInside(Vec2 content, Vec2 box) {
  if (!(content.x > 0) || !(content.y > 0) || !(box.x > 0) || !(box.y > 0)) return {};
  // Keeps the aspect ratio and also enlarges: 200x100 in a 50x50 box becomes 50x25, and 10x5
  // becomes 50x25 too.
  const float s = std::min(box.x / content.x, box.y / content.y);
  return {content.x * s, content.y * s};
}

// Averages the source area under each target pixel, row by row, into tightly packed RGBA.
// `sourcePitch` is in bytes and may include padding, which is skipped; bad sizes give an empty
// vector.
std::vector<std::uint8_t> ShrinkRgba(const std::uint8_t* source, int sourceWidth, int sourceHeight, int sourcePitch,
                                     int targetWidth, int targetHeight) {
  if (!source || sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0 ||
      sourcePitch < sourceWidth * 4)
    return {};
  const auto xs = AxisTaps(sourceWidth, targetWidth);
  const auto ys = AxisTaps(sourceHeight, targetHeight);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(targetWidth) * static_cast<std::size_t>(targetHeight) * 4);
  std::uint8_t* o = out.data();
  for (int ty = 0; ty < targetHeight; ++ty)
    for (int tx = 0; tx < targetWidth; ++tx, o += 4) {
      float weight = 0, alpha = 0, rgb[3] = {0, 0, 0};
      for (const Tap& y : ys[static_cast<std::size_t>(ty)]) {
        const std::uint8_t* row = source + static_cast<std::size_t>(y.index) * static_cast<std::size_t>(sourcePitch);
        for (const Tap& x : xs[static_cast<std::size_t>(tx)]) {
          const std::uint8_t* p = row + static_cast<std::size_t>(x.index) * 4;
          const float w = x.weight * y.weight;
          // Colour is weighted by alpha so that hidden colour in transparent pixels cannot bleed
          // into edges. One opaque red pixel merged with one transparent pixel stays full red at
          // alpha 128.
          const float wa = w * p[3];
          weight += w;
          alpha += wa;
          for (int c = 0; c < 3; ++c) rgb[c] += wa * p[c];
        }
      }
      // Also prevents a division by zero below when everything under the pixel is transparent.
      if (weight <= 0 || alpha <= 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      for (int c = 0; c < 3; ++c) o[c] = static_cast<std::uint8_t>(std::clamp(rgb[c] / alpha + 0.5f, 0.f, 255.f));
      o[3] = static_cast<std::uint8_t>(std::clamp(alpha / weight + 0.5f, 0.f, 255.f));
    }
  return out;
}

}  // namespace hotel
