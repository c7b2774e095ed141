#pragma once
#include <cstdint>
#include <string>

namespace hotel {

// What makes sound: the window's mixer, or the recording stand-in of headless runs.
// Clips are named as in the clip catalogue; a name the device does not know plays
// nothing. Volumes are 0..1 before the clip's own gain.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void PlayOnce(const std::string& clip, float volume) = 0;
  // A looping voice; 0 when nothing could be started.
  virtual std::uint64_t StartLoop(const std::string& clip, float volume) = 0;
  virtual void SetLoopVolume(std::uint64_t voice, float volume) = 0;
  virtual void StopLoop(std::uint64_t voice) = 0;
  // The single music voice: a new piece replaces the one playing.
  virtual void PlayMusic(const std::string& clip, bool loop, float volume) = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void StopMusic() = 0;
  // The "warning" buzz of a refused action (a gamepad's rumble on the desktop).
  virtual void Vibrate() = 0;
};

}  // namespace hotel
