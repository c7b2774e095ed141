#pragma once
#include <functional>
#include <string>

#include "platform/RecordJson.h"

namespace hotel {

// A sound named in scene data. Until the audio device lands, playing one only
// reaches the listener (tests read it; the window will make it heard).
struct AudioClip {
  std::string name;
  bool empty() const { return name.empty(); }
};

class AudioOut {
 public:
  using Listener = std::function<void(const AudioClip&, bool loop, float duration)>;
  static void Play(const AudioClip& clip, bool loop = false, float duration = 0);
  static void SetListener(Listener listener);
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
