#pragma once
#include <filesystem>
#include <string>

#include "render/FontFiles.h"

namespace hotel {

class Engine;

// How the window runs: its first size, and the timers that end unattended runs.
struct WindowOptions {
  std::string title = "Hotel";
  int width = 1280;
  int height = 720;
  bool vsync = true;
  // Seconds of real time after which the run ends; 0: until the window is closed.
  double quitAfter = 0;
  // With a file: after this many seconds of real time, write the picture and end.
  double screenshotAfter = 0;
  std::filesystem::path screenshotFile;
  // Where F12 pictures go; empty: the pictures folder (see ScreenshotFolder).
  std::filesystem::path picturesFolder;
  FontFiles fonts;
  // At the end, print the CPU time per frame spent in the game's logic and in drawing.
  bool profile = false;
};

// Opens the window and runs the engine's frames on the wall clock, drawing in the
// frame's draw phase, until the window is closed, Escape is pressed or a timer ends it.
// The engine's scenes are whatever the caller set up. Returns the process exit code:
// 0, or 1 when no window could be opened or the requested picture was not written.
int RunWindow(Engine& engine, const WindowOptions& options);

}  // namespace hotel
