/*
 * Keeps a video element's latest frame as a texture in a cache that lives between calls, keyed by
 * renderer and element id. Each draw first destroys textures unused for more than five seconds,
 * then creates or refills this element's own when its size or serial changed, and copies it
 * centred into the rectangle.
 */
#include "render/MovieTexture.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "platform/video/MoviePicture.h"

namespace hotel {
namespace {

struct Entry {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  std::uint64_t serial = 0;
  Uint32 lastDrawn = 0;
};

using Key = std::pair<SDL_Renderer*, std::uint64_t>;

std::map<Key, Entry>& Cache() {
  static std::map<Key, Entry> cache;
  return cache;
}

// Elements not drawn for a while have gone: their textures go too.
void Prune(Uint32 now) {
  auto& cache = Cache();
  for (auto it = cache.begin(); it != cache.end();) {
    // Unsigned subtraction keeps the age right when the tick count wraps to zero.
    if (now - it->second.lastDrawn > 5000) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = cache.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

void DrawMoviePicture(SDL_Renderer* renderer, MoviePicture& movie, const SDL_FRect& rect, float alpha) {
  int w = 0, h = 0;
  std::uint64_t serial = 0;
  const auto* pixels = movie.Pixels(&w, &h, &serial);
  const Uint32 now = SDL_GetTicks();
  Prune(now);
  // Leaving before lastDrawn is set lets an element without usable pixels age out.
  if (!pixels || w <= 0 || h <= 0 || pixels->size() < static_cast<std::size_t>(w) * h * 4) return;
  Entry& e = Cache()[{renderer, movie.id()}];
  e.lastDrawn = now;
  if (!e.texture || e.width != w || e.height != h) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    e.width = w;
    e.height = h;
    e.serial = 0;
    if (!e.texture) return;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  }
  if (e.serial != serial) {
    SDL_UpdateTexture(e.texture, nullptr, pixels->data(), w * 4);
    e.serial = serial;
  }
  // The smaller ratio keeps the shape: 1920x1080 in 960x960 gives 0.5, so 960x540 drawn 210 pixels
  // down.
  const float scale = std::min(rect.w / static_cast<float>(w), rect.h / static_cast<float>(h));
  const SDL_FRect dst{rect.x + (rect.w - w * scale) / 2, rect.y + (rect.h - h * scale) / 2, w * scale, h * scale};
  SDL_SetTextureAlphaMod(e.texture, static_cast<Uint8>(std::clamp(alpha, 0.f, 1.f) * 255 + 0.5f));
  SDL_RenderCopyF(renderer, e.texture, nullptr, &dst);
}

}  // namespace hotel
