#pragma once
#include <memory>

namespace hotel {

class AudioDevice;
class Engine;
class MixerAudio;

// While the window is open, the game is heard through the mixer; afterwards sound
// goes back to the recorder. Create it after the window and drop it before SDL quits.
class WindowAudio {
 public:
  explicit WindowAudio(Engine& engine);
  ~WindowAudio();
  WindowAudio(const WindowAudio&) = delete;
  WindowAudio& operator=(const WindowAudio&) = delete;

 private:
  MixerAudio* mixer_ = nullptr;  // owned by the game's audio output while installed
};

}  // namespace hotel
