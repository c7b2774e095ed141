#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "render/FontFiles.h"

namespace hotel {

// A texture made once and drawn many times; `width` and `height` are its pixels.
struct CachedTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
};

// Textures of text (DejaVu Sans, regular and bold) and emoji glyphs (Noto Color Emoji),
// made on first use and dropped after a while unused. Text is white, to be tinted
// with the texture's colour and alpha mod. A font that cannot be opened is reported
// once and its kind of drawing is skipped from then on.
class TextCache {
 public:
  // The colour emoji font is a bitmap font with one strike at this size.
  static constexpr int kEmojiNativeSize = 109;
  // Frames an entry may go unused before its texture is freed.
  static constexpr std::int64_t kKeepFrames = 300;

  TextCache(SDL_Renderer* renderer, const FontFiles& fonts);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool hasText() const { return regular_.loaded; }
  bool hasEmoji() const { return emoji_ != nullptr; }

  enum class Align { Left = 0, Center = 1, Right = 2 };
  // Text at a font size in pixels; null when there is no font or no text. Lines break
  // at newlines, and at spaces to stay within `wrapWidth` pixels when that is above 0;
  // `align` places the lines of several within the block.
  const CachedTexture* Text(std::string_view text, int pixelSize, bool bold = false, int wrapWidth = 0,
                            Align align = Align::Left);
  // An emoji (one or more code points, sequences shaped into one glyph) made for
  // drawing about `pixelHeight` tall: shrunk ahead with area averaging when much
  // smaller than the font's bitmaps, so it stays smooth.
  const CachedTexture* Emoji(std::string_view emoji, int pixelHeight);

  // Frees textures not used for a while; call once a frame.
  void EndFrame();
  std::size_t size() const { return text_.size() + emojiTextures_.size(); }

 private:
  struct Entry {
    CachedTexture texture;
    std::int64_t lastUsed = 0;
  };
  struct SizedFont {
    std::filesystem::path path;
    bool loaded = false;  // the file opened once, so sizes can be made
    std::map<int, TTF_Font*> bySize;
  };
  TTF_Font* FontAt(SizedFont& font, int pixelSize);
  SDL_Surface* EmojiBitmap(const std::string& emoji);
  void Evict();
  CachedTexture MakeTexture(SDL_Surface* rgba);
  static void Free(const Entry& e);

  SDL_Renderer* renderer_;
  bool ttf_ = false;
  SizedFont regular_, bold_;
  TTF_Font* emoji_ = nullptr;
  std::int64_t frame_ = 0;
  struct Bitmap {
    SDL_Surface* surface = nullptr;  // RGBA32 at the font's size; null: nothing to draw
    std::int64_t lastUsed = 0;
  };
  struct TextKey {
    std::string text;
    int size;
    bool bold;
    int wrap;
    Align align;
    auto operator<=>(const TextKey&) const = default;
  };
  std::map<TextKey, Entry> text_;
  std::map<std::string, Bitmap> emojiBitmaps_;
  std::map<std::pair<std::string, int>, Entry> emojiTextures_;
};

}  // namespace hotel
