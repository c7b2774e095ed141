#pragma once
#include <SDL.h>

namespace hotel {

// The desktop's stand-in for a phone's vibration: the rumble of the first connected
// gamepad. With none connected (or no gamepad support) a buzz does nothing.
class GamepadRumble {
 public:
  GamepadRumble();
  ~GamepadRumble();
  GamepadRumble(const GamepadRumble&) = delete;
  GamepadRumble& operator=(const GamepadRumble&) = delete;

  // The "warning" pattern: one short, firm buzz.
  void Warning();

 private:
  SDL_GameController* Controller();
  bool ready_ = false;
  SDL_GameController* controller_ = nullptr;
};

}  // namespace hotel
