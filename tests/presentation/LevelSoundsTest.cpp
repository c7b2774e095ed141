// Whole levels of each hotel played by the expert bot without a window: what the
// recorder says would have been heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/common/Bot.h"
#include "app/common/LevelRunner.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTrace.h"
#include "support/TempDir.h"

namespace hotel::app {
namespace {

using Kind = AudioTrace::Kind;

struct HotelCase {
  int chapter, level;
  const char* music;
};

class LevelSounds : public ::testing::TestWithParam<HotelCase> {};

TEST_P(LevelSounds, EveryActionIsHeardAndEveryWorkSoundEnds) {
  const HotelCase c = GetParam();
  AudioOut::SetDevice(nullptr);
  std::set<std::string> missing;
  auto previous = Log::SetSink([&](LogLevel, std::string_view text) {
    if (text.find("audio: no clip named") != std::string_view::npos) missing.insert(std::string(text));
  });
  test::TempDir data;
  SimOptions o;
  o.chapter = c.chapter;
  o.level = c.level;
  o.data = data.path();
  LevelRunner runner(o);
  std::string error;
  ASSERT_TRUE(runner.Setup(&error)) << error;
  auto bot = MakeBot("expert", 1);
  const LevelResult result = runner.Play(bot.get());
  ASSERT_TRUE(result.finished);
  runner.engine().RunFor(2.0);  // past the longest work sound
  Log::SetSink(previous);

  const AudioTrace& trace = *AudioOut::Trace();
  EXPECT_TRUE(missing.empty()) << *missing.begin();
  EXPECT_EQ(trace.music(), c.music);
  EXPECT_TRUE(trace.musicPlaying());
  std::set<std::string> once, loops;
  for (const auto& e : trace.Of(Kind::Once)) once.insert(e.clip);
  for (const auto& e : trace.Of(Kind::Loop)) loops.insert(e.clip);
  for (const char* heard : {"tap", "guest_check_in", "take_room", "guest_check_out", "target_open", "target_close"})
    EXPECT_TRUE(once.count(heard)) << heard;
  EXPECT_TRUE(std::any_of(loops.begin(), loops.end(), [](const std::string& s) { return s.rfind("work_", 0) == 0; }))
      << "the machines' work is heard";
  EXPECT_TRUE(loops.count("clean")) << "so is cleaning a room";
  EXPECT_EQ(trace.Of(Kind::LoopStop).size(), trace.Of(Kind::Loop).size());
  EXPECT_TRUE(trace.loops().empty());
  AudioOut::SetDevice(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Hotels, LevelSounds,
                         ::testing::Values(HotelCase{1, 12, "level_music"}, HotelCase{2, 12, "hotel_2_music"},
                                           HotelCase{3, 12, "hotel_3_music"}),
                         [](const auto& info) { return "Hotel" + std::to_string(info.param.chapter); });

}  // namespace
}  // namespace hotel::app
