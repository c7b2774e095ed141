#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiInput.h"

namespace hotel {
namespace {
constexpr float kUnbounded = 1e9f;

Vec2 SafeResolution(Vec2 r) {
  const bool ok = std::isfinite(r.x) && std::isfinite(r.y) && r.x >= 1 && r.y >= 1;
  return ok ? r : Vec2{Canvas::kScreenWidth, Canvas::kScreenHeight};
}

// What layout reads from an object, in one pass over its components.
struct LayoutParts {
  const RectTransform* rect = nullptr;
  const CanvasGroup* group = nullptr;
  bool clips = false;
  explicit LayoutParts(const GameObject& o) {
    // Exact type tests: these types are final, and typeid is far cheaper than a cast
    // that fails, which is what most components give here.
    for (const auto& c : o.components()) {
      const Component* p = c.get();
      const std::type_info& t = typeid(*p);
      if (t == typeid(RectTransform)) {
        if (!rect) rect = static_cast<const RectTransform*>(p);
      } else if (t == typeid(CanvasGroup)) {
        if (!group && p->enabled()) group = static_cast<const CanvasGroup*>(p);
      } else if (t == typeid(RectMask)) {
        clips = clips || p->enabled();
      }
    }
  }
  void ApplyGroup(UiElement& e) const {
    if (!group) return;
    e.alpha *= Clamp01(group->alpha);
    e.interactable = e.interactable && group->interactable;
    e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts;
  }
};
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
  const LayoutParts parts(gameObject());
  parts.ApplyGroup(root);
  out.push_back(root);
  UiElement below = root;
  if (parts.clips) below.clip = root.clip.Intersect(root.screenRect);
  CollectChildren(gameObject(), frame, below, out);
}

void Canvas::CollectChildren(const GameObject& parent, const UiFrame& frame, const UiElement& inherited,
                             std::vector<UiElement>& out) const {
  for (const auto& child : parent.children()) {
    if (!child->activeSelf()) continue;
    const LayoutParts parts(*child);
    const UiFrame f = RectTransform::ChildFrame(frame, *child, parts.rect);
    UiElement e = inherited;
    e.object = child.get();
    e.screenRect = CanvasToScreen(f.CanvasRect());
    parts.ApplyGroup(e);
    out.push_back(e);
    UiElement below = e;
    if (parts.clips) below.clip = e.clip.Intersect(e.screenRect);
    CollectChildren(*child, f, below, out);
  }
}

void Canvas::OnEnable() { UiInput::Of(Engine::Current())->AddCanvas(this); }

void Canvas::OnDisable() {
  if (Engine::HasCurrent())
    if (auto* ui = Engine::Current().GetSystem<UiInput>()) ui->RemoveCanvas(this);
}

}  // namespace hotel
