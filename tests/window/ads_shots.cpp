// Pictures of the ads for docs/screenshots/ads: boots the game against a running
// hotel-server (HOTEL_API_BASE_URL and friends) that has the sample ads, waits for the
// ad network and the house ads to load, opens the lobby, shows one ad, and writes the
// window's picture. Usage: hotel-ads-shots SHOT FILE.png [WIDTH HEIGHT]
//   SHOT: rewarded (the network's video), house-video, interstitial, house-interstitial, icon
#include <cstdio>
#include <string>

#include "ShotHarness.h"
#include "ads/AdsController.h"
#include "ads/HouseAdsController.h"
#include "data/LevelDataController.h"

using namespace hotel;
using namespace hotel::shots;

namespace {

bool AdsLoaded(const std::string& shot) {
  auto* house = HouseAdsController::TryInstance();
  auto* ads = AdsController::TryInstance();
  return house && house->Settled() && ads && ads->IsRewardVideoAdsReadyFor("heart") &&
         (shot != "interstitial" || ads->Sources().front()->IsInterstitialAdsReady());
}

int Prepare(ShotSetup& s) {
  Win(1, 14);
  s.levels.InitCurrentLevel();
  s.initLevels = false;
  // Today's daily reward counts as taken, so its pop-up does not cover the lobby.
  DailyRewardTaken(s.engine, 99991231);
  // The ad, once the lobby has been up for a moment.
  s.presses.push_back({0.8, {}, {}, [shot = s.shot] {
                         auto* ads = AdsController::TryInstance();
                         auto* house = HouseAdsController::TryInstance();
                         if (!ads) return;
                         if (shot == "rewarded")
                           ads->ShowVideoRewardFor("heart", [] { std::fprintf(stderr, "rewarded\n"); });
                         else if (shot == "house-video" && house)
                           house->ShowVideoAds([] {}, [] {});
                         else if (shot == "interstitial")
                           ads->ShowInterstitial(99);
                         else if (shot == "house-interstitial" && house)
                           house->ShowInterstitial();
                       }});
  s.after = s.shot == "icon" ? 2.5 : 4.2;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return Run({.name = "ads",
              .title = "Hotel ads",
              // The lobby's requests for another scene go where the game sends them.
              .sceneRequests = [](const std::string&) {},
              .ready = AdsLoaded,
              .notReady = "the ads did not load (is hotel-server running with the sample ads?)",
              .prepare = Prepare},
             argc, argv);
}
