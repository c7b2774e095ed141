#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "ads/AdsRecords.h"
#include "content/SceneLoader.h"
#include "core/SceneController.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "presentation/AudioController.h"
#include "screens/level/ScreenServices.h"
#include "support/TempDir.h"

namespace hotel::test {

// An ad source of the test's own: ready when told, records what it was asked, and
// hands back the callbacks so the test plays the network's part.
class TestAdSource : public Component, public IAdsInterface {
 public:
  bool videoReady = true, interstitialReady = true;
  int videos = 0, interstitials = 0;
  std::function<void()> reward, closed;
  bool IsVideoRewardAdsReady() const override { return videoReady; }
  void ShowVideoAds(std::function<void()> r, std::function<void()> c) override {
    ++videos;
    reward = std::move(r);
    closed = std::move(c);
  }
  bool IsInterstitialAdsReady() const override { return interstitialReady; }
  void ShowInterstitial() override { ++interstitials; }
};

// The game booted headless on the shipped assets (offline) with its data in a
// temporary folder and a fixed wall clock; the ad controller gets a test source.
class AdsWorld : public ::testing::Test {
 protected:
  static constexpr double kStart = 9.5e8;  // seconds since 2000

  AdsWorld() {
    WallClock::SetFixed(DateTime::FromSecondsSince2000(kStart, DateTimeKind::Utc), 0);
    ScreenServices::Reset();
    previousSink_ = Log::SetSink([this](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Warning) logged.emplace_back(text);
    });
  }
  ~AdsWorld() override {
    engine.reset();
    ScreenServices::Reset();
    Log::SetSink(previousSink_);
    WallClock::ClearFixed();
  }

  void Boot() {
    engine.reset();
    EngineOptions eo;
    eo.assetsDir = HOTEL_SOURCE_ASSETS;
    eo.dataDir = dir.path();
    engine = std::make_unique<Engine>(eo);
    TemplateLibrary::Of(*engine);
    SceneLoader::Install(*engine);
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("Boot"));
    for (int i = 0; i < 600 && !(data() && data()->gameData && ads() && ads()->dataPath.filename() == "ads_data.dat");
         ++i)
      Frames(1);
    ASSERT_TRUE(data() && data()->gameData && ads());
    // The boot flow goes on to the splash; pop-ups open there, once it has settled.
    for (int i = 0; i < 60 * 10; ++i) {
      Scene* s = engine->Scenes().GetActiveScene();
      auto* flow = SceneController::TryInstance();
      if (s && s->name() == "Splash" && flow && !flow->IsChanging()) break;
      Frames(1);
    }
    Frames(2);
    source = ads()->gameObject().AddComponent<TestAdSource>();
    // The test's source is asked first.
    ads()->AddSource(source);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
  }
  static AdsController* ads() { return AdsController::TryInstance(); }
  static DataController* data() { return DataController::TryInstance(); }
  static LevelDataController* levels() { return LevelDataController::TryInstance(); }

  // Wins levels of hotel 1 until the latest level is `id`.
  void LatestLevel(int chapter, int id) {
    for (int h = 1; h <= chapter; ++h)
      for (int l = 1; l <= 20; ++l) {
        if (h == chapter && l >= id) break;
        if (LevelState* s = data()->GetLevelById(h, l)) s->level = 1;
      }
    levels()->InitCurrentLevel();
    const LevelData* latest = levels()->GetLatestLevel();
    ASSERT_NE(latest, nullptr);
    ASSERT_EQ(latest->chapter * 100 + latest->id, chapter * 100 + id);
  }

  TempDir dir;
  std::unique_ptr<Engine> engine;
  TestAdSource* source = nullptr;
  std::vector<std::string> logged;

 private:
  Log::Sink previousSink_;
};

}  // namespace hotel::test
