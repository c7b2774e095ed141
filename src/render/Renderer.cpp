/*
 * Paints a frame back to front: bars, background, world sprites, then UI, with a clip rectangle
 * set for each stage. DrawFrame stores the letterbox, the picture rectangle and the world clip
 * first, because the mapping, clipping and culling helpers read them. Shapes travel as contour
 * functions to FillShape, which turns them into meshes, while text and emoji arrive as textures
 * from the text cache. Mesh drawing shares one vertex buffer that is refilled for each call and
 * handed straight to SDL.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/video/MoviePicture.h"
#include "render/MovieTexture.h"
#include "render/TextCache.h"

namespace hotel {
namespace {

// Width of the soft edge that stands in for antialiasing, in output pixels.
constexpr float kFeather = 0.9f;

// Keeps the colour channels so that a fade changes only alpha; fading to transparent black would
// darken the edge.
Rgba8 Transparent(Rgba8 c) { return {c.r, c.g, c.b, 0}; }

SDL_Color ToSdl(Rgba8 c) { return {c.r, c.g, c.b, c.a}; }

// Stops a NaN or infinite value from spreading through the size and position sums of a sprite.
float Finite(float v, float fallback = 0) { return std::isfinite(v) ? v : fallback; }

std::array<float, 4> Times(const Color& c, const std::array<float, 4>& f) {
  return {c.r * f[0], c.g * f[1], c.b * f[2], c.a * f[3]};
}

// A contour for each shape a UI image or a sprite can have, grown by `g` pixels.
Vec2 Grown(Vec2 size, float g) { return size + Vec2(2 * g, 2 * g); }

}  // namespace

// Statistics restart here, so they cover one frame. A letterbox scale of zero or less ends the
// work after the clear, leaving only the bar colour.
void Renderer::DrawFrame(Engine& engine, const Letterbox& box) {
  box_ = box;
  stats_ = {};
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawColor(sdl_, style.bars.r, style.bars.g, style.bars.b, 255);
  SDL_RenderClear(sdl_);
  if (box.scale <= 0) return;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(sdl_, &outW, &outH);
  output_ = {0, 0, outW, outH};
  // Whole pixels, so nothing bleeds into the bars.
  picture_ = {static_cast<int>(std::lround(box.offsetX)), static_cast<int>(std::lround(box.offsetY)),
              static_cast<int>(std::lround(box.width)), static_cast<int>(std::lround(box.height))};
  // The hotel goes on beside the reference frame where the window is wider (its
  // scenery fills what would be bars); the UI keeps to the frame.
  const SDL_Rect& world = outW * box.height > outH * box.width ? output_ : picture_;
  // The test above compares aspect ratios by cross-multiplying, which needs no division. With a
  // 1280x720 picture in a 1600x720 window, 1600 * 720 is more than 720 * 1280, so the world gets
  // the whole output.
  SDL_SetRenderDrawColor(sdl_, style.background.r, style.background.g, style.background.b, 255);
  SDL_RenderFillRect(sdl_, &world);
  SDL_RenderSetClipRect(sdl_, &world);
  // OffPicture culls against this copy; culling against the picture would drop sprites standing in
  // the extra width beside it.
  worldClip_ = world;
  DrawWorld(engine.Scenes());
  SDL_RenderSetClipRect(sdl_, &picture_);
  DrawUi(engine);
  SDL_RenderSetClipRect(sdl_, nullptr);
  // A window taller than wide shows the hotel as a thin strip: ask for landscape.
  if (outH > outW)
    DrawQuestion(Localization::Get("turn_device", "Turn your device sideways"),
                 Localization::Get("turn_device_help", "The hotel is played in landscape"));
}

// Asks SDL for the output size itself and lifts the clip, because the dimming covers the bars as
// well as the picture.
void Renderer::DrawQuestion(std::string_view title, std::string_view help) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  if (w <= 0 || h <= 0) return;
  SDL_RenderSetClipRect(sdl_, nullptr);
  // The black only dims what is below because DrawFrame has left the renderer in blend mode.
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 150);
  const SDL_Rect all{0, 0, w, h};
  SDL_RenderFillRect(sdl_, &all);
  // Sized by the window, not the frame, so it stays readable in a portrait window too.
  const float u = std::min(static_cast<float>(w) / 680.f, static_cast<float>(h) / 720.f);
  const Vec2 c{static_cast<float>(w) / 2, static_cast<float>(h) / 2};
  // A 1360x720 window gives u = min(2, 1) = 1, so the card is 620 by 200 pixels.
  const Vec2 card{std::min(620 * u, static_cast<float>(w) * 0.95f), 200 * u};
  FillShape([=](float g) { return RoundRectContour(c, card + Vec2(2 * g, 2 * g), 24 * u + g, 8); }, c,
            {250, 245, 232, 255}, {}, 0);
  DrawText(title, c - Vec2(0, 36 * u), 40 * u, {40, 42, 56, 255}, true, {0.5f, 0.5f});
  DrawText(help, c + Vec2(0, 40 * u), 26 * u, {70, 72, 86, 255}, false, {0.5f, 0.5f});
}

// Without a main camera there is no mapping to the screen, so the background stays bare and the UI
// is still drawn.
void Renderer::DrawWorld(const SceneManager& scenes) {
  const Camera* camera = Camera::main();
  if (!camera) return;
  for (SpriteRenderer* s : SpritesInDrawOrder(scenes)) DrawSprite(*s, *camera);
}

// The corner takes the letterbox's offset and scale; width and height take the scale alone.
SDL_FRect Renderer::ToOutput(const Rect& r) const {
  const Vec2 p = box_.ToWindow({r.x, r.y});
  return {p.x, p.y, r.width * box_.scale, r.height * box_.scale};
}

// Replaces the current clip, it does not nest inside it. When nothing is left it returns false
// with the old clip still set, so callers must skip their drawing. The negated comparisons also
// count NaN edges as empty.
bool Renderer::SetClip(const SDL_FRect& r) {
  // Unbounded clips (1e9) stay finite once cut to the picture.
  const float x0 = std::max(r.x, static_cast<float>(picture_.x));
  const float y0 = std::max(r.y, static_cast<float>(picture_.y));
  const float x1 = std::min(r.x + r.w, static_cast<float>(picture_.x + picture_.w));
  const float y1 = std::min(r.y + r.h, static_cast<float>(picture_.y + picture_.h));
  if (!(x1 > x0) || !(y1 > y0)) return false;
  // Rounds outwards so that partly covered pixels stay in: 10.4 to 20.2 becomes left 10 and width
  // 21 - 10 = 11.
  const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
  const SDL_Rect clip{left, top, static_cast<int>(std::ceil(x1)) - left, static_cast<int>(std::ceil(y1)) - top};
  SDL_RenderSetClipRect(sdl_, &clip);
  return true;
}

// Canvases are painted in the order UiInput gives, so later ones cover earlier ones. The element
// list is emptied and reused for each canvas.
void Renderer::DrawUi(Engine& engine) {
  auto* ui = engine.GetSystem<UiInput>();
  if (!ui) return;
  std::vector<UiElement> elements;
  for (Canvas* canvas : ui->CanvasesInDrawOrder()) {
    elements.clear();
    canvas->Collect(elements);
    // Measures the canvas scale by mapping a 100-unit square: if it comes out 150 wide and the
    // letterbox scale is 2, a unit is 3 output pixels.
    const float unit = canvas->CanvasToScreen(Rect(0, 0, 100, 100)).width / 100 * box_.scale;
    for (const UiElement& e : elements) DrawUiElement(e, unit);
  }
  // Elements leave their own clips behind, so the picture's clip is put back.
  SDL_RenderSetClipRect(sdl_, &picture_);
}

// One object may carry several of these components. They are painted as image, movie, text, then
// input field, so text lands on top of its own background.
void Renderer::DrawUiElement(const UiElement& e, float unit) {
  if (!e.object || !(e.alpha > 0)) return;
  const SDL_FRect rect = ToOutput(e.screenRect);
  if (!(rect.w > 0) || !(rect.h > 0) || !SetClip(ToOutput(e.clip))) return;
  const GameObject& o = *e.object;
  if (const auto* image = o.GetComponent<Image>(); image && image->enabled()) {
    std::array<float, 4> tint{1, 1, 1, 1};
    // The button's tint reaches the image only; the movie, text and field take just the element's
    // alpha.
    if (const auto* button = o.GetComponent<Button>(); button && button->transition == ButtonTransition::ColorTint)
      tint = ButtonTint(button->IsPressed(), button->IsInteractable());
    tint[3] *= e.alpha;
    DrawUiImage(*image, rect, ToRgba8(Times(image->color, tint)));
  }
  if (auto* movie = o.GetComponent<MoviePicture>(); movie && movie->enabled())
    DrawMoviePicture(sdl_, *movie, rect, e.alpha);
  const auto* text = o.GetComponent<Text>();
  if (text && text->enabled()) DrawUiText(*text, rect, unit, e.alpha);
  // A Text component on the same object, even a disabled one, keeps the field from drawing its own
  // text and caret.
  if (const auto* field = o.GetComponent<InputField>(); field && field->enabled() && !text)
    DrawUiInputField(*field, rect, e.alpha);
}

// A radial fill becomes a wedge mesh and returns early. A linear fill draws the full image under a
// narrower clip, so its shape is cut off rather than squeezed. Without a fill method the amount is
// ignored.
void Renderer::DrawUiImage(const Image& image, const SDL_FRect& r, Rgba8 colour) {
  if (colour.a == 0) return;
  const UiSprite sprite = ParseUiSprite(image.sprite);
  const Vec2 c{r.x + r.w / 2, r.y + r.h / 2}, size{r.w, r.h};
  const float amount = image.FillAmount();
  const FillMethod method = image.fillMethod;
  if (method != FillMethod::None && amount <= 0) return;

  const CachedTexture* glyph = nullptr;
  SDL_FRect glyphRect = r;
  if (sprite.kind == UiSprite::Kind::Emoji) {
    // The glyph height is limited by the width as well: a 68x100 element asks for min(100, 68 *
    // 128 / 136) = 64 pixels.
    const int wanted = static_cast<int>(std::ceil(std::min(size.y, size.x * 128.f / 136.f)));
    glyph = wanted >= 1 ? text_.Emoji(sprite.emoji, wanted) : nullptr;
    if (!glyph) return;
    const Vec2 fit = FitInside({static_cast<float>(glyph->width), static_cast<float>(glyph->height)}, size);
    glyphRect = {c.x - fit.x / 2, c.y - fit.y / 2, fit.x, fit.y};
  }

  if (method == FillMethod::Radial360) {
    // An emoji's wedge is centred on the fitted glyph, not the element, so the angle matches what
    // is seen.
    const SDL_FRect& area = glyph ? glyphRect : r;
    const Vec2 ac{area.x + area.w / 2, area.y + area.h / 2};
    Mesh wedge;
    if (sprite.kind == UiSprite::Kind::Circle || sprite.kind == UiSprite::Kind::Ellipse) {
      const float round = std::min(area.w, area.h) / 2;
      const Vec2 radii = sprite.kind == UiSprite::Kind::Circle ? Vec2(round, round) : Vec2(area.w / 2, area.h / 2);
      wedge = RadialFillMesh(ac, radii, amount, image.fillClockwise, SegmentsForRadius(std::max(radii.x, radii.y)));
    } else {
      wedge = RadialFillRectMesh(ac, {area.w / 2, area.h / 2}, amount, image.fillClockwise);
    }
    if (glyph) DrawTexturedMesh(wedge, *glyph, glyphRect, colour);
    else
      FillMesh(wedge, colour);
    return;
  }

  // Linear fills show the part of the whole image inside a shrunk clip.
  SDL_Rect saved;
  // Holds the element's clip, which the linear fill narrows and the end of the method restores.
  SDL_RenderGetClipRect(sdl_, &saved);
  if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
    SDL_FRect part = r;
    if (method == FillMethod::Horizontal) part.w *= amount;
    else {
      // Output y grows downwards, so moving the top edge makes the fill rise from the bottom: 0.25
      // of a 200-pixel height starts 150 down and is 50 tall.
      part.y += r.h * (1 - amount);
      part.h *= amount;
    }
    SDL_FRect visible{static_cast<float>(saved.x), static_cast<float>(saved.y), static_cast<float>(saved.w),
                      static_cast<float>(saved.h)};
    // SetClip only cuts to the picture, so the element's clip is intersected by hand here;
    // otherwise a fill could show outside its masked area. Returning on an empty result needs no
    // restore, since the clip has not changed yet.
    const float x0 = std::max(part.x, visible.x), y0 = std::max(part.y, visible.y);
    const float x1 = std::min(part.x + part.w, visible.x + visible.w);
    const float y1 = std::min(part.y + part.h, visible.y + visible.h);
    if (!(x1 > x0) || !(y1 > y0) || !SetClip({x0, y0, x1 - x0, y1 - y0})) return;
  }

  if (glyph) {
    DrawTexture(*glyph, c, {glyphRect.w, glyphRect.h}, colour, false);
  } else {
    const float round = std::min(size.x, size.y);
    switch (sprite.kind) {
      case UiSprite::Kind::Rect:
        // A plain rectangle goes straight to FillMesh, without the feathered edge the other shapes
        // get.
        FillMesh(FanMesh(c, RoundRectContour(c, size, 0, 1)), colour);
        break;
      case UiSprite::Kind::Circle: {
        const int n = SegmentsForRadius(round / 2);
        FillShape([=](float g) { return EllipseContour(c, {round / 2 + g, round / 2 + g}, n); }, c, colour, {}, 0);
        break;
      }
      case UiSprite::Kind::Ellipse: {
        const int n = SegmentsForRadius(std::max(size.x, size.y) / 2);
        FillShape([=](float g) { return EllipseContour(c, {size.x / 2 + g, size.y / 2 + g}, n); }, c, colour, {}, 0);
        break;
      }
      default: {
        // Corners take a fifth of the shorter side: a 200x60 image gets a radius of 12 pixels.
        const float radius = round * 0.2f;
        const int corner = std::max(2, SegmentsForRadius(radius) / 4 + 1);
        FillShape([=](float g) { return RoundRectContour(c, Grown(size, g), std::max(radius + g, 0.f), corner); }, c,
                  colour, {}, 0);
        break;
      }
    }
  }
  SDL_RenderSetClipRect(sdl_, &saved);
}

void Renderer::DrawUiText(const Text& text, const SDL_FRect& r, float unit, float alpha) {
  if (text.text.empty()) return;
  // The nine values form a 3 by 3 grid read row by row: 5 gives column 2 and row 1, which is right
  // and middle. The clamp keeps a value outside the grid from producing a wrong column or row.
  const int alignment = std::clamp(static_cast<int>(text.alignment), 0, 8);
  const int column = alignment % 3, row = alignment / 3;
  // The font size is limited in canvas units, before scaling, so the limits mean the same at every
  // window size.
  const float pixels = std::clamp(static_cast<float>(text.fontSize), 1.f, 500.f) * unit;
  const auto align = static_cast<TextCache::Align>(column);
  const CachedTexture* t =
      text_.Text(text.text, static_cast<int>(std::lround(pixels)), text.bold, static_cast<int>(std::floor(r.w)), align);
  if (!t) return;
  const Vec2 size{static_cast<float>(t->width), static_cast<float>(t->height)};
  // Column and row halves share out the free space: text 100 wide in a 300-wide box at column 1
  // starts 100 pixels in. Text larger than its box gets a negative offset and spills over, up to
  // the clip.
  const Vec2 topLeft{std::round(r.x + (r.w - size.x) * column / 2), std::round(r.y + (r.h - size.y) * row / 2)};
  const Color& c = text.color;
  DrawTexture(*t, topLeft + size * 0.5f, size, ToRgba8({c.r, c.g, c.b, c.a}, alpha), false);
}

// Sizes follow the field's height, not a font setting: a field 60 pixels high gets 30-pixel text
// and 15 pixels of padding.
void Renderer::DrawUiInputField(const InputField& field, const SDL_FRect& r, float alpha) {
  const bool empty = field.text.empty();
  const std::string& shown = empty ? field.placeholder : field.text;
  const float pixels = r.h * 0.5f;
  const float pad = r.h * 0.25f;
  const std::array<float, 4> ink{0.12f, 0.12f, 0.16f, 1}, hint{0.4f, 0.4f, 0.45f, 0.7f};
  const Rgba8 colour = ToRgba8(empty ? hint : ink, alpha);
  Vec2 drawn{};
  if (!shown.empty()) drawn = DrawText(shown, {r.x + pad, r.y + r.h / 2}, pixels, colour, false, {0, 0.5f});
  // A caret that blinks while the field has the keyboard.
  if (field.IsFocused() && (SDL_GetTicks() / 500) % 2 == 0) {
    // With an empty field the caret stands at the start, in front of the placeholder, because the
    // placeholder's width is not typed text.
    const float x = r.x + pad + (empty ? 0 : drawn.x) + 1;
    const Mesh caret = FanMesh({x, r.y + r.h / 2}, {{x - 1, r.y + r.h * 0.22f},
                                                    {x + 1, r.y + r.h * 0.22f},
                                                    {x + 1, r.y + r.h * 0.78f},
                                                    {x - 1, r.y + r.h * 0.78f}});
    FillMesh(caret, ToRgba8({0.12f, 0.12f, 0.16f, 1}, alpha));
  }
}

// Tests a box given by centre and half extents. Touching the clip's edge still counts as visible.
bool Renderer::OffPicture(Vec2 c, Vec2 half) const {
  const float x0 = static_cast<float>(worldClip_.x), y0 = static_cast<float>(worldClip_.y);
  return c.x + half.x < x0 || c.x - half.x > x0 + static_cast<float>(worldClip_.w) || c.y + half.y < y0 ||
         c.y - half.y > y0 + static_cast<float>(worldClip_.h);
}

// Sizes are computed in output pixels once, through the camera's and the letterbox's scales
// together, then the sprite is culled, and only then are its parts drawn: body, clock wedge, rim,
// emoji, label.
void Renderer::DrawSprite(const SpriteRenderer& s, const Camera& camera) {
  const Vec3 world = s.transform().position();
  const Vec3 scale = s.transform().lossyScale();
  const float ppu = camera.PixelsPerUnit() * box_.scale;
  // A negative scale gives a positive size; its sign matters only for mirroring the emoji below.
  const float sx = std::abs(Finite(scale.x, 1)), sy = std::abs(Finite(scale.y, 1));
  const Vec2 c = box_.ToWindow(camera.WorldToScreen(world));
  const Vec2 size{std::abs(Finite(s.size.x)) * sx * ppu, std::abs(Finite(s.size.y)) * sy * ppu};
  // Rims and corners use the smaller axis scale, so an uneven stretch cannot make them thicker
  // than the narrow side suggests.
  const float minScale = std::min(sx, sy);
  const float alpha = Clamp01(Finite(s.alpha));
  const float labelPx = std::max(0.f, Finite(s.labelSize)) * sy * ppu;
  const float emojiPx = s.emojiSize > 0 ? Finite(s.emojiSize) * sy * ppu : 0;
  // World y points up and output y down, hence the minus.
  const Vec2 emojiAt = c + Vec2(Finite(s.emojiOffset.x) * sx, -Finite(s.emojiOffset.y) * sy) * ppu;
  {
    // A generous bound on everything drawn below. Anything new that draws further out must be
    // added here, or the sprite will vanish while part of it is still in view.
    const float reach = std::max({size.x, size.y, emojiPx * 1.2f}) / 2 + labelPx * 2 + std::abs(emojiAt.x - c.x) +
                        std::abs(emojiAt.y - c.y);
    // Estimates the label without rendering it, at one labelPx per char: 10 chars at 20 pixels
    // count as 200, so 100 to each side.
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

  // Stays empty for Shape::None, which skips body and rim but still allows the wedge, emoji and
  // label.
  Contour contour;
  switch (shape) {
    case SpriteRenderer::Shape::Rect:
      contour = [=](float g) { return RoundRectContour(c, size + Vec2(2 * g, 2 * g), std::max(g, 0.f), 2); };
      break;
    case SpriteRenderer::Shape::RoundRect: {
      // The radius cannot pass half the shorter side: a 100x40 sprite stops at 20, a full half
      // circle at each end.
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
    case SpriteRenderer::Shape::None:
      break;
  }

  // Body first, the clock's wedge over it, the rim over the wedge's edge.
  if (contour) FillShape(contour, c, fill, {}, 0);
  if (s.ParsedFill() == SpriteRenderer::Fill::Radial) {
    Vec2 radii = shape == SpriteRenderer::Shape::Circle ? Vec2(radius, radius) : size * 0.5f;
    // Pulls the wedge back to the middle of the rim, 3 pixels for a 6-pixel rim, so the rim covers
    // the wedge's edge without a gap. A very thick rim shrinks it to zero, not below.
    radii = {std::max(0.f, radii.x - rim * 0.5f), std::max(0.f, radii.y - rim * 0.5f)};
    const Mesh wedge = RadialFillMesh(c, radii, s.FillAmount(), s.fillClockwise, segments);
    FillMesh(wedge, ToRgba8(s.fillColor, alpha));
  }
  if (contour && rim > 0 && rimColour.a > 0) FillShape(contour, c, {}, rimColour, rim);

  if (!s.emoji.empty()) {
    // Without an emoji size of its own the glyph is fitted to the body: 34x50 gives min(50, 32) =
    // 32 pixels high.
    const float h = emojiPx > 0 ? emojiPx : std::min(size.y, size.x * 128.f / 136.f);
    if (h >= 1) {
      if (const CachedTexture* t = text_.Emoji(s.emoji, static_cast<int>(std::ceil(h)))) {
        const Vec2 drawn{h * t->width / t->height, h};
        // White keeps the glyph's own colours, and only alpha varies. The inequality acts as
        // exclusive or, so flipX on a sprite with a negative x scale cancels out.
        DrawTexture(*t, emojiAt, drawn, {255, 255, 255, static_cast<std::uint8_t>(alpha * 255 + 0.5f)},
                    s.flipX != (scale.x < 0));
      }
    }
  }

  if (!s.label.empty() && labelPx >= 4) {
    // Measured with the same size and weight as the DrawText call below, so the pill fits the
    // text. A zero width means no texture was made, and then no empty pill is drawn.
    const Vec2 textSize = TextSize(s.label, labelPx, false);
    if (textSize.x > 0) {
      const float gap = 0.06f * ppu;
      const float half = std::max(size.y, emojiPx) / 2;
      const float padX = textSize.y * 0.45f, padY = textSize.y * 0.08f;
      const Vec2 pill{textSize.x + 2 * padX, textSize.y + 2 * padY};
      // Stacks outwards from the taller of body and emoji: with half 40, gap 6 and a 20-pixel
      // pill, the pill's centre lies 40 + 6 + 10 = 56 pixels from the sprite's.
      const Vec2 at{c.x, s.labelAbove ? c.y - half - gap - pill.y / 2 : c.y + half + gap + pill.y / 2};
      const Rgba8 back = ToRgba8(s.labelBackground, alpha);
      FillShape([=](float g) { return RoundRectContour(at, pill + Vec2(2 * g, 2 * g), pill.y / 2 + g, 6); }, at, back,
                {}, 0);
      DrawText(s.label, at, labelPx, ToRgba8(s.labelColor, alpha), false, {0.5f, 0.5f});
    }
  }
}

// Clearing the vector keeps its capacity, so later meshes of similar size need no new allocation.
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
    // Relies on RingMesh listing the outer points first. SDL blends the two vertex colours across
    // the ring, which is what makes the soft edges.
    vertices_.push_back({{p.x, p.y}, ToSdl(i < n ? outerColour : innerColour), {0, 0}});
  }
  SDL_RenderGeometry(sdl_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), ring.indices.data(),
                     static_cast<int>(ring.indices.size()));
  stats_.triangles += static_cast<int>(ring.indices.size() / 3);
}

// The contour is called with different growths to get nested outlines. The fill is solid up to the
// true edge and fades outside it. A rim lies inside: at width 4 it is solid from 0 to 4 pixels in,
// and fades over 0.9 pixels on both sides.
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
  // Cached textures keep the tint of their last use, so both modulations are set before every
  // copy.
  SDL_SetTextureColorMod(t.texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t.texture, tint.a);
  const SDL_FRect dst{center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
  SDL_RenderCopyExF(sdl_, t.texture, nullptr, &dst, 0, nullptr, flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  ++stats_.textures;
}

void Renderer::DrawTexturedMesh(const Mesh& mesh, const CachedTexture& t, const SDL_FRect& where, Rgba8 tint) {
  if (mesh.empty() || !t.texture || tint.a == 0 || !(where.w > 0) || !(where.h > 0)) return;
  // The vertex colours carry the tint here, so the texture's own modulation goes back to neutral.
  SDL_SetTextureColorMod(t.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(t.texture, 255);
  vertices_.clear();
  const SDL_Color col = ToSdl(tint);
  // Texture coordinates are the point's place within `where`: its centre maps to 0.5, 0.5, so the
  // wedge reveals the glyph without moving it.
  for (Vec2 p : mesh.positions)
    vertices_.push_back({{p.x, p.y}, col, {(p.x - where.x) / where.w, (p.y - where.y) / where.h}});
  SDL_RenderGeometry(sdl_, t.texture, vertices_.data(), static_cast<int>(vertices_.size()), mesh.indices.data(),
                     static_cast<int>(mesh.indices.size()));
  stats_.triangles += static_cast<int>(mesh.indices.size() / 3);
  ++stats_.textures;
}

Vec2 Renderer::TextSize(std::string_view text, float pixelSize, bool bold) {
  const CachedTexture* t = text_.Text(text, static_cast<int>(std::lround(pixelSize)), bold);
  return t ? Vec2(static_cast<float>(t->width), static_cast<float>(t->height)) : Vec2{};
}

// The alignment is the share of the box that lies before `at`: text 101 wide centred on 200 starts
// at 149.5, rounded to 150. The input field uses the returned width to place its caret.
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
