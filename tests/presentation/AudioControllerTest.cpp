/*
 * Plays sounds through AudioOut and flips the controller's switches, then checks what the
 * recording device noted down. Time moves when a test calls Seconds, in frames of 1/60 s, so the
 * checks sit a little before or after the moment a sound or fade should end. Start builds a new
 * engine on the same data folder, which is how a test checks what was stored. The time scale and
 * the screen volume are not part of the fixture, so a test that changes them puts them back at its
 * end.
 */
#include <gtest/gtest.h>

#include "platform/KeyValueStorage.h"
#include "platform/Time.h"
#include "presentation/AudioWorld.h"
#include "screens/level/ScreenServices.h"

namespace hotel::test {
namespace {

using Kind = AudioTrace::Kind;
// The names must match the fixture's catalogue, where "clean" lasts 3 s; the loop lengths expected
// below are counted from that.
const AudioClip kClean{"clean"}, kTap{"tap"}, kLobby{"lobby_theme"}, kLevel{"level_theme"};

TEST_F(AudioWorld, SwitchesReadOnUntilWrittenAndPersistAsIntegers) {
  EXPECT_TRUE(audio->Music());
  EXPECT_TRUE(audio->SFX());
  EXPECT_TRUE(audio->Vibration());
  audio->SetMusic(false);
  audio->SetSFX(false);
  audio->SetVibration(false);
  // Start also points `audio` at the new controller, so the reads below can come from nothing but
  // storage.
  Start();  // the game is started again
  EXPECT_FALSE(audio->Music());
  EXPECT_FALSE(audio->SFX());
  EXPECT_FALSE(audio->Vibration());
  EXPECT_TRUE(audio->isMusicMute);
  EXPECT_TRUE(audio->isSfxMute);
  // The fallback 7 tells a stored 0 from a key that was never written.
  for (const char* key : {"music_audio", "sfx_audio", "vibration_audio"})
    EXPECT_EQ(engine->Storage().GetInt(key, 7), 0) << key;
  audio->SetSFX(true);
  EXPECT_EQ(engine->Storage().GetInt("sfx_audio"), 1);
  // Only exactly 1 means on.
  engine->Storage().SetInt("vibration_audio", 2);
  EXPECT_FALSE(audio->Vibration());
}

TEST_F(AudioWorld, SoundSwitchSilencesNewEffectsButLetsPlayingLoopsFinish) {
  AudioOut::Play(kTap);
  // Six seconds of work is exactly two clips of 3 s, so the loop should last the full 6 s.
  const SoundHandle loop = AudioOut::Play(kClean, true, 6);
  EXPECT_NE(loop, 0u);
  EXPECT_EQ(Count(Kind::Once), 1u);
  audio->SetSFX(false);
  // Handle 0 means that nothing was started.
  EXPECT_EQ(AudioOut::Play(kTap), 0u);
  EXPECT_EQ(AudioOut::Play(kClean, true, 6), 0u);
  EXPECT_EQ(Count(Kind::Once), 1u) << "nothing new starts";
  EXPECT_EQ(Count(Kind::Loop), 1u);
  EXPECT_EQ(trace().loops().count(loop), 1u) << "the loop already playing is not cut";
  // Six seconds plus a few frames: the loop reaches its own end even though the switch is off.
  Seconds(6.1);
  EXPECT_TRUE(trace().loops().empty());
}

TEST_F(AudioWorld, VibrationSwitchDecidesWhetherTheWarningBuzzes) {
  AudioOut::Vibrate();
  audio->SetVibration(false);
  AudioOut::Vibrate();
  AudioOut::Vibrate();
  EXPECT_EQ(Count(Kind::Vibrate), 1u);
  audio->SetVibration(true);
  AudioOut::Vibrate();
  EXPECT_EQ(Count(Kind::Vibrate), 2u);
}

// Work longer than the clip is cut down to whole clips, so the sound does not break off in the
// middle of one: 10 s on a 3 s clip gives 3 clips, 9 s. Work shorter than the clip keeps its own
// length.
TEST(AudioLoopLifetime, WholeClipsThatFitAndShortWorkKeepsItsSound) {
  struct Case {
    double clip, duration, lifetime;
  };
  // A duration below zero counts as 0. A clip of length 0 cannot be counted in whole clips, so the
  // 4 s of work stay 4 s.
  for (const Case& c : {Case{3, 10, 9}, Case{3, 9, 9}, Case{3, 3, 3}, Case{3, 2, 2}, Case{3, 0.5, 0.5}, Case{3, 0, 0},
                        Case{3, -1, 0}, Case{0, 4, 4}})
    EXPECT_DOUBLE_EQ(AudioController::LoopLifetime(c.clip, c.duration), c.lifetime) << c.clip << " " << c.duration;
}

TEST_F(AudioWorld, LoopingWorkSoundStopsWhenItsWorkEnds) {
  // Ten seconds of work on a three-second clip: three whole clips.
  const SoundHandle longWork = AudioOut::Play(kClean, true, 10);
  // Work shorter than the clip still gets its sound, for as long as it lasts.
  const SoundHandle shortWork = AudioOut::Play(kClean, true, 2);
  ASSERT_NE(shortWork, 0u);
  EXPECT_EQ(audio->sfxList.size(), 2u);
  // The checks stand at 1.9, 2.1, 8.9 and 9.1 s, on both sides of the two ends: 2 s for the short
  // work and 9 s for the long.
  Seconds(1.9);
  EXPECT_EQ(trace().loops().size(), 2u);
  Seconds(0.2);
  EXPECT_EQ(trace().loops().count(shortWork), 0u);
  EXPECT_EQ(trace().loops().count(longWork), 1u);
  Seconds(6.8);  // 8.9 s
  EXPECT_EQ(trace().loops().count(longWork), 1u);
  Seconds(0.2);
  EXPECT_TRUE(trace().loops().empty());
  // The controller must drop its own entry as well, not just silence the device.
  EXPECT_TRUE(audio->sfxList.empty());

  // Work cut short (completed at once) ends its sound at once.
  const SoundHandle cut = AudioOut::Play(kClean, true, 10);
  // No frame runs between Stop and the check, so the loop has to end inside the call.
  AudioOut::Stop(cut);
  EXPECT_TRUE(trace().loops().empty());
}

TEST_F(AudioWorld, LoopLifetimesRunOnRealTimeAndThePauseMutesThem) {
  // Clears what an earlier test may have left, as these services do not belong to the fixture's
  // engine.
  ScreenServices::Reset();
  const SoundHandle loop = AudioOut::Play(kClean, true, 3);
  Time::SetTimeScale(0);
  ScreenServices::SetSfxVolume(0);
  // The volume reaches a loop that is already playing. The loop is muted but still listed, so its
  // lifetime goes on counting.
  EXPECT_FLOAT_EQ(trace().loops().at(loop).volume, 0);
  // With the time scale at 0, a loop counted in game time would still be playing here.
  Seconds(3.1);
  EXPECT_TRUE(trace().loops().empty());
  ScreenServices::SetSfxVolume(1);
  Time::SetTimeScale(1);
}

TEST_F(AudioWorld, MusicSwitchedOffFadesOutOnRealTimeThenStops) {
  AudioOut::PlayMusic(kLobby, true);
  EXPECT_TRUE(trace().musicPlaying());
  EXPECT_FLOAT_EQ(trace().musicVolume(), audio->originVol);
  Time::SetTimeScale(0);  // a frozen level does not hold the fade
  audio->SetMusic(false);
  // Halfway, the music must be quieter but still audible; by 1.1 s in total the fade has to be
  // over and the piece stopped.
  Seconds(0.5);
  EXPECT_TRUE(trace().musicPlaying());
  EXPECT_GT(trace().musicVolume(), 0);
  EXPECT_LT(trace().musicVolume(), audio->originVol);
  Seconds(0.6);
  EXPECT_FALSE(trace().musicPlaying());
  // While off, a new piece is remembered, not played; switching on starts it.
  AudioOut::PlayMusic(kLevel, true);
  EXPECT_FALSE(trace().musicPlaying());
  // The remembered piece starts inside this call; its volume then has 1.1 s to climb back to
  // `originVol`.
  audio->SetMusic(true);
  EXPECT_TRUE(trace().musicPlaying());
  EXPECT_EQ(trace().music(), "level_theme");
  Seconds(1.1);
  EXPECT_FLOAT_EQ(trace().musicVolume(), audio->originVol);
  Time::SetTimeScale(1);
}

TEST_F(AudioWorld, MusicSwitchedBackOnDuringItsFadeOutKeepsPlaying) {
  AudioOut::PlayMusic(kLobby, true);
  audio->SetMusic(false);
  Seconds(0.4);
  audio->SetMusic(true);
  Seconds(3);  // long past the end of the old fade-out
  EXPECT_TRUE(trace().musicPlaying());
  EXPECT_EQ(trace().music(), "lobby_theme");
  EXPECT_FLOAT_EQ(trace().musicVolume(), audio->originVol);
  // A stop left over from the cancelled fade-out would show up in this count even if the music had
  // started again since.
  EXPECT_EQ(Count(Kind::MusicStop), 0u);
  // Off again while the fade-in runs: stopped once the fade-out completes.
  audio->SetMusic(false);
  // Off and on with no frame between them, then off during the fade-in: the last switch decides,
  // whatever fades came before.
  audio->SetMusic(true);
  Seconds(0.3);
  audio->SetMusic(false);
  Seconds(1.1);
  EXPECT_FALSE(trace().musicPlaying());
}

TEST_F(AudioWorld, MusicStoredOffAtStartPlaysNothingUntilSwitchedOn) {
  audio->SetMusic(false);
  // The new run has a new device too, so the counts below start from zero.
  Start();
  AudioOut::PlayMusic(kLevel, true);
  EXPECT_EQ(Count(Kind::Music), 0u);
  audio->SetMusic(true);
  EXPECT_EQ(Count(Kind::Music), 1u);
  // The same piece asked for again (a level played again) goes on without a restart.
  AudioOut::PlayMusic(kLevel, true);
  EXPECT_EQ(Count(Kind::Music), 1u);
  AudioOut::PlayMusic(kLobby, true);
  EXPECT_EQ(trace().music(), "lobby_theme");
}

TEST_F(AudioWorld, NothingPlaysOnceTheControllerIsGone) {
  Destroy(&audio->gameObject());
  // Six frames pass before the checks, so the removal need not be immediate. `audio` must not be
  // used after this.
  Seconds(0.1);
  EXPECT_EQ(AudioOut::Play(kTap), 0u);
  AudioOut::PlayMusic(kLobby, true);
  AudioOut::Vibrate();
  // Counts cannot be negative, so a sum of 0 means that none of the three happened.
  EXPECT_EQ(Count(Kind::Once) + Count(Kind::Music) + Count(Kind::Vibrate), 0u);
}

// "up" climbs out of the folder, "abs" starts at the root and "nofile" names no file, so all three
// are dropped. "quiet" has no file either but is kept, because it is marked silent.
TEST(AudioCatalogParse, SkipsDamagedEntriesAndPathsOutsideItsFolder) {
  const AudioCatalog c = AudioCatalog::Parse(R"({"clips": {
      "ok": {"file": "sfx/ok.ogg", "length": 1.5},
      "up": {"file": "../secret.ogg"}, "abs": {"file": "/etc/passwd"},
      "nofile": {"length": 2}, "badlength": {"file": "a.ogg", "length": "long"},
      "theme": {"file": "music/t.ogg", "music": true}, "quiet": {"silent": true}}})");
  EXPECT_TRUE(c.Find("quiet")->silent);
  EXPECT_DOUBLE_EQ(c.Length("ok"), 1.5);
  EXPECT_EQ(c.Find("up"), nullptr);
  EXPECT_EQ(c.Find("abs"), nullptr);
  EXPECT_EQ(c.Find("nofile"), nullptr);
  ASSERT_NE(c.Find("badlength"), nullptr);
  // A length that is not a number costs the entry its length, not its place: it can still be found
  // and reads as 0.
  EXPECT_DOUBLE_EQ(c.Length("badlength"), 0);
  EXPECT_TRUE(c.Find("theme")->music);
  EXPECT_TRUE(AudioCatalog::Parse("not json").clips().empty());
}

}  // namespace
}  // namespace hotel::test
