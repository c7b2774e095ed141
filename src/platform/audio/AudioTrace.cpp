/*
 * Stands in for a sound device by logging requests instead of playing them. Playing, looping and
 * music calls also update the state of what is on now, so a reader can check either the order of
 * events or the present state. Events are written through Add, which stamps the time and swaps the
 * caller's clip text for an interned view that outlives it.
 */
#include "platform/audio/AudioTrace.h"

#include "platform/Engine.h"

namespace hotel {

void AudioTrace::Add(Kind kind, std::string_view clip, float volume, std::uint64_t voice) {
  // A long session must not grow without end: the oldest half goes.
  constexpr std::size_t kMaxEvents = 100000;
  // Trimmed before the push, so the log never exceeds 100000 events.
  if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
  // Room and names kept once, so recording allocates nothing in a steady frame.
  if (events_.capacity() < kMaxEvents) events_.reserve(kMaxEvents);
  events_.push_back({Engine::HasCurrent() ? Time::realtimeSinceStartup() : 0, kind, Intern(clip), volume, voice});
}

// Set nodes do not move when others are added, so earlier views stay valid.
std::string_view AudioTrace::Intern(std::string_view clip) {
  auto name = names_.find(clip);
  if (name == names_.end()) name = names_.emplace(clip).first;
  return *name;
}

void AudioTrace::PlayOnce(const std::string& clip, float volume) { Add(Kind::Once, clip, volume); }

std::uint64_t AudioTrace::StartLoop(const std::string& clip, float volume) {
  // Numbers start at 1, because 0 means that no loop was started.
  const std::uint64_t voice = nextVoice_++;
  loops_[voice] = {Intern(clip), volume};
  Add(Kind::Loop, clip, volume, voice);
  return voice;
}

void AudioTrace::SetLoopVolume(std::uint64_t voice, float volume) {
  auto it = loops_.find(voice);
  if (it == loops_.end()) return;
  it->second.volume = volume;
  Add(Kind::LoopVolume, it->second.clip, volume, voice);
}

void AudioTrace::StopLoop(std::uint64_t voice) {
  auto it = loops_.find(voice);
  if (it == loops_.end()) return;
  // Recorded before the erase, which destroys the entry being read.
  Add(Kind::LoopStop, it->second.clip, it->second.volume, voice);
  loops_.erase(it);
}

void AudioTrace::PlayMusic(const std::string& clip, bool loop, float volume) {
  music_ = clip;
  musicPlaying_ = true;
  musicVolume_ = volume;
  Add(Kind::Music, clip, volume);
}

void AudioTrace::SetMusicVolume(float volume) {
  if (musicVolume_ == volume) return;
  musicVolume_ = volume;
  Add(Kind::MusicVolume, music_, volume);
}

void AudioTrace::StopMusic() {
  if (!musicPlaying_) return;
  musicPlaying_ = false;
  Add(Kind::MusicStop, music_, musicVolume_);
}

void AudioTrace::Vibrate() { Add(Kind::Vibrate, "", 0); }

std::vector<AudioTrace::Event> AudioTrace::Of(Kind kind) const {
  std::vector<Event> out;
  for (const Event& e : events_)
    if (e.kind == kind) out.push_back(e);
  return out;
}

// Only the log is emptied; live loops, music and interned names stay.
void AudioTrace::Clear() { events_.clear(); }

}  // namespace hotel
