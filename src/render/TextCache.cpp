/*
 * Turns strings and emoji into textures and keeps them in maps, so that drawing the same thing
 * again costs a lookup. A request is first brought to a normal form, so that equal pictures share
 * a key, then looked up, and rendered only when its entry is new. Each use stamps the entry with
 * the current frame number; EndFrame advances that number and from time to time frees what has
 * gone stale. Emoji pass through a second cache of full-size bitmaps, from which textures of
 * several heights are made.
 */
#include "render/TextCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Log.h"
#include "platform/RenderMath.h"

namespace hotel {
namespace {
// The colour mod multiplies, so only white takes on a tint exactly.
constexpr SDL_Color kWhite{255, 255, 255, 255};
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const FontFiles& fonts) : renderer_(renderer) {
  regular_.path = fonts.regular;
  bold_.path = fonts.bold;
  // The font library is shut down by this object only if it was started here; ttf_ remembers that.
  // After a failed start both `loaded` flags and emoji_ keep their empty values, so later requests
  // return null.
  if (TTF_WasInit() == 0) {
    if (TTF_Init() != 0) {
      Log::Warning(std::string("text: no font engine (") + TTF_GetError() + "): drawing shapes only");
      return;
    }
    ttf_ = true;
  }
  // Opening once up front tells a missing file now, in one line, not every frame.
  for (SizedFont* f : {&regular_, &bold_}) {
    // Set before the attempt because FontAt refuses a font that is not loaded. The font opened at
    // size 24 stays in bySize for later use.
    f->loaded = true;
    if (!FontAt(*f, 24)) {
      f->loaded = false;
      Log::Warning("text: cannot open font " + f->path.string() + " (" + TTF_GetError() + ")" +
                   (f == &regular_ ? ": drawing without text" : ": bold text drawn regular"));
    }
  }
  emoji_ = TTF_OpenFont(fonts.emoji.c_str(), kEmojiNativeSize);
  if (!emoji_)
    Log::Warning("text: cannot open emoji font " + fonts.emoji.string() + " (" + TTF_GetError() +
                 "): drawing shapes only");
}

// Must run while the renderer still exists, since the textures belong to it. Fonts are closed
// before TTF_Quit, which ends the library they depend on.
TextCache::~TextCache() {
  for (auto& [k, e] : text_) Free(e);
  for (auto& [k, e] : emojiTextures_) Free(e);
  for (auto& [k, b] : emojiBitmaps_) SDL_FreeSurface(b.surface);
  for (SizedFont* f : {&regular_, &bold_})
    for (auto& [size, font] : f->bySize) TTF_CloseFont(font);
  if (emoji_) TTF_CloseFont(emoji_);
  if (ttf_) TTF_Quit();
}

void TextCache::Free(const Entry& e) {
  if (e.texture.texture) SDL_DestroyTexture(e.texture.texture);
}

// Opens each size once and keeps it until the destructor. A size that fails to open is not stored,
// so the next request for it tries again.
TTF_Font* TextCache::FontAt(SizedFont& font, int pixelSize) {
  if (!font.loaded) return nullptr;
  if (auto it = font.bySize.find(pixelSize); it != font.bySize.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(font.path.c_str(), pixelSize);
  if (f) font.bySize[pixelSize] = f;
  return f;
}

// The surface stays the caller's to free. A null surface or a failed upload gives an empty
// CachedTexture, which the callers turn into a null result.
CachedTexture TextCache::MakeTexture(SDL_Surface* surface) {
  CachedTexture t;
  if (!surface) return t;
  t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!t.texture) return t;
  t.width = surface->w;
  t.height = surface->h;
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  return t;
}

const CachedTexture* TextCache::Text(std::string_view text, int pixelSize, bool bold, int wrapWidth, Align align) {
  if (!hasText() || text.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 4, 256);
  // Falling back to regular before the key is built lets bold and plain requests share one texture
  // when there is no bold font.
  bold = bold && bold_.loaded;
  wrapWidth = std::max(wrapWidth, 0);
  TTF_Font* font = FontAt(bold ? bold_ : regular_, pixelSize);
  const std::string s(text);
  // A line that fits needs no wrapping; keying it without the width lets a text share
  // one texture across boxes of different widths.
  const bool multiline = s.find('\n') != std::string::npos;
  int width = 0, height = 0;
  // A text 80 pixels wide asked for with wrap widths 100 and 200 gets wrap 0 both times and so one
  // entry; at wrap width 60 it keeps its own.
  if (wrapWidth > 0 && !multiline && font && TTF_SizeUTF8(font, s.c_str(), &width, &height) == 0 && width <= wrapWidth)
    wrapWidth = 0;
  // A single line has no other lines to be aligned with, so the alignment is dropped from the key
  // too.
  if (wrapWidth == 0 && !multiline) align = Align::Left;
  auto [it, made] = text_.try_emplace(TextKey{s, pixelSize, bold, wrapWidth, align});
  Entry& e = it->second;
  e.lastUsed = frame_;
  // A failed render is remembered as an empty entry, so it is not retried each frame.
  if (made && font) {
    SDL_Surface* surface = nullptr;
    if (wrapWidth == 0 && !multiline) {
      surface = TTF_RenderUTF8_Blended(font, s.c_str(), kWhite);
    } else {
      // The alignment is a setting of the font, which other texts of this size share, so it is set
      // before each wrapped render. A wrap width of 0 breaks at newlines only.
      TTF_SetFontWrappedAlign(font, align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                    : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_LEFT);
      surface = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), kWhite, static_cast<Uint32>(wrapWidth));
    }
    e.texture = MakeTexture(surface);
    SDL_FreeSurface(surface);
  }
  // The pointer leads into a map node, which stays put when other entries are added, but it dies
  // with the entry in Evict. Callers should fetch it anew each frame.
  return e.texture.texture ? &e.texture : nullptr;
}

// Renders the glyph once at the font's own size and keeps it in main memory as the source for the
// textures of all heights. A failed render stays as a null surface, so it is not repeated while
// the entry lives.
SDL_Surface* TextCache::EmojiBitmap(const std::string& emoji) {
  auto [it, made] = emojiBitmaps_.try_emplace(emoji);
  it->second.lastUsed = frame_;
  if (made) {
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(emoji_, emoji.c_str(), kWhite)) {
      it->second.surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
    }
  }
  return it->second.surface;
}

const CachedTexture* TextCache::Emoji(std::string_view emoji, int pixelHeight) {
  if (!hasEmoji() || emoji.empty()) return nullptr;
  const std::string key(emoji);
  // Asked for even when the texture exists already: this refreshes the bitmap's stamp, so it is
  // not dropped before the textures made from it.
  SDL_Surface* bitmap = EmojiBitmap(key);
  if (!bitmap || bitmap->w <= 0 || bitmap->h <= 0) return nullptr;
  pixelHeight = std::clamp(pixelHeight, 1, 4096);
  // Near the bitmap's own size the GPU's filtering is good enough; far below it, every
  // source pixel must count or the glyph sparkles.
  int height = 0;  // 0: the bitmap as it is
  // Rounding up to an even height halves the number of sizes kept. With a bitmap 128 tall the
  // limit is 96: a request for 33 or 34 gives 34, while 96 or more uses the bitmap itself under
  // height 0.
  if (pixelHeight < bitmap->h * 3 / 4) height = (pixelHeight + 1) / 2 * 2;
  auto [it, made] = emojiTextures_.try_emplace({key, height});
  Entry& e = it->second;
  e.lastUsed = frame_;
  if (made) {
    if (height == 0) {
      e.texture = MakeTexture(bitmap);
    } else {
      // Keeps the proportions: a 136x128 bitmap at height 34 gives 36.125, so 36 pixels. The
      // minimum of 1 protects very narrow glyphs.
      const int width = std::max(1, static_cast<int>(std::lround(double(bitmap->w) * height / bitmap->h)));
      const auto pixels = ShrinkRgba(static_cast<const std::uint8_t*>(bitmap->pixels), bitmap->w, bitmap->h,
                                     bitmap->pitch, width, height);
      SDL_Texture* t = pixels.empty() ? nullptr
                                      : SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                          width, height);
      if (t && SDL_UpdateTexture(t, nullptr, pixels.data(), width * 4) == 0) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        e.texture = {t, width, height};
      } else if (t) {
        SDL_DestroyTexture(t);
      }
    }
  }
  return e.texture.texture ? &e.texture : nullptr;
}

void TextCache::EndFrame() {
  ++frame_;
  // Sweeping every 60 frames keeps the cost low. An entry therefore goes after 301 to 360 unused
  // frames: one last used in frame 0 survives the sweep at 300 and is freed at 360.
  if (frame_ % 60 == 0) Evict();
}

// The maps hold raw pointers, so each resource is freed in the predicate just before its node is
// erased. Remembered failures age out as well, and the next request then tries them again.
void TextCache::Evict() {
  auto stale = [&](std::int64_t lastUsed) { return frame_ - lastUsed > kKeepFrames; };
  std::erase_if(text_, [&](auto& kv) {
    if (!stale(kv.second.lastUsed)) return false;
    Free(kv.second);
    return true;
  });
  std::erase_if(emojiTextures_, [&](auto& kv) {
    if (!stale(kv.second.lastUsed)) return false;
    Free(kv.second);
    return true;
  });
  std::erase_if(emojiBitmaps_, [&](auto& kv) {
    if (!stale(kv.second.lastUsed)) return false;
    SDL_FreeSurface(kv.second.surface);
    return true;
  });
}

}  // namespace hotel
