// Pictures of the ads for docs/screenshots/ads: boots the game against a running
// hotel-server (HOTEL_API_BASE_URL and friends) that has the sample ads, waits for the
// ad network and the house ads to load, opens the lobby, shows one ad, and writes the
// window's picture. Usage: hotel-ads-shots SHOT FILE.png [WIDTH HEIGHT]
//   SHOT: rewarded (the network's video), house-video, interstitial, house-interstitial, icon
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "ads/AdsController.h"
#include "ads/HouseAdsController.h"
#include "content/SceneLoader.h"
#include "core/SceneController.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "platform/Engine.h"
#include "platform/KeyValueStorage.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/selection/SelectionInput.h"
#include "render/RunWindow.h"
#include "screens/rewards/DailyRewardController.h"
#include "screens/level/ScreenServices.h"

namespace {

using namespace hotel;

// Shows the ad once the lobby has been up for a moment.
class ShowAd : public EngineSystem {
 public:
  explicit ShowAd(std::string shot) : shot_(std::move(shot)) {}
  void OnInput() override {
    if (done_ || Time::realtimeSinceStartup() - start_ < 0.8) return;
    done_ = true;
    auto* ads = AdsController::TryInstance();
    auto* house = HouseAdsController::TryInstance();
    if (!ads) return;
    if (shot_ == "rewarded") ads->ShowVideoRewardFor("heart", [] { std::fprintf(stderr, "rewarded\n"); });
    else if (shot_ == "house-video" && house) house->ShowVideoAds([] {}, [] {});
    else if (shot_ == "interstitial") ads->ShowInterstitial(99);
    else if (shot_ == "house-interstitial" && house) house->ShowInterstitial();
  }
  double start_ = 0;

 private:
  std::string shot_;
  bool done_ = false;
};

void Win(int hotel, int n) {
  auto* data = DataController::Instance();
  for (int id = 1; id <= n; ++id)
    if (LevelState* s = data->GetLevelById(hotel, id)) s->level = 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: hotel-ads-shots SHOT FILE.png [WIDTH HEIGHT]\n");
    return 2;
  }
  const std::string shot = argv[1];
  const std::filesystem::path file = argv[2];
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("hotel-ads-shot-" + std::to_string(std::rand()) + shot);
  std::filesystem::remove_all(dataDir);

  EngineOptions eo;
  eo.dataDir = dataDir;
  Engine engine(eo);
  InputSystem::Of(engine);
  SelectionInput::Of(engine);
  TemplateLibrary::Of(engine);
  SceneLoader::Install(engine);
  if (!engine.Scenes().LoadSceneNow("Boot")) return 1;
  // The network answers on real time: frames with short sleeps until the ads are in.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    engine.Frame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    auto* house = HouseAdsController::TryInstance();
    auto* ads = AdsController::TryInstance();
    Scene* active = engine.Scenes().GetActiveScene();
    auto* flow = SceneController::TryInstance();
    const bool atSplash = active && active->name() == "Splash" && flow && !flow->IsChanging();
    if (atSplash && house && house->Settled() && ads && ads->IsRewardVideoAdsReadyFor("heart") &&
        (shot != "interstitial" || ads->Sources().front()->IsInterstitialAdsReady()))
      break;
    if (std::chrono::steady_clock::now() > until) {
      std::fprintf(stderr, "the ads did not load (is hotel-server running with the sample ads?)\n");
      return 1;
    }
  }
  auto* data = DataController::TryInstance();
  auto* levels = LevelDataController::TryInstance();
  if (!data || !data->gameData || !levels) return 1;
  data->gameData->coin = 1250;
  data->gameData->gem = 45;
  data->gameData->heart = 4;
  Win(1, 14);
  levels->InitCurrentLevel();
  // Today's daily reward counts as taken, so its pop-up does not cover the lobby.
  engine.Storage().SetInt(DailyRewardController::kLastDateKey, 99991231);
  data->SaveData();
  if (!engine.Scenes().LoadSceneNow("Menu")) return 1;
  auto* show = engine.AddSystem<ShowAd>(shot);
  show->start_ = Time::realtimeSinceStartup();

  WindowOptions window;
  window.title = "Hotel ads";
  if (argc >= 5) {
    window.width = std::atoi(argv[3]);
    window.height = std::atoi(argv[4]);
  }
  double after = shot == "icon" ? 2.5 : 4.2;
  if (const char* at = std::getenv("HOTEL_SHOT_AFTER")) after = std::atof(at);
  window.screenshotAfter = after;
  window.screenshotFile = file;
  const int rc = RunWindow(engine, window);
  std::filesystem::remove_all(dataDir);
  return rc;
}
