/*
 * Carries out sound, music and vibration requests on the current audio device, as far as the
 * player's stored switches allow. OnRegistration loads the catalog, sets the starting volumes and
 * installs this object as the router of AudioOut; OnDestroy silences what it started and takes the
 * router away. The current piece, its loop flag and its volume are remembered apart from the
 * device, so music can be started again after a mute or a device change. Looping effects stay in
 * sfxList until their time is up or someone stops them.
 */
#include "presentation/AudioController.h"

#include "platform/audio/AudioTrace.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/KeyValueStorage.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/audio/AudioDevice.h"
#include "presentation/TapRefusal.h"

namespace hotel {

// Without an engine a switch reads as on; a stored value other than 1 reads as off.
bool AudioController::ReadSwitch(const char* key) {
  return !Engine::HasCurrent() || Engine::Current().Storage().GetInt(key, 1) == 1;
}

void AudioController::WriteSwitch(const char* key, bool on) {
  if (Engine::HasCurrent()) Engine::Current().Storage().SetInt(key, on ? 1 : 0);
}

void AudioController::OnRegistration() {
  if (Engine::HasCurrent()) catalog_ = AudioCatalog::Load(Engine::Current().Assets());
  // The headless recorder learns every name now, not at the first sound mid-level.
  if (AudioTrace* trace = AudioOut::Trace())
    for (const auto& [name, clip] : catalog_.clips()) trace->Intern(name);
  // Kept apart from musicVolume_, which fades change, so a fade-in knows where to end.
  originVol = musicSourceVolume;
  musicVolume_ = originVol;
  loopVolume_ = sfxSourceVolume;
  isMusicMute = !Music();
  if (isMusicMute) {
    AudioOut::Device().StopMusic();
    musicPlaying_ = false;
  }
  isSfxMute = !SFX();
  AudioOut::SetRouter(this, this);
  Ref<AudioController> self = this;
  TapRefusal::AddListener(this, [self](GameObject&) {
    if (self) self->PlaySfx(self->refusalClip, false, 0);
  });
}

void AudioController::OnDestroy() {
  fade_.Kill();
  for (SoundHandle s : sfxList) AudioOut::Device().StopLoop(s);
  sfxList.clear();
  if (musicPlaying_) AudioOut::Device().StopMusic();
  musicPlaying_ = false;
  AudioOut::SetRouter(nullptr, nullptr);
}

AudioController::~AudioController() {
  // An instance that never registered has installed no router and must leave that of another in
  // place.
  if (registered()) AudioOut::SetRouter(nullptr, nullptr);
}

bool AudioController::Music() const { return ReadSwitch(MUSIC_KEY); }
bool AudioController::SFX() const { return ReadSwitch(SFX_KEY); }
bool AudioController::Vibration() const { return ReadSwitch(VIBRATION_KEY); }

void AudioController::SetMusic(bool on) {
  WriteSwitch(MUSIC_KEY, on);
  isMusicMute = !on;
  if (on) {
    if (musicClip_.empty()) return;
    if (!musicPlaying_) {
      // Starts at the volume the last fade reached, 0 after a complete fade-out, and the fade
      // below raises it to originVol.
      AudioOut::Device().PlayMusic(musicClip_, musicLoop_, musicVolume_);
      musicPlaying_ = true;
    }
    FadeMusic(originVol, Ease::InQuad, false);
  } else {
    // The music goes on playing, and musicPlaying_ stays true, until the fade ends.
    FadeMusic(0, Ease::OutQuad, true);
  }
}

void AudioController::SetSFX(bool on) {
  WriteSwitch(SFX_KEY, on);
  isSfxMute = !on;
}

void AudioController::SetVibration(bool on) { WriteSwitch(VIBRATION_KEY, on); }

void AudioController::FadeMusic(float to, Ease ease, bool stopWhenDone) {
  // The fade before this one is dropped without its ending: an old fade-out must not
  // stop music that was switched on again meanwhile.
  fade_.Kill();
  Ref<AudioController> self = this;
  // Starts from the current volume, so reversing a fade halfway makes no jump. It runs on real
  // time and does not depend on the game's time scale.
  fade_ = Tween::Value(this, musicVolume_, to, FADE_SECONDS,
                       [self](float v) {
                         if (self) self->SetMusicVolume(v);
                       })
              .SetEase(ease)
              .SetRealtime(true);
  if (stopWhenDone)
    fade_.OnComplete([self] {
      // Checked again at the end, because the object or the mute state may have changed during the
      // fade.
      if (!self || !self->isMusicMute || !self->musicPlaying_) return;
      AudioOut::Device().StopMusic();
      self->musicPlaying_ = false;
    });
}

void AudioController::SetMusicVolume(float volume) {
  // Remembered even while nothing plays, as the next start uses it.
  musicVolume_ = volume;
  if (musicPlaying_) AudioOut::Device().SetMusicVolume(volume);
}

void AudioController::CheckKnown(const std::string& clip) {
  // The insert succeeds only the first time, so each unknown name is warned about once.
  if (catalog_.Find(clip) || !reportedMissing_.insert(clip).second) return;
  Log::Warning("audio: no clip named '" + clip + "'");
}

// A 2 s clip asked for 5 s gets floor(2.5) = 2 rounds, so 4 s, and ends on a clip boundary. Asked
// for 1.5 s it gets 1.5 s, and an unknown length gives the whole duration. The negated comparisons
// also catch NaN.
double AudioController::LoopLifetime(double clipLength, double duration) {
  if (!(duration > 0)) return 0;
  if (!(clipLength > 0) || duration < clipLength) return duration;
  return clipLength * std::floor(duration / clipLength);
}

// Returns a handle only for a loop that started; one-shots return 0 and cannot be stopped through
// StopSfx.
SoundHandle AudioController::PlaySfx(const AudioClip& clip, bool isLoop, float duration) {
  if (isSfxMute || clip.empty()) return 0;
  CheckKnown(clip.name);
  if (const AudioCatalog::Clip* known = catalog_.Find(clip.name); known && known->silent) return 0;
  if (!isLoop) {
    AudioOut::Device().PlayOnce(clip.name, sfxSourceVolume);
    return 0;
  }
  const double lifetime = LoopLifetime(catalog_.Length(clip.name), duration);
  if (!(lifetime > 0)) return 0;
  const SoundHandle sound = AudioOut::Device().StartLoop(clip.name, loopVolume_);
  if (!sound) return 0;
  sfxList.push_back(sound);
  StartRoutine(EndLoopAfter(sound, lifetime));
  return sound;
}

Routine AudioController::EndLoopAfter(SoundHandle sound, double seconds) {
  co_await WaitRealtime(RealSeconds(seconds));
  // Harmless if the loop was stopped earlier, since StopSfx ignores handles that are no longer
  // listed.
  StopSfx(sound);
}

void AudioController::StopSfx(SoundHandle sound) {
  auto it = std::find(sfxList.begin(), sfxList.end(), sound);
  if (it == sfxList.end()) return;
  sfxList.erase(it);
  AudioOut::Device().StopLoop(sound);
}

// Reaches the living loops and those started later; one-shots keep sfxSourceVolume.
void AudioController::SetSfxVolume(float amount) {
  loopVolume_ = amount;
  for (SoundHandle s : sfxList) AudioOut::Device().SetLoopVolume(s, amount);
}

void AudioController::PlayMusic(const AudioClip& clip, bool isLoop) {
  if (clip.empty()) return;
  CheckKnown(clip.name);
  // The same piece going on (a level played again) is not started over.
  if (clip.name == musicClip_ && musicPlaying_ && !isMusicMute) return;
  musicClip_ = clip.name;
  musicLoop_ = isLoop;
  // While muted the piece is only noted, for SetMusic to start later. A fade-out still running is
  // cut short, and the old piece stops here instead.
  if (isMusicMute) {
    fade_.Kill();
    if (musicPlaying_) AudioOut::Device().StopMusic();
    musicPlaying_ = false;
    return;
  }
  AudioOut::Device().PlayMusic(musicClip_, musicLoop_, musicVolume_);
  musicPlaying_ = true;
}

void AudioController::RouteDeviceChanged() {
  // The short loops of the old device are let go; the music goes on on the new one.
  sfxList.clear();
  if (musicPlaying_) AudioOut::Device().PlayMusic(musicClip_, musicLoop_, musicVolume_);
}

void AudioController::Vibrate() {
  if (Vibration()) AudioOut::Device().Vibrate();
}

}  // namespace hotel
