#include "render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "render/TextCache.h"

namespace hotel {
namespace {

// Width of the soft edge that stands in for antialiasing, in output pixels.
constexpr float kFeather = 0.9f;

Rgba8 Transparent(Rgba8 c) { return {c.r, c.g, c.b, 0}; }

SDL_Color ToSdl(Rgba8 c) { return {c.r, c.g, c.b, c.a}; }

float Finite(float v, float fallback = 0) { return std::isfinite(v) ? v : fallback; }

}  // namespace

void Renderer::DrawFrame(const SceneManager& scenes, const Letterbox& box) {
  box_ = box;
  stats_ = {};
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawColor(sdl_, style.bars.r, style.bars.g, style.bars.b, 255);
  SDL_RenderClear(sdl_);
  if (box.scale <= 0) return;
  // Whole pixels, so nothing bleeds into the bars.
  const SDL_Rect picture{static_cast<int>(std::lround(box.offsetX)), static_cast<int>(std::lround(box.offsetY)),
                         static_cast<int>(std::lround(box.width)), static_cast<int>(std::lround(box.height))};
  SDL_SetRenderDrawColor(sdl_, style.background.r, style.background.g, style.background.b, 255);
  SDL_RenderFillRect(sdl_, &picture);
  SDL_RenderSetClipRect(sdl_, &picture);
  DrawWorld(scenes);
  DrawUi(scenes);
  SDL_RenderSetClipRect(sdl_, nullptr);
}

void Renderer::DrawWorld(const SceneManager& scenes) {
  const Camera* camera = Camera::main();
  if (!camera) return;
  for (SpriteRenderer* s : SpritesInDrawOrder(scenes)) DrawSprite(*s, *camera);
}

void Renderer::DrawUi(const SceneManager& scenes) {}

bool Renderer::OffPicture(Vec2 c, Vec2 half) const {
  return c.x + half.x < box_.offsetX || c.x - half.x > box_.offsetX + box_.width || c.y + half.y < box_.offsetY ||
         c.y - half.y > box_.offsetY + box_.height;
}

void Renderer::DrawSprite(const SpriteRenderer& s, const Camera& camera) {
  const Vec3 world = s.transform().position();
  const Vec3 scale = s.transform().lossyScale();
  const float ppu = camera.PixelsPerUnit() * box_.scale;
  const float sx = std::abs(Finite(scale.x, 1)), sy = std::abs(Finite(scale.y, 1));
  const Vec2 c = box_.ToWindow(camera.WorldToScreen(world));
  const Vec2 size{std::abs(Finite(s.size.x)) * sx * ppu, std::abs(Finite(s.size.y)) * sy * ppu};
  const float minScale = std::min(sx, sy);
  const float alpha = Clamp01(Finite(s.alpha));
  const float labelPx = std::max(0.f, Finite(s.labelSize)) * sy * ppu;
  const float emojiPx = s.emojiSize > 0 ? Finite(s.emojiSize) * sy * ppu : 0;
  const Vec2 emojiAt = c + Vec2(Finite(s.emojiOffset.x) * sx, -Finite(s.emojiOffset.y) * sy) * ppu;
  {
    const float reach = std::max({size.x, size.y, emojiPx * 1.2f}) / 2 + labelPx * 2 +
                        std::abs(emojiAt.x - c.x) + std::abs(emojiAt.y - c.y);
    const float labelWidth = s.label.empty() ? 0 : labelPx * static_cast<float>(s.label.size());
    if (OffPicture(c, {std::max(reach, labelWidth / 2), reach})) return;
  }
  ++stats_.sprites;

  const SpriteRenderer::Shape shape = s.ParsedShape();
  const float rim = std::max(0.f, Finite(s.outlineWidth)) * minScale * ppu;
  const Rgba8 fill = ToRgba8(s.color, alpha);
  const Rgba8 rimColour = ToRgba8(s.outlineColor, alpha);
  const float radius = std::min(size.x, size.y) / 2;
  const int segments = SegmentsForRadius(std::max(size.x, size.y) / 2);

  Contour contour;
  switch (shape) {
    case SpriteRenderer::Shape::Rect:
      contour = [=](float g) { return RoundRectContour(c, size + Vec2(2 * g, 2 * g), std::max(g, 0.f), 2); };
      break;
    case SpriteRenderer::Shape::RoundRect: {
      const float r = std::clamp(Finite(s.cornerRadius) * minScale * ppu, 0.f, radius);
      const int corner = std::max(2, SegmentsForRadius(r) / 4 + 1);
      contour = [=](float g) { return RoundRectContour(c, size + Vec2(2 * g, 2 * g), std::max(r + g, 0.f), corner); };
      break;
    }
    case SpriteRenderer::Shape::Circle:
      contour = [=](float g) { return EllipseContour(c, {radius + g, radius + g}, segments); };
      break;
    case SpriteRenderer::Shape::Ellipse:
      contour = [=](float g) { return EllipseContour(c, {size.x / 2 + g, size.y / 2 + g}, segments); };
      break;
    case SpriteRenderer::Shape::None: break;
  }

  // Body first, the clock's wedge over it, the rim over the wedge's edge.
  if (contour) FillShape(contour, c, fill, {}, 0);
  if (s.ParsedFill() == SpriteRenderer::Fill::Radial) {
    Vec2 radii = shape == SpriteRenderer::Shape::Circle ? Vec2(radius, radius) : size * 0.5f;
    radii = {std::max(0.f, radii.x - rim * 0.5f), std::max(0.f, radii.y - rim * 0.5f)};
    const Mesh wedge = RadialFillMesh(c, radii, s.FillAmount(), s.fillClockwise, segments);
    FillMesh(wedge, ToRgba8(s.fillColor, alpha));
  }
  if (contour && rim > 0 && rimColour.a > 0) FillShape(contour, c, {}, rimColour, rim);

  if (!s.emoji.empty()) {
    const float h = emojiPx > 0 ? emojiPx : std::min(size.y, size.x * 128.f / 136.f);
    if (h >= 1) {
      if (const CachedTexture* t = text_.Emoji(s.emoji, static_cast<int>(std::ceil(h)))) {
        const Vec2 drawn{h * t->width / t->height, h};
        DrawTexture(*t, emojiAt, drawn, {255, 255, 255, static_cast<std::uint8_t>(alpha * 255 + 0.5f)},
                    s.flipX != (scale.x < 0));
      }
    }
  }

  if (!s.label.empty() && labelPx >= 4) {
    const Vec2 textSize = TextSize(s.label, labelPx, false);
    if (textSize.x > 0) {
      const float gap = 0.06f * ppu;
      const float half = std::max(size.y, emojiPx) / 2;
      const float padX = textSize.y * 0.45f, padY = textSize.y * 0.08f;
      const Vec2 pill{textSize.x + 2 * padX, textSize.y + 2 * padY};
      const Vec2 at{c.x, s.labelAbove ? c.y - half - gap - pill.y / 2 : c.y + half + gap + pill.y / 2};
      const Rgba8 back = ToRgba8(s.labelBackground, alpha);
      FillShape([=](float g) { return RoundRectContour(at, pill + Vec2(2 * g, 2 * g), pill.y / 2 + g, 6); }, at, back,
                {}, 0);
      DrawText(s.label, at, labelPx, ToRgba8(s.labelColor, alpha), false, {0.5f, 0.5f});
    }
  }
}

void Renderer::FillMesh(const Mesh& mesh, Rgba8 colour) {
  if (mesh.empty() || colour.a == 0) return;
  vertices_.clear();
  const SDL_Color col = ToSdl(colour);
  for (Vec2 p : mesh.positions) vertices_.push_back({{p.x, p.y}, col, {0, 0}});
  SDL_RenderGeometry(sdl_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), mesh.indices.data(),
                     static_cast<int>(mesh.indices.size()));
  stats_.triangles += static_cast<int>(mesh.indices.size() / 3);
}

void Renderer::FillRing(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Rgba8 outerColour,
                        Rgba8 innerColour) {
  const Mesh ring = RingMesh(outer, inner);
  if (ring.empty() || (outerColour.a == 0 && innerColour.a == 0)) return;
  vertices_.clear();
  const std::size_t n = outer.size();
  for (std::size_t i = 0; i < ring.positions.size(); ++i) {
    const Vec2 p = ring.positions[i];
    vertices_.push_back({{p.x, p.y}, ToSdl(i < n ? outerColour : innerColour), {0, 0}});
  }
  SDL_RenderGeometry(sdl_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), ring.indices.data(),
                     static_cast<int>(ring.indices.size()));
  stats_.triangles += static_cast<int>(ring.indices.size() / 3);
}

void Renderer::FillShape(const Contour& contour, Vec2 center, Rgba8 fill, Rgba8 rim, float rimWidth) {
  const auto edge = contour(0);
  if (fill.a > 0) {
    FillMesh(FanMesh(center, edge), fill);
    FillRing(contour(kFeather), edge, Transparent(fill), fill);
  }
  if (rimWidth > 0 && rim.a > 0) {
    const auto inner = contour(-rimWidth);
    FillRing(edge, inner, rim, rim);
    FillRing(contour(kFeather), edge, Transparent(rim), rim);
    FillRing(inner, contour(-rimWidth - kFeather), rim, Transparent(rim));
  }
}

void Renderer::DrawTexture(const CachedTexture& t, Vec2 center, Vec2 size, Rgba8 tint, bool flipX) {
  if (!t.texture || tint.a == 0) return;
  SDL_SetTextureColorMod(t.texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t.texture, tint.a);
  const SDL_FRect dst{center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
  SDL_RenderCopyExF(sdl_, t.texture, nullptr, &dst, 0, nullptr, flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  ++stats_.textures;
}

Vec2 Renderer::TextSize(std::string_view text, float pixelSize, bool bold) {
  const CachedTexture* t = text_.Text(text, static_cast<int>(std::lround(pixelSize)), bold);
  return t ? Vec2(static_cast<float>(t->width), static_cast<float>(t->height)) : Vec2{};
}

Vec2 Renderer::DrawText(std::string_view text, Vec2 at, float pixelSize, Rgba8 colour, bool bold, Vec2 align) {
  const CachedTexture* t = text_.Text(text, static_cast<int>(std::lround(pixelSize)), bold);
  if (!t) return {};
  const Vec2 size{static_cast<float>(t->width), static_cast<float>(t->height)};
  // Whole pixels: text drawn at its own size between pixels goes soft.
  const Vec2 topLeft{std::round(at.x - size.x * align.x), std::round(at.y - size.y * align.y)};
  DrawTexture(*t, topLeft + size * 0.5f, size, colour, false);
  return size;
}

}  // namespace hotel
