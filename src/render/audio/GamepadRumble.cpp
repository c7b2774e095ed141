/*
 * Plays one fixed rumble on a gamepad, which is looked for only when a buzz is asked for. ready_
 * records whether SDL's controller support started, and guards both the search and the shutdown.
 */
#include "render/audio/GamepadRumble.h"

#include <string>

#include "platform/Log.h"

namespace hotel {

GamepadRumble::GamepadRumble() {
  ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!ready_) Log::Info(std::string("haptics: no gamepad support: ") + SDL_GetError());
}

GamepadRumble::~GamepadRumble() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SDL_GameController* GamepadRumble::Controller() {
  if (!ready_) return nullptr;
  // Pads come and go: the one held is checked, another looked for when it is gone.
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
  // The handle of an unplugged pad must still be closed before a new one replaces it.
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  // Stops at the first pad that opens; one that fails leaves null and the search goes on.
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  return controller_;
}

void GamepadRumble::Warning() {
  // Strengths of the low and high frequency motors out of 0xFFFF, about 31% and 69%.
  constexpr Uint16 kLow = 0x5000, kHigh = 0xB000;
  constexpr Uint32 kMilliseconds = 140;
  if (SDL_GameController* pad = Controller()) SDL_GameControllerRumble(pad, kLow, kHigh, kMilliseconds);
}

}  // namespace hotel
