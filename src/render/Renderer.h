#pragma once
#include <SDL.h>

#include <functional>
#include <string_view>
#include <vector>

#include "platform/RenderMath.h"

namespace hotel {

class Camera;
class Engine;
class Image;
class InputField;
class SceneManager;
class SpriteRenderer;
class Text;
class TextCache;
struct CachedTexture;
struct Rect;
struct UiElement;

// Draws what the loaded scenes hold into the window's back buffer: the bars, the
// world's sprites through the main camera (farthest first), then the UI canvases.
// Everything is built in output pixels, so text and edges stay crisp at any size.
class Renderer {
 public:
  struct Style {
    Rgba8 bars{22, 20, 28, 255};
    Rgba8 background{246, 239, 226, 255};  // the picture where no sprite covers it
  };

  Renderer(SDL_Renderer* renderer, TextCache& text) : sdl_(renderer), text_(text) {}

  void DrawFrame(Engine& engine, const Letterbox& box);
  // A question over the whole picture (the window's own, not the game's): a dimmed
  // picture, a card with a title and a line of help. Call after DrawFrame.
  void DrawQuestion(std::string_view title, std::string_view help);
  // Counts of the last frame, for logs and benchmarks.
  struct Stats {
    int sprites = 0;
    int triangles = 0;
    int textures = 0;
  };
  const Stats& stats() const { return stats_; }

  Style style;

 private:
  // A shape's outline grown outwards (or inwards for negative values) by pixels.
  using Contour = std::function<std::vector<Vec2>(float grow)>;

  void DrawWorld(const SceneManager& scenes);
  void DrawSprite(const SpriteRenderer& sprite, const Camera& camera);
  void DrawUi(Engine& engine);
  // `unit` is output pixels per canvas unit.
  void DrawUiElement(const UiElement& element, float unit);
  void DrawUiImage(const Image& image, const SDL_FRect& rect, Rgba8 colour);
  void DrawUiText(const Text& text, const SDL_FRect& rect, float unit, float alpha);
  void DrawUiInputField(const InputField& field, const SDL_FRect& rect, float alpha);
  // Clips to a rectangle of output pixels within the picture; false when nothing is left.
  bool SetClip(const SDL_FRect& rect);
  SDL_FRect ToOutput(const Rect& reference) const;

  // Output-pixel primitives.
  void FillMesh(const Mesh& mesh, Rgba8 colour);
  void FillRing(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Rgba8 outerColour, Rgba8 innerColour);
  // A filled shape with a soft one-pixel edge, optionally with a rim inside its edge.
  void FillShape(const Contour& contour, Vec2 center, Rgba8 fill, Rgba8 rim, float rimWidth);
  void DrawTexture(const CachedTexture& t, Vec2 center, Vec2 size, Rgba8 tint, bool flipX);
  // Part of a texture laid over `where` (output pixels): the mesh's points pick it.
  void DrawTexturedMesh(const Mesh& mesh, const CachedTexture& t, const SDL_FRect& where, Rgba8 tint);
  // Text whose box is placed by `align` (0 left/top .. 1 right/bottom) at `at`.
  // Returns the box's size (zero when nothing was drawn).
  Vec2 DrawText(std::string_view text, Vec2 at, float pixelSize, Rgba8 colour, bool bold, Vec2 align);
  Vec2 TextSize(std::string_view text, float pixelSize, bool bold);
  bool OffPicture(Vec2 center, Vec2 halfExtent) const;

  SDL_Renderer* sdl_;
  TextCache& text_;
  Letterbox box_;
  SDL_Rect picture_{};
  SDL_Rect output_{};
  SDL_Rect worldClip_{};  // where world sprites may draw this frame
  Stats stats_;
  std::vector<SDL_Vertex> vertices_;
};

}  // namespace hotel
