#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/RenderMath.h"
#include "platform/input/PointerTracker.h"

namespace hotel {

class Engine;

// What the window's events asked for, beyond pointer input.
struct WindowRequests {
  bool quit = false;        // closed, or Escape answered with a second Escape
  bool screenshot = false;  // F12
};

// The SDL window and its renderer. The 1280x720 reference space is letterboxed into
// whatever size the window has; the mouse or one finger is mapped back into reference
// pixels and handed to the engine's input (see PointerTracker).
class Window {
 public:
  struct Settings {
    std::string title = "Hotel";
    int width = 1280;
    int height = 720;
    bool vsync = true;
  };

  // Null (with a log line) when SDL has no display or no renderer.
  static std::unique_ptr<Window> Open(const Settings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  // Where the reference space lies in the renderer's output pixels (current size).
  const Letterbox& letterbox() const { return box_; }

  // Drains SDL's queue: pointer events go to the engine's input, typing to the focused
  // input field of the UI (Escape and Return end the edit there instead of quitting).
  // Escape first asks whether to quit; Escape, Return or Y then quits, any other key or
  // a tap keeps playing (that tap goes nowhere else).
  WindowRequests PumpEvents(Engine& engine);
  bool askingToQuit() const { return askingToQuit_; }

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer);
  void UpdateLetterbox();
  // Window coordinates (points) to output pixels, then to reference pixels.
  Vec2 MouseToOutput(int x, int y) const;
  Vec2 FingerToOutput(float x, float y) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  Letterbox box_;
  PointerTracker pointer_;
  bool askingToQuit_ = false;
};

}  // namespace hotel
