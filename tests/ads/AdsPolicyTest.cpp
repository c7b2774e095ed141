/*
 * Drives the game's ad rules through a booted headless game and checks when a placement may show a
 * video, what a finished view saves, and how sound and interstitials behave around it. A test
 * boots, moves the wall clock with At, asks the controller, and records a view through Watch; a
 * second Boot on the same data folder plays a restart. The test source stands in for the network,
 * so a test fires the reward and close callbacks itself. The last two tests need no engine and
 * work on plain records.
 */
#include <filesystem>

#include "ads/AdsFile.h"
#include "ads/AdsWorld.h"
#include "ads/PlayerClassifyController.h"
#include "platform/AtomicFile.h"
#include "platform/KeyValueStorage.h"
#include "platform/RecordJson.h"
#include "platform/Time.h"

namespace hotel::test {
namespace {

class AdsPolicy : public AdsWorld {
 protected:
  // One completed view of `name` now, as a screen does after its reward.
  void Watch(const std::string& name) { ads()->OnWatchAdsCompleted(name); }
  // Takes a time counted from kStart, not a delay, and advances the clock by the difference. After
  // At(700), At(1400) therefore moves it 700 s.
  void At(double secondsFromStart) {
    const double now = AdsController::Now() - kStart;
    WallClock::Advance(secondsFromStart - now);
  }
};

TEST_F(AdsPolicy, QuotaCooldownAndTheEighteenHourResetHoldAcrossARestart) {
  Boot();
  // A failed ASSERT inside Boot only leaves Boot, so the test has to stop itself here before it
  // uses a controller that may be null.
  ASSERT_FALSE(HasFatalFailure());
  ads()->adsSettings = {{"q", 3, 600}};
  struct Step {
    double at;
    bool allowed;
    bool restartBefore;
  };
  // With quota 3 and a 600 s cool-down, the view at 0 blocks 300 but not 700. The views at 0, 700
  // and 1400 make three, so 2100 is refused although 700 s have passed since the last one. 18
  // hours are 64800 s, and one second more starts the count again.
  const Step steps[] = {
      {0, true, false},
      {300, false, false},  // within the cool-down
      {700, true, false},
      {1400, true, true},           // the counts survive a restart
      {2100, false, false},         // quota of 3 used up
      {1400 + 64801, true, false},  // 18 hours after the last view: reset
  };
  for (const Step& s : steps) {
    // Boot replaces the engine and its controller, so the settings must be assigned again, while
    // the view counts have to come back from disk.
    if (s.restartBefore) {
      Boot();
      ASSERT_FALSE(HasFatalFailure());
      ads()->adsSettings = {{"q", 3, 600}};
    }
    At(s.at);
    EXPECT_EQ(ads()->CanShowAds("q"), s.allowed) << "at " << s.at;
    if (s.allowed) Watch("q");
  }
  const AdsData* q = ads()->adsDataCollection.GetAdsDataByName("q");
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->adsCount, 1) << "the view after the reset counts from zero";
}

TEST_F(AdsPolicy, DefaultLimitsApplyToUnknownPlacementsAndTheirViewsAreRemembered) {
  Boot();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(ads()->CanShowAds("neverConfigured"));
  Watch("neverConfigured");
  At(30);
  EXPECT_FALSE(ads()->CanShowAds("neverConfigured")) << "1800 s cool-down by default";
  // The 1800 s have run out by one second, so the refusal now comes from the quota, which the
  // single view has used up.
  At(1801);
  EXPECT_FALSE(ads()->CanShowAds("neverConfigured")) << "quota 1 by default";
  EXPECT_EQ(ads()->GetAdsCooldownSecond("neverConfigured"), 1);
  Boot();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(ads()->CanShowAds("neverConfigured")) << "the view was saved with the others";
}

TEST_F(AdsPolicy, TheCountsFileIsTheStringContainerAndADamagedOneStartsAgain) {
  Boot();
  ASSERT_FALSE(HasFatalFailure());
  Watch("heart");
  const auto path = dir.path() / "ads_data.dat";
  std::string error;
  auto json = AdsFile::Read(path, &error);
  ASSERT_TRUE(json) << error;
  AdsDataCollection read;
  ASSERT_TRUE(FromJson(*json, read, &error)) << error;
  ASSERT_NE(read.GetAdsDataByName("heart"), nullptr);
  EXPECT_EQ(read.GetAdsDataByName("heart")->adsCount, 1);

  // The engine goes first so that no running controller shares the file while it is replaced; the
  // next Boot then has to read what was put there.
  engine.reset();
  ASSERT_TRUE(AtomicFile::Write(path, "\x00\x01garbage", &error));
  Boot();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(ads()->CanShowAds("heart"));
  const AdsData* heart = ads()->adsDataCollection.GetAdsDataByName("heart");
  ASSERT_NE(heart, nullptr);
  EXPECT_EQ(heart->adsCount, 0);
  ASSERT_TRUE(AdsFile::Read(path, &error)) << "the fresh collection is written at once";
  // No temporary file of a write is left beside it.
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().rfind(AtomicFile::TempPrefixFor(path), 0), std::string::npos) << e.path();
}

TEST_F(AdsPolicy, AVideoPaysOnceMutesTheSoundAndPutsItBackWhenItCloses) {
  Boot();
  ASSERT_FALSE(HasFatalFailure());
  auto* audio = AudioController::Instance();
  audio->SetMusic(true);
  audio->SetSFX(false);  // the player's own choice stays as it was
  int paid = 0, closed = 0;
  ads()->ShowVideoReward([&] { ++paid; }, [&] { ++closed; });
  ASSERT_EQ(source->videos, 1);
  EXPECT_FALSE(audio->Music());
  EXPECT_FALSE(audio->SFX());
  source->reward();
  source->reward();  // a network that repeats its reward event
  EXPECT_EQ(paid, 1);
  source->closed();
  source->closed();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(audio->Music());
  EXPECT_FALSE(audio->SFX());
  EXPECT_FALSE(engine->Storage().HasKey(AdsController::kSoundKey));

  source->videoReady = false;
  // If another source were ready it could show the video instead, and the unchanged count of the
  // test source would prove nothing.
  for (IAdsInterface* s : ads()->Sources())
    EXPECT_FALSE(s->IsVideoRewardAdsReady()) << "offline, nothing else is ready";
  ads()->ShowVideoReward([&] { ++paid; }, [&] { ++closed; });
  EXPECT_EQ(source->videos, 1) << "nothing ready: nothing shown, no callback";
  // The 2 is the one payment and the one close from the first video.
  EXPECT_EQ(paid + closed, 2);
  EXPECT_TRUE(audio->Music());
}

TEST_F(AdsPolicy, AGameKilledDuringAVideoHasItsSoundBackAtTheNextStart) {
  Boot();
  ASSERT_FALSE(HasFatalFailure());
  AudioController::Instance()->SetMusic(true);
  AudioController::Instance()->SetSFX(true);
  ads()->ShowVideoReward([] {}, [] {});
  ASSERT_FALSE(AudioController::Instance()->Music());
  // Killed: nothing closes the video, the switches on disk stay off.
  source->closed = nullptr;
  // Only the stored sound key can tell the next boot that music and effects were on before the
  // video. It must be gone afterwards, or a later start would apply the old state again.
  engine.reset();
  Boot();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(AudioController::Instance()->Music());
  EXPECT_TRUE(AudioController::Instance()->SFX());
  EXPECT_FALSE(AudioController::Instance()->isMusicMute);
  EXPECT_FALSE(engine->Storage().HasKey(AdsController::kSoundKey));
}

TEST_F(AdsPolicy, InterstitialsWaitForLevelThirteenAndTheirThresholdsOnGameTime) {
  Boot();
  ASSERT_FALSE(HasFatalFailure());
  ads()->adsFullCondition = {};  // the written defaults: 1_13, 5 pauses, 5 losses, 3 wins, 1 give-up, 0 s
  LatestLevel(1, 9);
  ASSERT_FALSE(HasFatalFailure());
  for (int i = 0; i < 10; ++i)
    for (int type = 0; type < 4; ++type) ads()->ShowInterstitial(type);
  EXPECT_EQ(source->interstitials, 0) << "never before level 13 of hotel 1";
  // Hotel 1's latest level moves on to hotel 2 after ten wins, so the rule is seen
  // at a starting level inside hotel 2.
  ads()->adsFullCondition.chapter = 2;
  ads()->adsFullCondition.level = 3;
  LatestLevel(2, 2);
  ASSERT_FALSE(HasFatalFailure());
  // These ten calls and the ten of the same type above come below the required level and must
  // leave no count behind. Otherwise the first win at level 3 would already pass the threshold of
  // three.
  for (int i = 0; i < 10; ++i) ads()->ShowInterstitial(1);
  EXPECT_EQ(source->interstitials, 0) << "never before level 3 of hotel 2";

  LatestLevel(2, 3);
  ASSERT_FALSE(HasFatalFailure());
  Frames(2);
  for (int win = 1; win <= 3; ++win) ads()->ShowInterstitial(1);
  EXPECT_EQ(source->interstitials, 0) << "the first three wins pass";
  ads()->ShowInterstitial(1);
  EXPECT_EQ(source->interstitials, 1);
  EXPECT_EQ(ads()->adsFullConditionWinCount, 0);

  // A rewarded video restarts the interstitial clock.
  ads()->adsFullCondition.adsCooldown = 60;
  ads()->adsFullCondition.winThreshold = 0;
  // Frames steps 1/60 s, so this is 61 s of game time and the 60 s cool-down since the
  // interstitial is over. The call 30 s after the video comes 91 s after that interstitial, so
  // only a clock restarted by the video can refuse it. Another 61 s makes 91 s since the video,
  // and the ad shows. The win threshold of 0 keeps the win count out of this.
  Frames(60 * 61);
  ads()->ShowVideoReward([] {}, [] {});
  source->closed();
  Frames(60 * 30);
  ads()->ShowInterstitial(1);
  EXPECT_EQ(source->interstitials, 1) << "within the cool-down after the video";
  Frames(60 * 61);
  ads()->ShowInterstitial(1);
  EXPECT_EQ(source->interstitials, 2);
}

// The default classes change between 15 and 16 and between 40 and 41 passed levels, so both sides
// of each step are tried. With the loaded thresholds 2 and 4, three passed levels give class 1.
TEST(PlayerClassify, ClassesByPassedLevelsAndReadsTheRemoteTable) {
  PlayerClassifyData data;
  const std::pair<int, int> cases[] = {{0, 0}, {15, 0}, {16, 1}, {40, 1}, {41, 2}, {300, 2}};
  for (auto [passed, klass] : cases) EXPECT_EQ(PlayerClassifyController::ClassFor(data, passed), klass) << passed;
  PlayerClassifyController c;
  EXPECT_FALSE(c.LoadFrom("{\"levelThresholds\": [3]}"));
  EXPECT_FALSE(c.LoadFrom("not json"));
  EXPECT_TRUE(c.LoadFrom(
      R"({"levelThresholds": [2, 4], "adsSettingsCollection": [{"adsSettings": [{"adsName": "heart", "adsQuota": 7}]}]})"));
  EXPECT_EQ(PlayerClassifyController::ClassFor(c.playerClassifyData, 3), 1);
  ASSERT_EQ(c.playerClassifyData.adsSettingsCollection.size(), 1u);
  EXPECT_EQ(c.playerClassifyData.adsSettingsCollection[0].adsSettings[0].adsCooldown, 1800)
      << "missing fields keep defaults";
}

// Stored entries win over settings: heart keeps its count of 2 and its place at the front,
// whatever quota the setting brings.
TEST(AdsCollection, UpdateKeepsStoredCountsAndAddsTheMissingPlacements) {
  AdsDataCollection c;
  c.adsCollection = {{"heart", 2, 50}, {"old", 1, 10}, {"x2Lobby", 1, 20}};
  c.UpdateAdsCollection({{"heart", 5, 600}, {"freeGem", 5, 600}});
  ASSERT_NE(c.GetAdsDataByName("freeGem"), nullptr) << "a setting without an entry gets one";
  EXPECT_EQ(c.GetAdsDataByName("heart")->adsCount, 2);
  ASSERT_NE(c.GetAdsDataByName("old"), nullptr) << "counts of placements no longer listed are kept";
  EXPECT_EQ(c.adsCollection.front().adsName, "heart");
}

}  // namespace
}  // namespace hotel::test
