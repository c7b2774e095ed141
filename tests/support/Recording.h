#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Message.h"
#include "core/MessageManager.h"
#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/audio/AudioClip.h"

namespace hotel::test {

// Collects the log while alive; with `failOnError`, an error fails the running test.
class LogCapture {
 public:
  explicit LogCapture(bool failOnError = false) {
    previous_ = Log::SetSink([this, failOnError](LogLevel level, std::string_view text) {
      if (failOnError && level == LogLevel::Error) ADD_FAILURE() << "error logged: " << text;
      if (level != LogLevel::Info) warnings.emplace_back(text);
      lines.emplace_back(text);
    });
  }
  ~LogCapture() { Log::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  bool Contains(std::string_view part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
  std::vector<std::string> warnings;  // warnings and errors

 private:
  Log::Sink previous_;
};

// What the game sends out of the process, recorded from the moment each is asked for
// until the recording ends: sounds by clip name, analytics events, every bus message's
// type, the log.
class Recording {
 public:
  Recording() = default;
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
  ~Recording() {
    if (sounds_) AudioOut::SetListener({});
    if (events_) Analytics::SetListener({});
    if (bus_) MessageManager::observer = nullptr;
  }

  void Sounds() {
    sounds_ = true;
    AudioOut::SetListener([this](const AudioClip& clip, bool, float) { sounds.push_back(clip.name); });
  }
  void Events() {
    events_ = true;
    Analytics::SetListener([this](const std::string& event, const Analytics::Params&) { events.push_back(event); });
  }
  void Bus() {
    bus_ = true;
    MessageManager::observer = [this](const Message& m) { heard.push_back(m.type); };
  }
  void CaptureLog(bool failOnError) { log.emplace(failOnError); }

  int Played(const std::string& clip) const {
    int n = 0;
    for (const auto& s : sounds) n += s == clip;
    return n;
  }
  int Heard(PellMessageType type) const {
    int n = 0;
    for (auto t : heard) n += t == type;
    return n;
  }

  std::vector<std::string> sounds;
  std::vector<std::string> events;
  std::vector<PellMessageType> heard;
  std::optional<LogCapture> log;

 private:
  bool sounds_ = false;
  bool events_ = false;
  bool bus_ = false;
};

}  // namespace hotel::test
