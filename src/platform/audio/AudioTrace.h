#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace hotel {

// The device of headless runs: plays nothing, records what would be heard. Tests read
// the events and the state (music, live loops) it leaves.
class AudioTrace : public AudioDevice {
 public:
  enum class Kind { Once, Loop, LoopVolume, LoopStop, Music, MusicVolume, MusicStop, Vibrate };
  struct Event {
    double realTime = 0;  // real time of the engine when asked (0 without an engine)
    Kind kind = Kind::Once;
    std::string_view clip;  // interned: valid as long as the trace
    float volume = 0;
    std::uint64_t voice = 0;
  };
  struct Voice {
    std::string_view clip;  // interned: valid as long as the trace
    float volume = 0;
  };

  void PlayOnce(const std::string& clip, float volume) override;
  std::uint64_t StartLoop(const std::string& clip, float volume) override;
  void SetLoopVolume(std::uint64_t voice, float volume) override;
  void StopLoop(std::uint64_t voice) override;
  void PlayMusic(const std::string& clip, bool loop, float volume) override;
  void SetMusicVolume(float volume) override;
  void StopMusic() override;
  void Vibrate() override;

  const std::vector<Event>& events() const { return events_; }
  // Events of one kind, in order.
  std::vector<Event> Of(Kind kind) const;
  const std::map<std::uint64_t, Voice>& loops() const { return loops_; }
  const std::string& music() const { return music_; }
  bool musicPlaying() const { return musicPlaying_; }
  float musicVolume() const { return musicVolume_; }
  void Clear();

  // The kept copy of a clip name (made the first time it is asked for).
  std::string_view Intern(std::string_view clip);

 private:
  void Add(Kind kind, std::string_view clip, float volume, std::uint64_t voice = 0);
  std::vector<Event> events_;
  std::set<std::string, std::less<>> names_;  // every clip name heard, once
  std::map<std::uint64_t, Voice> loops_;
  std::uint64_t nextVoice_ = 1;
  std::string music_;
  bool musicPlaying_ = false;
  float musicVolume_ = 0;
};

}  // namespace hotel
