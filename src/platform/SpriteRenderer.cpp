/*
 * Turns a sprite's text settings into enums, keeps its clock fill within 0 to 1, and lists the
 * sprites to draw across all loaded scenes.
 */
#include "platform/SpriteRenderer.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/RenderMath.h"
#include "platform/Scene.h"

namespace hotel {

SpriteRenderer::Shape SpriteRenderer::ParsedShape() const {
  if (shape == "rect") return Shape::Rect;
  if (shape == "roundrect") return Shape::RoundRect;
  if (shape == "circle") return Shape::Circle;
  if (shape == "ellipse") return Shape::Ellipse;
  return Shape::None;
}

SpriteRenderer::Fill SpriteRenderer::ParsedFill() const { return fillMethod == "radial" ? Fill::Radial : Fill::None; }

void SpriteRenderer::SetFillAmount(float amount) { fillAmount = Clamp01(std::isnan(amount) ? 0.f : amount); }

// The field is public and can be set without SetFillAmount, so reading clamps again.
float SpriteRenderer::FillAmount() const { return Clamp01(std::isnan(fillAmount) ? 0.f : fillAmount); }

bool SpriteRenderer::DrawsSomething() const {
  // The negated comparison also hides a sprite whose alpha is NaN.
  if (!visible || !(alpha > 0)) return false;
  return ParsedShape() != Shape::None || !emoji.empty() || !label.empty() || ParsedFill() != Fill::None;
}

std::vector<SpriteRenderer*> SpritesInDrawOrder(const SceneManager& scenes) {
  std::vector<SpriteRenderer*> found;
  for (Scene* scene : scenes.LoadedScenes()) scene->FindComponents(found);
  std::vector<SpriteRenderer*> shown;
  std::vector<DrawKey> keys;
  shown.reserve(found.size());
  keys.reserve(found.size());
  for (SpriteRenderer* s : found) {
    if (!s->isActiveAndEnabled() || !s->DrawsSomething()) continue;
    const Vec3 p = s->transform().position();
    // shown.size() is the index this sprite is about to get, so keys and shown stay parallel and
    // skipped sprites leave no gap; the indices from DrawOrder then look up shown.
    keys.push_back(DrawKey::Make(p.z + s->sortOffset, p.y, shown.size()));
    shown.push_back(s);
  }
  std::vector<SpriteRenderer*> ordered;
  ordered.reserve(shown.size());
  for (std::size_t i : DrawOrder(keys)) ordered.push_back(shown[i]);
  return ordered;
}

}  // namespace hotel
