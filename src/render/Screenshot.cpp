/*
 * Reads the renderer's current picture into memory and writes it out as a PNG, and also picks a
 * folder and a name for such pictures. A caller without a path of its own can chain the functions:
 * the folder first, then a free name in it, then the save. Nothing is kept between calls. A
 * picture that cannot be read, written or renamed ends in a log line and false.
 */
#include "render/Screenshot.h"

#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace hotel {

bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file) {
  int w = 0, h = 0;
  if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    Log::Error("screenshot: no picture to read");
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!surface) {
    Log::Error(std::string("screenshot: ") + SDL_GetError());
    return false;
  }
  // The format must match the surface's: three bytes a pixel, rows `pitch` bytes apart, which can
  // be more than 3 * w because of padding.
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0;
  if (!ok) Log::Error(std::string("screenshot: cannot read the picture: ") + SDL_GetError());
  std::error_code ec;
  // An error here is left for the PNG write below to report, since that fails when the folder is
  // missing.
  if (ok && file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Written beside and renamed, so a reader never sees half a file.
  std::filesystem::path temporary = file;
  // Added to the whole name, so a.png becomes a.png.part in the same folder; the rename then stays
  // within one file system.
  temporary += ".part";
  if (ok && IMG_SavePNG(surface, temporary.c_str()) != 0) {
    Log::Error("screenshot: cannot write " + file.string() + ": " + IMG_GetError());
    ok = false;
  }
  SDL_FreeSurface(surface);
  if (ok) {
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
      Log::Error("screenshot: cannot write " + file.string() + ": " + ec.message());
      ok = false;
    }
  }
  if (!ok) std::filesystem::remove(temporary, ec);
  if (ok) Log::Info("screenshot: " + file.string());
  return ok;
}

std::filesystem::path ScreenshotFolder(const std::filesystem::path& dataFolder) {
  std::error_code ec;
  // A variable that is set but empty counts as unset, here and for HOME.
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) {
    const std::filesystem::path pictures = std::filesystem::path(home) / "Pictures";
    if (std::filesystem::is_directory(pictures, ec)) return pictures;
  }
  return dataFolder.empty() ? DefaultDataFolder() : dataFolder;
}

std::filesystem::path NextScreenshotFile(const std::filesystem::path& folder) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::error_code ec;
  std::filesystem::path file = folder / ("hotel-" + std::string(stamp) + ".png");
  // The stamp is exact only to the second, so further pictures within one second become -2, -3 and
  // so on; the bound keeps the search finite.
  for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n)
    file = folder / ("hotel-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return file;
}

}  // namespace hotel
