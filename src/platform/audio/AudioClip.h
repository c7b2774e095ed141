#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Object.h"
#include "platform/RecordJson.h"

namespace hotel {

class AudioDevice;
class AudioTrace;

// A sound named in scene data (a name of the clip catalogue, assets/audio/clips.json).
struct AudioClip {
  std::string name;
  bool empty() const { return name.empty(); }
};

// A looping effect that is playing; 0 is none.
using SoundHandle = std::uint64_t;

// Takes the game's sound requests on to the audio controller, which applies the
// player's switches and lifetimes and drives the device.
class AudioRouter {
 public:
  virtual ~AudioRouter() = default;
  virtual SoundHandle RouteSfx(const AudioClip& clip, bool isLoop, float duration) = 0;
  virtual void RouteStopSfx(SoundHandle sound) = 0;
  virtual void RouteMusic(const AudioClip& clip, bool isLoop) = 0;
  virtual void RouteSfxVolume(float volume) = 0;
  virtual void RouteVibrate() = 0;
  // A new device took over: what should be sounding starts again on it.
  virtual void RouteDeviceChanged() {}
};

// The one door through which game code plays sounds, music and haptics. Without an
// audio controller nothing plays (tests of single subsystems); the listener still
// hears every effect asked for.
class AudioOut {
 public:
  using Listener = std::function<void(const AudioClip&, bool loop, float duration)>;

  // An effect: once, or looping for about `duration` seconds of real time.
  static SoundHandle Play(const AudioClip& clip, bool loop = false, float duration = 0);
  // Ends a looping effect early (its work was cut short).
  static void Stop(SoundHandle sound);
  static void PlayMusic(const AudioClip& clip, bool loop = true);
  // Volume of the looping effects (the pause screen mutes them).
  static void SetSfxVolume(float volume);
  // The haptic warning of a refused action, when the player allows it.
  static void Vibrate();

  static void SetListener(Listener listener);
  // The controller that takes the requests; it stops taking them once `owner` is gone.
  static void SetRouter(Object* owner, AudioRouter* router);

  // What makes the sound: the recorder unless a window installed its mixer.
  static AudioDevice& Device();
  // Installs `device` (null: a fresh recorder) and returns the previous one.
  static std::unique_ptr<AudioDevice> SetDevice(std::unique_ptr<AudioDevice> device);
  // The recorder, while it is the device.
  static AudioTrace* Trace();
};

// In data a sound is named by a plain string.
template <>
struct JsonTraits<AudioClip> {
  static void Write(OrderedJson& out, const AudioClip& c) { out = c.name; }
  static bool Read(const Json& in, AudioClip& c, const JsonReadContext*) {
    if (!in.is_string()) return false;
    c.name = in.get<std::string>();
    return true;
  }
};

}  // namespace hotel
