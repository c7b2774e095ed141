/*
 * Makes the ad controllers, the house ad views, the movie picture and the screen bridge available
 * to the component registry under their names.
 */
#include "screens/ads/AdsComponents.h"

#include "ads/AdNetworkController.h"
#include "ads/AdPanels.h"
#include "ads/AdsController.h"
#include "ads/HouseAdsController.h"
#include "ads/PlayerClassifyController.h"
#include "platform/ComponentRegistry.h"
#include "platform/video/MoviePicture.h"
#include "screens/ads/AdsScreenBridge.h"

namespace hotel {

// No hook is connected here: AdsScreenBridge does that in its Awake, so screens get their ad
// offers only once that component wakes or Install is called directly.
void RegisterAdsComponents(ComponentRegistry& r) {
  r.Register<AdsController>("AdsController");
  r.Register<PlayerClassifyController>("PlayerClassifyController");
  r.Register<AdNetworkController>("AdNetworkController");
  r.Register<HouseAdsController>("HouseAdsController");
  r.Register<HouseVideoAds>("HouseVideoAds");
  r.Register<HouseInterstitialAds>("HouseInterstitialAds");
  r.Register<HouseAdsIcon>("HouseAdsIcon");
  r.Register<MoviePicture>("MoviePicture");
  r.Register<AdsScreenBridge>("AdsScreenBridge");
}

}  // namespace hotel
