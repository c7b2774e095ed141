#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/Singleton.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioCatalog.h"
#include "platform/audio/AudioClip.h"

namespace hotel {

// The single place that plays effects and music and triggers haptics, and the owner
// of the player's three switches (kept in key-value storage, 1 meaning on).
class AudioController : public Singleton<AudioController>, public AudioRouter {
 public:
  static constexpr const char* MUSIC_KEY = "music_audio";
  static constexpr const char* SFX_KEY = "sfx_audio";
  static constexpr const char* VIBRATION_KEY = "vibration_audio";
  static constexpr float FADE_SECONDS = 1.0f;

  // Scene settings: the authored volumes of the music source and the effects source,
  // with room for several sounds at once under full scale.
  float musicSourceVolume = 0.45f;
  float sfxSourceVolume = 0.65f;
  // Heard when a tap cannot be taken (a locked machine, a full room).
  AudioClip refusalClip{"refuse"};
  HOTEL_FIELDS(keepAcrossScenes, musicSourceVolume, sfxSourceVolume, refusalClip)

  float originVol = 0;  // the music's volume as authored: the target of the fade-in
  bool isSfxMute = false;
  bool isMusicMute = false;
  std::vector<SoundHandle> sfxList;  // looping effects now alive

  bool Music() const;
  void SetMusic(bool on);
  bool SFX() const;
  void SetSFX(bool on);
  bool Vibration() const;
  void SetVibration(bool on);

  // One-shot effects overlap; a looping one lives for the whole clips that fit in
  // `duration` (all of `duration` when it is shorter than one clip) of real time.
  SoundHandle PlaySfx(const AudioClip& clip, bool isLoop, float duration);
  void StopSfx(SoundHandle sound);
  void SetSfxVolume(float amount);
  void PlayMusic(const AudioClip& clip, bool isLoop);
  void Vibrate();

  // How long a looping effect of a `clipLength` clip asked for `duration` plays.
  static double LoopLifetime(double clipLength, double duration);
  // A switch as stored; never written reads as on.
  static bool ReadSwitch(const char* key);

  const std::string& musicClip() const { return musicClip_; }
  bool musicPlaying() const { return musicPlaying_; }
  float musicVolume() const { return musicVolume_; }
  const AudioCatalog& catalog() const { return catalog_; }

  SoundHandle RouteSfx(const AudioClip& clip, bool isLoop, float duration) override {
    return PlaySfx(clip, isLoop, duration);
  }
  void RouteStopSfx(SoundHandle sound) override { StopSfx(sound); }
  void RouteMusic(const AudioClip& clip, bool isLoop) override { PlayMusic(clip, isLoop); }
  void RouteSfxVolume(float volume) override { SetSfxVolume(volume); }
  void RouteVibrate() override { Vibrate(); }
  void RouteDeviceChanged() override;

  void OnDestroy() override;
  ~AudioController() override;

 protected:
  void OnRegistration() override;

 private:
  static void WriteSwitch(const char* key, bool on);
  void FadeMusic(float to, Ease ease, bool stopWhenDone);
  void SetMusicVolume(float volume);
  void CheckKnown(const std::string& clip);
  Routine EndLoopAfter(SoundHandle sound, double seconds);

  AudioCatalog catalog_;
  std::set<std::string> reportedMissing_;
  std::string musicClip_;
  bool musicLoop_ = true;
  bool musicPlaying_ = false;
  float musicVolume_ = 0;
  float loopVolume_ = 1;
  Tween fade_;
};

}  // namespace hotel
