/*
 * Plays effects on mixer channels and music on the mixer's separate music stream, loading each
 * file when it is first wanted. Effects stay loaded until the destructor, while music holds one
 * file at a time. open_ is set only once the device is ready, and without it the sound methods do
 * nothing. A loop is known outside by a voice number that maps to its channel. The mixer's own
 * thread calls CountMixed, which shares only the two atomic counters with the rest.
 */
#include "render/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>

#include "platform/Log.h"

namespace hotel {
namespace {

constexpr int kChannels = 32;

// Maps 0..1 to the mixer's 0..128, rounded to the nearest step: 0.3 gives 38.9, cut to 38. Values
// outside the range are clamped.
int MixVolume(float volume) { return std::clamp(static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME); }

}  // namespace

MixerAudio::MixerAudio(std::filesystem::path audioFolder, AudioCatalog catalog)
    : folder_(std::move(audioFolder)), catalog_(std::move(catalog)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "): the game plays silent");
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("audio: cannot open the sound device (") + Mix_GetError() + "): the game plays silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  // From here on the audio thread holds a pointer to this object, which is why copying is ruled
  // out and the destructor removes the hook first.
  Mix_SetPostMix(&MixerAudio::CountMixed, this);
  if (const char* driver = SDL_GetCurrentAudioDriver()) Log::Info(std::string("audio: playing through ") + driver);
}

// Playback is halted before the music and chunks are freed, since the mixer reads from their
// memory while they play. The device is closed after that, and SDL's audio part last.
MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// On the audio thread: counts what went out, for the tests and the profile.
void MixerAudio::CountMixed(void* self, std::uint8_t* stream, int bytes) {
  auto* audio = static_cast<MixerAudio*>(self);
  const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
  // Samples are 16 bits and come in left and right pairs: 4096 bytes are 2048 samples, or 1024
  // frames. A frame counts as heard when either side exceeds 64 of 32768, so near silence is left
  // out.
  const int count = bytes / 2;
  std::uint64_t heard = 0;
  for (int i = 0; i + 1 < count; i += 2)
    if (std::abs(samples[i]) > 64 || std::abs(samples[i + 1]) > 64) ++heard;
  audio->framesMixed_ += static_cast<std::uint64_t>(count / 2);
  audio->framesHeard_ += heard;
}

std::filesystem::path MixerAudio::FileOf(const std::string& clip) const {
  const AudioCatalog::Clip* c = catalog_.Find(clip);
  // An unknown clip and one marked silent both give an empty path, which the loaders take as
  // nothing to play, without a warning.
  if (!c || c->silent) return {};
  return folder_ / c->file;
}

Mix_Chunk* MixerAudio::Chunk(const std::string& clip) {
  if (!open_) return nullptr;
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (const auto file = FileOf(clip); !file.empty()) {
    chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) Log::Warning("audio: cannot load '" + file.string() + "': " + Mix_GetError());
  }
  chunks_[clip] = chunk;  // a clip that failed is not tried again every time
  return chunk;
}

void MixerAudio::PlayOnce(const std::string& clip, float volume) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  // Channel -1 takes any free one; with all 32 busy the call fails and the sound is dropped. The
  // volume belongs to the channel and outlasts its sound, so it is set after every start.
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

std::uint64_t MixerAudio::StartLoop(const std::string& clip, float volume) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return 0;
  const int channel = Mix_PlayChannel(-1, chunk, -1);
  if (channel < 0) return 0;
  Mix_Volume(channel, MixVolume(volume));
  // Numbers start at 1 and are not reused, so 0 can mean failure, and a voice already stopped
  // cannot reach a later loop on the same channel.
  const std::uint64_t voice = nextVoice_++;
  loops_[voice] = channel;
  return voice;
}

void MixerAudio::SetLoopVolume(std::uint64_t voice, float volume) {
  if (auto it = loops_.find(voice); it != loops_.end()) Mix_Volume(it->second, MixVolume(volume));
}

void MixerAudio::StopLoop(std::uint64_t voice) {
  auto it = loops_.find(voice);
  if (it == loops_.end()) return;
  // A looping channel never ends by itself, so it is still this voice's.
  Mix_HaltChannel(it->second);
  loops_.erase(it);
}

void MixerAudio::PlayMusic(const std::string& clip, bool loop, float volume) {
  if (!open_) return;
  Mix_HaltMusic();
  // The same clip starts over from the file already loaded. One that failed leaves music_ null, so
  // it is tried again at the next call; until then there is silence, as the old music has been
  // halted.
  if (clip != musicClip_ || !music_) {
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicClip_ = clip;
    if (const auto file = FileOf(clip); !file.empty()) {
      music_ = Mix_LoadMUS(file.string().c_str());
      if (!music_) Log::Warning("audio: cannot load '" + file.string() + "': " + Mix_GetError());
    }
  }
  if (!music_) return;
  Mix_VolumeMusic(MixVolume(volume));
  // Here -1 repeats without end and 1 plays the piece once.
  Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudio::SetMusicVolume(float volume) {
  if (open_) Mix_VolumeMusic(MixVolume(volume));
}

void MixerAudio::StopMusic() {
  // The file stays loaded, so playing the same clip again needs no disk access.
  if (open_) Mix_HaltMusic();
}

// Does not ask for open_: the gamepad works without a sound device.
void MixerAudio::Vibrate() { rumble_.Warning(); }

}  // namespace hotel
