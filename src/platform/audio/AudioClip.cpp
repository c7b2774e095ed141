#include "platform/audio/AudioClip.h"

namespace hotel {
namespace {
AudioOut::Listener& CurrentListener() {
  static AudioOut::Listener listener;
  return listener;
}
}  // namespace

void AudioOut::Play(const AudioClip& clip, bool loop, float duration) {
  if (clip.empty()) return;
  if (auto& l = CurrentListener()) l(clip, loop, duration);
}

void AudioOut::SetListener(Listener listener) { CurrentListener() = std::move(listener); }

}  // namespace hotel
