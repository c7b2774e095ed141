/*
 * Puts a mixer in place as the game's audio output for as long as one object lives, and logs how
 * many seconds were mixed and heard before removing it.
 */
#include "render/audio/WindowAudio.h"

#include <cstdio>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/audio/AudioClip.h"
#include "render/audio/MixerAudio.h"

namespace hotel {

WindowAudio::WindowAudio(Engine& engine) {
  auto mixer = std::make_unique<MixerAudio>(engine.Assets().root() / "audio", AudioCatalog::Load(engine.Assets()));
  // Taken before the move empties `mixer`; the destructor reads the frame counters through it.
  mixer_ = mixer.get();
  AudioOut::SetDevice(std::move(mixer));
}

WindowAudio::~WindowAudio() {
  const double rate = 44100.0;
  const double mixed = static_cast<double>(mixer_->framesMixed()) / rate;
  const double heard = static_cast<double>(mixer_->framesHeard()) / rate;
  if (mixer_->open())
    Log::Info("audio: " + std::to_string(mixed) + " s mixed, " + std::to_string(heard) + " s of it heard");
  // Comes last because the output owns the mixer, so `mixer_` must not be used after this.
  AudioOut::SetDevice(nullptr);
}

}  // namespace hotel
