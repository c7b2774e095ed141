/*
 * Turns a scroll offset into a position for the content element. Setters end in SetContentOffset,
 * which clamps the offset to the range given by the content and viewport sizes, stores it and
 * moves the content; the normalized form is converted through that same range.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace hotel {
namespace {
// std::clamp would let NaN through, so it becomes 0, as does infinity.
float Finite(float v) { return std::isfinite(v) ? v : 0.f; }
}  // namespace

const RectTransform* ScrollView::Viewport() const {
  if (const RectTransform* v = viewport.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

Vec2 ScrollView::ScrollRange() const {
  const RectTransform* c = content.Get();
  const RectTransform* v = Viewport();
  if (!c || !v) return {0, 0};
  const Vec2 cs = c->RectSize(), vs = v->RectSize();
  return {horizontal ? std::max(0.f, cs.x - vs.x) : 0.f, vertical ? std::max(0.f, cs.y - vs.y) : 0.f};
}

Vec2 ScrollView::Clamped(Vec2 o) const {
  const Vec2 range = ScrollRange();
  return {std::clamp(Finite(o.x), 0.f, range.x), std::clamp(Finite(o.y), 0.f, range.y)};
}

// Clamped again on reading, as the sizes may have changed since the offset was stored.
Vec2 ScrollView::ContentOffset() const { return Clamped(offset_); }

void ScrollView::SetContentOffset(Vec2 offset) {
  offset_ = Clamped(offset);
  RectTransform* c = content.Get();
  if (!c) return;
  // The base is captured once, so moves do not add up: base (10, 0) with offset (0, 30) gives (10,
  // 30).
  if (!hasBase_) {
    base_ = c->anchoredPosition;
    hasBase_ = true;
  }
  // Scrolling right moves the content left; scrolling down moves it up.
  c->anchoredPosition = {base_.x - offset_.x, base_.y + offset_.y};
}

Vec2 ScrollView::NormalizedPosition() const {
  const Vec2 range = ScrollRange();
  const Vec2 o = ContentOffset();
  return {range.x > 0 ? o.x / range.x : 0.f, range.y > 0 ? o.y / range.y : 0.f};
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
  const Vec2 range = ScrollRange();
  SetContentOffset({Clamp01(Finite(p.x)) * range.x, Clamp01(Finite(p.y)) * range.y});
}

}  // namespace hotel
