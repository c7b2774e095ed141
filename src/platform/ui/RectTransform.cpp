#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

namespace hotel {

Rect Rect::Intersect(const Rect& o) const {
  const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect UiAffine::Apply(const Rect& r) const {
  const Vec2 a = Apply(Vec2{r.x, r.y});
  const Vec2 b = Apply(Vec2{r.x + r.width, r.y + r.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const GameObject& object) {
  return ChildFrame(parent, object, object.GetComponent<RectTransform>());
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const GameObject& object, const RectTransform* rt) {
  // Without a RectTransform an object fills its parent.
  Vec2 amin{0, 0}, amax{1, 1}, pivot{0.5f, 0.5f}, pos{0, 0}, delta{0, 0};
  if (rt) {
    amin = rt->anchorMin;
    amax = rt->anchorMax;
    pivot = rt->pivot;
    pos = rt->anchoredPosition;
    delta = rt->sizeDelta;
  }
  const Rect& p = parent.rect;
  const float ax0 = p.x + p.width * amin.x, ax1 = p.x + p.width * amax.x;
  const float ay0 = p.y + p.height * amin.y, ay1 = p.y + p.height * amax.y;
  const float w = ax1 - ax0 + delta.x, h = ay1 - ay0 + delta.y;
  const float px = Lerp(ax0, ax1, pivot.x) + pos.x;
  const float py = Lerp(ay0, ay1, pivot.y) + pos.y;

  UiFrame frame;
  frame.rect = {px - pivot.x * w, py - pivot.y * h, w, h};
  // Own scale about the pivot, then the parent's mapping.
  const Vec3 s = object.transform.localScale;
  frame.toCanvas.scale = {parent.toCanvas.scale.x * s.x, parent.toCanvas.scale.y * s.y};
  frame.toCanvas.offset = parent.toCanvas.Apply(Vec2{px - s.x * px, py - s.y * py});
  return frame;
}

namespace {
UiFrame ScreenFrame() { return {Rect(0, 0, Canvas::kScreenWidth, Canvas::kScreenHeight), {}}; }

// The chain from `object` up to its top-most canvas (that canvas last), or to the root.
const Canvas* Chain(const GameObject& object, std::vector<const GameObject*>& chain) {
  const Canvas* top = nullptr;
  std::size_t topIndex = 0;
  for (const GameObject* o = &object; o; o = o->parent()) {
    chain.push_back(o);
    if (const auto* c = o->GetComponent<Canvas>()) {
      top = c;
      topIndex = chain.size() - 1;
    }
  }
  if (top) chain.resize(topIndex + 1);
  return top;
}
}  // namespace

UiFrame RectTransform::FrameOf(const GameObject& object) {
  // Asked every frame by whatever follows a UI element; the list keeps its memory.
  static thread_local std::vector<const GameObject*> chain;
  chain.clear();
  const Canvas* canvas = Chain(object, chain);
  UiFrame frame = ScreenFrame();
  std::size_t i = chain.size();
  if (canvas) {
    frame = canvas->RootFrame();
    --i;  // the canvas object itself is the root frame
  }
  while (i-- > 0) frame = ChildFrame(frame, *chain[i]);
  return frame;
}

Rect RectTransform::CanvasRect() const { return FrameOf(gameObject()).CanvasRect(); }

Rect RectTransform::ScreenRect() const { return ScreenRectOf(gameObject()); }

const Canvas* RectTransform::OutermostCanvas(const GameObject& object) {
  // The outermost canvas, as Chain finds it, without building the chain.
  const Canvas* canvas = nullptr;
  for (const GameObject* o = &object; o; o = o->parent())
    if (const auto* c = o->GetComponent<Canvas>()) canvas = c;
  return canvas;
}

Rect RectTransform::ScreenRectOf(const GameObject& object) { return ScreenRectOf(object, OutermostCanvas(object)); }

Rect RectTransform::ScreenRectOf(const GameObject& object, const Canvas* canvas) {
  const Rect r = FrameOf(object).CanvasRect();
  if (canvas) return canvas->CanvasToScreen(r);
  return {r.x, Canvas::kScreenHeight - r.yMax(), r.width, r.height};
}

Vec2 RectTransform::ScreenPosition() const {
  const Rect r = ScreenRect();
  // The pivot's fractions run up from the bottom; the screen runs down from the top.
  return {r.x + r.width * pivot.x, r.y + r.height * (1 - pivot.y)};
}

Vec2 RectTransform::RectSize() const { return FrameOf(gameObject()).rect.size(); }

}  // namespace hotel
