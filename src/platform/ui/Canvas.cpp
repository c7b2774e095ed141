/*
 * Maps between canvas units and screen pixels, and flattens a canvas tree into a list of elements.
 * Collect emits the canvas itself, then CollectChildren descends depth first, starting each child
 * from a copy of what its parent passed down, so alpha, flags and clip build up along the path.
 * The mappings share one uniform scale and one centring offset, both derived from the reference
 * resolution.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiInput.h"

namespace hotel {
namespace {
constexpr float kUnbounded = 1e9f;

Vec2 SafeResolution(Vec2 r) {
  // Sizes that are not finite or lie below 1 fall back to the screen's, which keeps FitScale from
  // dividing by zero.
  const bool ok = std::isfinite(r.x) && std::isfinite(r.y) && r.x >= 1 && r.y >= 1;
  return ok ? r : Vec2{Canvas::kScreenWidth, Canvas::kScreenHeight};
}

void ApplyGroup(const GameObject& o, UiElement& e) {
  const auto* g = o.GetComponent<CanvasGroup>();
  if (!g || !g->enabled()) return;
  // Alpha multiplies down the tree, so 0.5 inside 0.5 gives 0.25. The two flags can only be
  // switched off: a group cannot re-enable what one above it forbids.
  e.alpha *= Clamp01(g->alpha);
  e.interactable = e.interactable && g->interactable;
  e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
}

bool Clips(const GameObject& o) {
  const auto* m = o.GetComponent<RectMask>();
  return m && m->enabled();
}
}  // namespace

bool Canvas::IsRootCanvas() const {
  for (const GameObject* o = gameObject().parent(); o; o = o->parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

UiFrame Canvas::RootFrame() const {
  const Vec2 r = SafeResolution(referenceResolution);
  return {Rect(0, 0, r.x, r.y), {}};
}

float Canvas::FitScale() const {
  const Vec2 r = SafeResolution(referenceResolution);
  // The smaller ratio lets the whole canvas fit. A 1280x1440 reference gives min(1, 0.5) = 0.5,
  // and FitOffset then leaves (1280 - 640) / 2 = 320 pixels on each side.
  return std::min(kScreenWidth / r.x, kScreenHeight / r.y);
}

Vec2 Canvas::FitOffset() const {
  const Vec2 r = SafeResolution(referenceResolution);
  const float s = FitScale();
  return {(kScreenWidth - r.x * s) / 2, (kScreenHeight - r.y * s) / 2};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
  const float s = FitScale();
  const Vec2 o = FitOffset();
  return {o.x + p.x * s, kScreenHeight - (o.y + p.y * s)};
}

Rect Canvas::CanvasToScreen(const Rect& r) const {
  const float s = FitScale();
  // Flipping y makes the rectangle's upper edge, yMax, its top on the screen.
  const Vec2 topLeft = CanvasToScreen(Vec2{r.x, r.yMax()});
  return {topLeft.x, topLeft.y, r.width * s, r.height * s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
  const float s = FitScale();
  const Vec2 o = FitOffset();
  return {(p.x - o.x) / s, (kScreenHeight - p.y - o.y) / s};
}

void Canvas::Collect(std::vector<UiElement>& out) const {
  const UiFrame frame = RootFrame();
  UiElement root;
  root.object = &gameObject();
  root.screenRect = CanvasToScreen(frame.CanvasRect());
  root.clip = {-kUnbounded, -kUnbounded, 2 * kUnbounded, 2 * kUnbounded};
  ApplyGroup(gameObject(), root);
  out.push_back(root);
  UiElement below = root;
  if (Clips(gameObject())) below.clip = root.clip.Intersect(root.screenRect);
  CollectChildren(gameObject(), frame, below, out);
}

void Canvas::CollectChildren(const GameObject& parent, const UiFrame& frame, const UiElement& inherited,
                             std::vector<UiElement>& out) const {
  for (const auto& child : parent.children()) {
    // Skipping an inactive child drops its whole subtree as well.
    if (!child->activeSelf()) continue;
    const UiFrame f = RectTransform::ChildFrame(frame, *child);
    UiElement e = inherited;
    e.object = child.get();
    e.screenRect = CanvasToScreen(f.CanvasRect());
    ApplyGroup(*child, e);
    out.push_back(e);
    UiElement below = e;
    // A mask limits what lies below it but not its own element, so the narrowed clip goes into a
    // separate copy.
    if (Clips(*child)) below.clip = e.clip.Intersect(e.screenRect);
    CollectChildren(*child, f, below, out);
  }
}

void Canvas::OnEnable() { UiInput::Of(Engine::Current())->AddCanvas(this); }

void Canvas::OnDisable() {
  if (Engine::HasCurrent())
    if (auto* ui = Engine::Current().GetSystem<UiInput>()) ui->RemoveCanvas(this);
}

}  // namespace hotel
