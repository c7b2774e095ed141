/*
 * Builds circles and polygons in world space and answers point and overlap queries on them. The
 * setters check their input and leave an empty shape when it is unusable, so the queries need only
 * look at the kind. Overlaps rejects by bounds first, then picks the circle or polygon test, which
 * rest on the segment helpers above them. Small tolerances make touching count despite rounding.
 */
#include "platform/physics/Shape2D.h"

#include <algorithm>
#include <cmath>

namespace hotel {
namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Projects p on the segment and clamps to its ends. For p (5, 3), a (0, 0), b (4, 0), t is 20 /
// 16, clamped to 1, so the result is 1 + 9 = 10. A segment of zero length keeps t at 0 and
// measures to a.
float DistanceSqToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = Dot(ab, ab);
  float t = len2 > 0 ? Dot(p - a, ab) / len2 : 0.f;
  t = std::clamp(t, 0.f, 1.f);
  const Vec2 d = p - (a + ab * t);
  return Dot(d, d);
}

// Sign of the turn a -> b -> c, with a small dead band so that collinear touching
// counts as touching despite rounding.
int Orientation(Vec2 a, Vec2 b, Vec2 c) {
  const float v = Cross(b - a, c - a);
  const float scale =
      std::max({std::fabs(b.x - a.x), std::fabs(b.y - a.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y), 1.f});
  // The cross product grows with the square of the lengths, so the band does too: 1e-4 at a
  // largest extent of 10, and not below 1e-6.
  const float eps = 1e-6f * scale * scale;
  return v > eps ? 1 : (v < -eps ? -1 : 0);
}

bool OnSegment(Vec2 a, Vec2 b, Vec2 p) {
  return std::min(a.x, b.x) - 1e-6f <= p.x && p.x <= std::max(a.x, b.x) + 1e-6f && std::min(a.y, b.y) - 1e-6f <= p.y &&
         p.y <= std::max(a.y, b.y) + 1e-6f;
}

bool SegmentsIntersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d);
  const int o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
  if (o1 != o2 && o3 != o4) return true;
  // A zero turn puts the point on the other segment's line, so a box test is enough to tell
  // whether it lies between the ends.
  if (o1 == 0 && OnSegment(a, b, c)) return true;
  if (o2 == 0 && OnSegment(a, b, d)) return true;
  if (o3 == 0 && OnSegment(c, d, a)) return true;
  if (o4 == 0 && OnSegment(c, d, b)) return true;
  return false;
}

// Added to squared distances; compared alone, it is a distance of 1e-5.
constexpr float kEdgeEpsSq = 1e-10f;

bool PolygonContains(std::span<const Vec2> pts, Vec2 p) {
  bool inside = false;
  const std::size_t n = pts.size();
  // j trails i by one and starts at the last point, which closes the outline.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = pts[i], b = pts[j];
    if (DistanceSqToSegment(p, a, b) <= kEdgeEpsSq) return true;
    // Counts the edges crossed to the right of p; an odd count means inside. An end level with p.y
    // falls on one fixed side, so a shared corner is not counted twice, and level edges are
    // skipped, which keeps the division below from a zero divisor.
    if ((a.y > p.y) != (b.y > p.y)) {
      const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

bool CirclePolygon(Vec2 c, float r, std::span<const Vec2> pts) {
  // A circle lying wholly inside touches no edge, so its centre is tested first.
  if (PolygonContains(pts, c)) return true;
  const float r2 = r * r;
  const std::size_t n = pts.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++)
    if (DistanceSqToSegment(c, pts[j], pts[i]) <= r2 + kEdgeEpsSq) return true;
  return false;
}

bool PolygonPolygon(std::span<const Vec2> a, std::span<const Vec2> b) {
  // Crossing outlines, or one polygon wholly inside the other.
  for (std::size_t i = 0, pi = a.size() - 1; i < a.size(); pi = i++)
    for (std::size_t k = 0, pk = b.size() - 1; k < b.size(); pk = k++)
      if (SegmentsIntersect(a[pi], a[i], b[pk], b[k])) return true;
  // With no edges crossing, one corner of each polygon settles whether it lies in the other.
  return PolygonContains(b, a[0]) || PolygonContains(a, b[0]);
}

}  // namespace

Shape2D Shape2D::Circle(Vec2 center, float radius) {
  Shape2D s;
  s.SetCircle(center, radius);
  return s;
}

Shape2D Shape2D::Polygon(std::span<const Vec2> points) {
  Shape2D s;
  s.SetPolygon(points);
  return s;
}

void Shape2D::SetCircle(Vec2 center, float radius) {
  // Drops the corners of an earlier polygon, so that points() is empty for a circle.
  count_ = 0;
  if (!Finite(center) || !std::isfinite(radius) || radius < 0) {
    *this = Shape2D{};
    return;
  }
  kind_ = Kind::Circle;
  center_ = center;
  radius_ = radius;
  bounds_ = {{center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}};
}

void Shape2D::SetPolygon(std::span<const Vec2> points) {
  // Reset first, so that each early return below leaves an empty shape.
  kind_ = Kind::Empty;
  center_ = {};
  radius_ = 0;
  count_ = 0;
  bounds_ = {};
  if (points.size() < 3) return;
  Rect2 b{points[0], points[0]};
  for (Vec2 p : points) {
    if (!Finite(p)) return;
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  kind_ = Kind::Polygon;
  count_ = static_cast<std::uint32_t>(points.size());
  // points() chooses the storage by the same limit on count_, so the two must agree.
  if (points.size() <= kInlinePoints) std::copy(points.begin(), points.end(), inline_.begin());
  else
    spilled_.assign(points.begin(), points.end());
  bounds_ = b;
  // The middle of the bounds, not the centroid: corners (0, 0), (4, 0), (0, 2) give (2, 1).
  center_ = {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
}

bool Shape2D::Contains(Vec2 p) const {
  switch (kind_) {
    case Kind::Empty:
      return false;
    case Kind::Circle: {
      const Vec2 d = p - center_;
      return Dot(d, d) <= radius_ * radius_ + kEdgeEpsSq;
    }
    case Kind::Polygon:
      return bounds_.Contains(p) && PolygonContains(points(), p);
  }
  return false;
}

bool Shape2D::Overlaps(const Shape2D& o) const {
  if (empty() || o.empty() || !bounds_.Overlaps(o.bounds_)) return false;
  if (kind_ == Kind::Circle && o.kind_ == Kind::Circle) {
    const Vec2 d = center_ - o.center_;
    const float r = radius_ + o.radius_;
    return Dot(d, d) <= r * r + kEdgeEpsSq;
  }
  if (kind_ == Kind::Circle) return CirclePolygon(center_, radius_, o.points());
  if (o.kind_ == Kind::Circle) return CirclePolygon(o.center_, o.radius_, points());
  return PolygonPolygon(points(), o.points());
}

}  // namespace hotel
