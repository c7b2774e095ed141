#pragma once
#include <SDL.h>

#include <filesystem>

namespace hotel {

// Writes what has been drawn into the renderer's back buffer (call before presenting)
// as a PNG. The file appears whole or not at all. False, with a log line, on failure.
bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file);

// Where pictures taken with F12 go: $XDG_PICTURES_DIR, else ~/Pictures when it exists,
// else the data folder.
std::filesystem::path ScreenshotFolder(const std::filesystem::path& dataFolder);
// A name in `folder` that is not taken yet, from the local date and time.
std::filesystem::path NextScreenshotFile(const std::filesystem::path& folder);

}  // namespace hotel
