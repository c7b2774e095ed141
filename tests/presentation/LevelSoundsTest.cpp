// Whole levels of each hotel played by the expert bot without a window: what the
// recorder says would have been heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/common/Bot.h"
#include "app/common/LevelRunner.h"
#include "core/GameController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStorage.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTrace.h"
#include "platform/selection/Selectable.h"
#include "platform/ui/Button.h"
#include "presentation/AudioController.h"
#include "presentation/ButtonClickAudio.h"
#include "presentation/ButtonEffect.h"
#include "presentation/TweenScale.h"
#include "support/TempDir.h"

namespace hotel::app {
namespace {

using Kind = AudioTrace::Kind;

// One run: the hotel and level to play, and the music clip that must be on at its end.
struct HotelCase {
  int chapter, level;
  const char* music;
};

class LevelSounds : public ::testing::TestWithParam<HotelCase> {};

TEST_P(LevelSounds, EveryActionIsHeardAndEveryWorkSoundEnds) {
  const HotelCase c = GetParam();
  // Drops any device left by an earlier test, so that the trace holds this run alone.
  AudioOut::SetDevice(nullptr);
  std::set<std::string> missing;
  // A clip missing from the catalogue is reported in the log, so the sink picks out those
  // messages; the set keeps one copy of each. The sink refers to local variables and has to be
  // replaced before they go.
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
  // Loops started near the end of the level need this time to finish, or the comparison of starts
  // and stops below would fail.
  runner.engine().RunFor(2.0);  // past the longest work sound
  Log::SetSink(previous);

  const AudioTrace& trace = *AudioOut::Trace();
  // The message after << is built only when the check fails, so begin() is not read from an empty
  // set.
  EXPECT_TRUE(missing.empty()) << *missing.begin();
  EXPECT_EQ(trace.music(), c.music);
  EXPECT_TRUE(trace.musicPlaying());
  // Sets of names: what matters is that a clip was heard at all, not how often or in what order.
  std::set<std::string> once, loops;
  for (const auto& e : trace.Of(Kind::Once)) once.emplace(e.clip);
  for (const auto& e : trace.Of(Kind::Loop)) loops.emplace(e.clip);
  for (const char* heard : {"tap", "guest_check_in", "take_room", "guest_check_out", "target_open", "target_close"})
    EXPECT_TRUE(once.count(heard)) << heard;
  // rfind with position 0 matches only at the start of the name, so this asks for a loop whose
  // name begins with "work_".
  EXPECT_TRUE(std::any_of(loops.begin(), loops.end(), [](const std::string& s) { return s.rfind("work_", 0) == 0; }))
      << "the machines' work is heard";
  EXPECT_TRUE(loops.count("clean")) << "so is cleaning a room";
  // As many stops as starts, and nothing left in loops(): no work sound was left running.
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

namespace hotel::app {
namespace {

// Lists an object before its children, and inactive ones too; the caller sorts those out.
void Collect(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (auto& c : o->children()) Collect(c.get(), out);
}

// Looks over every live object in the first frame of play, with the HUD up.
class FeelCheck : public Player {
 public:
  void OnFrame(LevelRunner& runner) override {
    // OnFrame is called again on later frames, but the look is taken once.
    if (done) return;
    done = true;
    std::vector<GameObject*> all;
    for (Scene* scene : runner.engine().Scenes().LoadedScenes())
      for (auto& root : scene->roots()) Collect(root.get(), all);
    for (GameObject* g : all) {
      // What has never been shown has not come alive yet; it is dressed when it does.
      if (!g->activeInHierarchy()) continue;
      if (g->GetComponent<Button>()) {
        ++buttons;
        // The effect may sit on the button or on a child, as it can drive its parent's button. The
        // click sound must be on the button itself.
        EXPECT_TRUE(g->GetComponent<ButtonEffect>() || g->GetComponentInChildren<ButtonEffect>(true)) << g->Path();
        EXPECT_TRUE(g->GetComponent<ButtonClickAudio>()) << g->Path();
      }
      if (g->GetComponent<Selectable>()) {
        ++tappables;
        EXPECT_TRUE(g->GetComponent<TweenScale>()) << g->Path();
      }
    }
  }
  bool done = false;
  // These show that the look found something; with no objects to check, the expectations above
  // would pass without testing anything.
  int buttons = 0, tappables = 0;
};

TEST(LevelFeel, EveryButtonPressesInAndClicksAndEveryTappableBounces) {
  AudioOut::SetDevice(nullptr);
  test::TempDir data;
  SimOptions o;
  o.chapter = 1;
  o.level = 5;
  o.data = data.path();
  LevelRunner runner(o);
  std::string error;
  ASSERT_TRUE(runner.Setup(&error)) << error;
  FeelCheck check;
  runner.Play(&check);
  ASSERT_TRUE(check.done);
  EXPECT_GE(check.buttons, 1) << "the HUD's pause button";
  EXPECT_GT(check.tappables, 5) << "machines, rooms and lines";
  AudioOut::SetDevice(nullptr);
}

}  // namespace
}  // namespace hotel::app

namespace hotel::app {
namespace {

// The pause screen's switches, pressed as a player presses them.
TEST(PauseSwitches, MusicAndSoundSwitchesOnThePauseScreenSilenceTheLevelAndStayOff) {
  // The device is cleared at both ends, so neither an earlier test's sounds nor this one's carry
  // over.
  AudioOut::SetDevice(nullptr);
  test::TempDir data;
  SimOptions o;
  o.chapter = 1;
  o.level = 5;
  o.data = data.path();
  LevelRunner runner(o);
  std::string error;
  ASSERT_TRUE(runner.Setup(&error)) << error;
  Engine& e = runner.engine();
  // A reference, not a copy: later reads see what has been recorded since. It is taken after
  // Setup, once the runner's engine is there.
  const AudioTrace& trace = *AudioOut::Trace();
  // Waits up to 600 frames for the Pause button and stops as soon as it is found.
  for (int i = 0; i < 600 && !runner.FindNamed("Pause"); ++i) runner.Frame();  // the target screen closes
  // Starts the level by hand if it is still waiting to begin; without a session there is nothing
  // to start.
  if (auto* s = runner.session(); s && s->phase() == GameController::Phase::NotStarted) s->StartGameLoop();
  e.RunFor(1.5);
  // The music has to be playing first, or the silence checked later would prove nothing.
  ASSERT_TRUE(trace.musicPlaying());
  ASSERT_TRUE(Button::PressByPath(e, "LevelCanvas/MainStates/PlayState/Pause"));
  e.RunFor(1.5);
  // Both switches are on in a new data folder, so one press turns each off.
  ASSERT_TRUE(Button::PressByPath(e, "LevelCanvas/MainStates/PauseState/Panel/Music"));
  ASSERT_TRUE(Button::PressByPath(e, "LevelCanvas/MainStates/PauseState/Panel/Sfx"));
  e.RunFor(1.5);  // the fade-out runs on real time while the level is frozen
  EXPECT_FALSE(trace.musicPlaying());
  // The fallback is 1, so a switch that was never stored would fail here instead of passing as
  // off.
  EXPECT_EQ(e.Storage().GetInt("music_audio", 1), 0);
  EXPECT_EQ(e.Storage().GetInt("sfx_audio", 1), 0);
  // Counted after the presses, because they may have made sounds of their own; just the tap played
  // next is judged.
  const std::size_t heard = trace.Of(AudioTrace::Kind::Once).size();
  AudioOut::Play(AudioClip{"tap"});
  EXPECT_EQ(trace.Of(AudioTrace::Kind::Once).size(), heard) << "effects are off";
  // The next run starts with them off.
  EXPECT_FALSE(AudioController::ReadSwitch(AudioController::MUSIC_KEY));
  AudioOut::SetDevice(nullptr);
}

}  // namespace
}  // namespace hotel::app
