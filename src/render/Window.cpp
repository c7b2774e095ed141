/*
 * Opens the SDL window with a renderer and turns SDL's event queue into pointer input, typing and
 * requests to the caller. Open builds everything in steps and undoes the finished ones when a
 * later step fails, so a Window object always has both handles. Mouse and finger positions are
 * first brought to output pixels, the space in which the letterbox is measured, and then go to the
 * pointer tracker. The letterbox is refitted on each size change, and the quit question is a flag
 * that lives from one PumpEvents call to the next.
 */
#include "render/Window.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiInput.h"

namespace hotel {

std::unique_ptr<Window> Window::Open(const Settings& settings) {
  // Touch arrives as finger events only; SDL's copies of them as mouse events would
  // press everything twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Read when a texture is created, so it has to be set before any are made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("cannot open a window: no display (") + SDL_GetError() + ")");
    return nullptr;
  }
  // Without a display SDL falls back to drivers that draw nowhere; a window nobody can
  // see is no window, unless that driver was asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && !(wanted && *wanted) &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "evdev") == 0)) {
    Log::Error(std::string("cannot open a window: no display found (DISPLAY and WAYLAND_DISPLAY unset?); SDL offered "
                           "only its '") +
               driver + "' driver");
    // Balances SDL_InitSubSystem, which counts its calls; each later failure does the same, and
    // after success the destructor does.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // A screen smaller than the wished size (a phone-sized display) gets a window that fits it.
  int width = settings.width, height = settings.height;
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
    // Width and height are limited separately, so the window's shape may change: 1280x720 on an
    // 800x1280 screen opens as 800x720, and the letterbox takes up the difference.
    width = std::min(width, desktop.w);
    height = std::min(height, desktop.h);
  }
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    Log::Error(std::string("window: cannot open: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  const Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!renderer) {
    Log::Warning(std::string("window: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    Log::Error(std::string("window: no renderer: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // SDL's default for filled shapes and lines ignores alpha; with this, translucent colours mix
  // with what lies below. Textures have their own blend mode.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0) Log::Info(std::string("window: drawing with ") + info.name);
  // The constructor is private, which std::make_unique cannot reach.
  return std::unique_ptr<Window>(new Window(window, renderer));
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) { UpdateLetterbox(); }

// The renderer draws into the window, so it goes first, and the video subsystem goes last.
// Textures made with the renderer must not be used after this.
Window::~Window() {
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Works in output pixels and falls back to the window's size when the renderer cannot tell. The
// tracker gets the same box as the drawing code, so that a press lands on what is seen there.
void Window::UpdateLetterbox() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
  box_ =
      Letterbox::Fit(static_cast<float>(w), static_cast<float>(h), Camera::kReferenceWidth, Camera::kReferenceHeight);
  pointer_.SetLetterbox(box_);
}

Vec2 Window::MouseToOutput(int x, int y) const {
  // Mouse coordinates are in window points, which differ from pixels on dense screens.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // With a window 1280 points wide and 2560 output pixels the factor is 2, so x = 100 becomes 200.
  // A size of 0 gives factor 1 instead of a division by zero.
  const float sx = ww > 0 ? static_cast<float>(ow) / ww : 1.f;
  const float sy = wh > 0 ? static_cast<float>(oh) / wh : 1.f;
  return {x * sx, y * sy};
}

// SDL gives finger positions as fractions of the window, 0 to 1, so 0.5 on an output 1920 wide is
// 960.
Vec2 Window::FingerToOutput(float x, float y) const {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  return {x * ow, y * oh};
}

WindowRequests Window::PumpEvents(Engine& engine) {
  WindowRequests requests;
  // The engine must have an InputSystem, as the result is used unchecked. The UI is optional;
  // without it no field has the focus.
  InputSystem& input = *InputSystem::Of(engine);
  const UiInput* ui = engine.GetSystem<UiInput>();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Looked up anew for each event, because an earlier one in the same queue may have ended the
    // edit or moved the focus.
    InputField* field = ui ? ui->FocusedField() : nullptr;
    switch (e.type) {
      case SDL_QUIT:
        requests.quit = true;
        break;
      case SDL_TEXTINPUT:
        if (field) field->AppendInput(e.text.text);
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode key = e.key.keysym.sym;
        // Handled before the repeat check, so holding Backspace keeps deleting. Below that check a
        // held key counts once; otherwise holding Escape would ask to quit and at once confirm it.
        if (field && key == SDLK_BACKSPACE) {
          field->Backspace();
          break;
        }
        if (e.key.repeat) break;
        // Comes before the quit question, so a picture can be taken of it without answering it.
        if (key == SDLK_F12) {
          requests.screenshot = true;
          break;
        }
        if (askingToQuit_) {
          if (key == SDLK_ESCAPE || key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_y) requests.quit = true;
          askingToQuit_ = false;
          break;
        }
        // The field has the first claim on Escape: while typing, one press ends the edit, a second
        // asks to quit and a third quits.
        if (field && (key == SDLK_ESCAPE || key == SDLK_RETURN || key == SDLK_KP_ENTER)) field->EndEdit();
        else if (key == SDLK_ESCAPE)
          askingToQuit_ = true;
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateLetterbox();
        // The release may go to another window once the focus is lost, so a press still held is
        // given up here.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer_.Cancel(input);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_FINGERDOWN:
        // Checked before the kind of press is looked at, so any mouse button or finger dismisses
        // the question.
        if (askingToQuit_) {
          askingToQuit_ = false;
          pointer_.Cancel(input);
          break;
        }
        if (e.type == SDL_FINGERDOWN) {
          pointer_.Press(PointerTracker::Source::Finger, e.tfinger.fingerId, FingerToOutput(e.tfinger.x, e.tfinger.y),
                         input);
          break;
        }
        // Mouse events that SDL made from touches carry this id; leaving them out here backs up
        // the hint set in Open.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          pointer_.Press(PointerTracker::Source::Mouse, 0, MouseToOutput(e.button.x, e.button.y), input);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          pointer_.Release(PointerTracker::Source::Mouse, 0, MouseToOutput(e.button.x, e.button.y), input);
        break;
      case SDL_FINGERUP:
        pointer_.Release(PointerTracker::Source::Finger, e.tfinger.fingerId, FingerToOutput(e.tfinger.x, e.tfinger.y),
                         input);
        break;
      default:
        break;
    }
  }
  return requests;
}

}  // namespace hotel
