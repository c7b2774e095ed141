#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioCatalog.h"
#include "platform/audio/AudioDevice.h"
#include "render/audio/GamepadRumble.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace hotel {

// The window's sound: effects and music through SDL2_mixer, haptics through a gamepad.
// Clips load on first use from the catalogue's files. Without an audio device (a
// machine with no sound card) it stays silent and says so once.
class MixerAudio : public AudioDevice {
 public:
  MixerAudio(std::filesystem::path audioFolder, AudioCatalog catalog);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool open() const { return open_; }

  void PlayOnce(const std::string& clip, float volume) override;
  std::uint64_t StartLoop(const std::string& clip, float volume) override;
  void SetLoopVolume(std::uint64_t voice, float volume) override;
  void StopLoop(std::uint64_t voice) override;
  void PlayMusic(const std::string& clip, bool loop, float volume) override;
  void SetMusicVolume(float volume) override;
  void StopMusic() override;
  void Vibrate() override;

  // What reached the output so far: sample frames mixed, and those that were not silent.
  std::uint64_t framesMixed() const { return framesMixed_.load(); }
  std::uint64_t framesHeard() const { return framesHeard_.load(); }

 private:
  static void CountMixed(void* self, std::uint8_t* stream, int bytes);
  Mix_Chunk* Chunk(const std::string& clip);
  std::filesystem::path FileOf(const std::string& clip) const;

  std::filesystem::path folder_;
  AudioCatalog catalog_;
  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::uint64_t, int> loops_;  // voice -> channel
  std::uint64_t nextVoice_ = 1;
  Mix_Music* music_ = nullptr;
  std::string musicClip_;
  GamepadRumble rumble_;
  std::atomic<std::uint64_t> framesMixed_{0}, framesHeard_{0};
};

}  // namespace hotel
