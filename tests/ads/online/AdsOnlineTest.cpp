// The ads against the real hotel-server: its ad network (fills, callbacks, creatives)
// and its house-ad campaigns, with the boot scene's controllers.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/AdNetworkController.h"
#include "ads/AdPanels.h"
#include "ads/AdsController.h"
#include "ads/AdsFile.h"
#include "ads/HouseAdsController.h"
#include "core/SceneController.h"
#include "platform/Analytics.h"
#include "platform/AtomicFile.h"
#include "platform/RecordJson.h"
#include "presentation/AudioController.h"
#include "screens/level/ScreenServices.h"
#include "services/FaultProxy.h"
#include "services/OnlineFixture.h"
#include "services/ServiceWorker.h"

namespace hotel::test {
namespace {
using Json = nlohmann::json;
namespace fs = std::filesystem;

// Runs a real server beside the game and points the game at it. A test sets the server's answers
// with Config, starts the game, waits with PumpUntil for replies and then looks at panels, files
// or the server log. Calling StartGame again plays a new run against the same server and data
// folder, and the collected impressions carry over from run to run.
class AdsOnline : public OnlineFixture {
 protected:
  void SetUp() override {
    // The creatives are in place and the variable is set before the server starts, so that it
    // finds both from the beginning.
    const fs::path creatives = dir.path() / "server" / "ad_creatives";
    fs::create_directories(creatives);
    for (const auto& e : fs::directory_iterator(fs::path(HOTEL_SOURCE_ASSETS) / "ads" / "creatives"))
      fs::copy_file(e.path(), creatives / e.path().filename());
    // Named outright: a server on PostgreSQL has no data folder of its own.
    setenv("HOTEL_AD_CREATIVES", creatives.c_str(), 1);
    ASSERT_TRUE(server.Start(0)) << server.LogText();
    Point(server.Url());
    Analytics::SetListener([this](const std::string& event, const Analytics::Params& params) {
      if (event == "ad_impression") impressions.push_back(params);
    });
  }
  void TearDown() override {
    // The listener holds this fixture's address, so it has to go before the fixture does.
    Analytics::SetListener(nullptr);
    unsetenv("HOTEL_AD_CREATIVES");
  }

  void Point(const std::string& url) {
    PointAt(url);
    // The settings are read after PointAt and only the two app keys are changed, so the address
    // just chosen is kept.
    BuildSettings s = Settings::Current();
    s.adsAppKey = "3c9e1a7f";
    s.houseAdsAppKey = "hotel-test";
    Settings::Override(s);
  }
  void Config(const std::string& key, const Json& value) {
    std::string out;
    // This ASSERT only leaves Config; the calling test runs on with the failure recorded.
    ASSERT_EQ(server.Command({"config", "set", key, value.dump()}, &out), 0) << out;
  }
  // A campaign whose creatives are served from `base` (the server or a proxy before it).
  static Json Campaign(const std::string& base, std::int64_t time,
                       std::vector<std::pair<std::string, std::string>> items,
                       const std::string& target = "https://example.org/garden") {
    Json images = Json::array();
    for (auto& [type, name] : items) {
      // A name with a slash gets the address of a picture that does exist. The download would
      // succeed, so only a check of the name can keep such a creative out.
      const std::string served = name.find('/') == std::string::npos ? name : "house_icon.png";
      images.push_back({{"type", type}, {"name", name}, {"url", base + "/api/ads/creative/" + served}});
    }
    // The JSON library reads a brace list of string-led pairs as an object; Json::array keeps the
    // single campaign inside a list.
    return {{"code", 0},
            {"result", Json::array({{{"id", "garden-1"},
                                     {"pknId", "garden"},
                                     {"targetUrl", target},
                                     {"time", time},
                                     {"arrImages", images}}})}};
  }
  static AdsController* Ads() { return AdsController::TryInstance(); }
  static HouseAdsController* House() { return HouseAdsController::TryInstance(); }
  template <class T>
  T* Panel() {
    // Gives the first panel of the type in the active scene, or null when there is no scene or no
    // such panel, so it also serves to show that nothing opened.
    std::vector<T*> found;
    if (Scene* s = engine->Scenes().GetActiveScene()) s->FindComponents(found);
    return found.empty() ? nullptr : found.front();
  }
  // Pop-ups open in the active scene: wait until the boot flow has reached the splash.
  bool AtSplash() {
    return PumpUntil([&] {
      Scene* s = engine->Scenes().GetActiveScene();
      auto* flow = SceneController::TryInstance();
      return s && s->name() == "Splash" && flow && !flow->IsChanging();
    });
  }
  bool HouseSettled() {
    // The controller is looked up again on each try, because it may not exist yet early in the
    // boot.
    return PumpUntil([] { return House() && House()->Settled(); });
  }
  int ServedCount(const std::string& name) {
    // Matches successful answers only, and over the server's whole log, so the number adds up
    // across game runs. Callers compare it before and after a restart.
    const std::string log = server.LogText(), line = "GET /api/ads/creative/" + name + " 200";
    int n = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
  }
  fs::path AdsFolder() const { return dir.path() / "game" / "ads"; }

  std::vector<Analytics::Params> impressions;
};

TEST_F(AdsOnline, ARewardedVideoPaysOnceWhenTheNetworkSendsTheRewardTwice) {
  // The server is told to send the reward twice for one view, which the game must still pay once.
  Config("ad_network", {{"rewardEvents", 2}, {"revenue", 0.02}});
  StartGame(true);
  ASSERT_TRUE(PumpUntil([] { return AdsController::hasNetworkInit; }));
  ASSERT_TRUE(PumpUntil([] { return AdsController::CanOfferVideo("secondChance"); }));
  ASSERT_TRUE(AtSplash());
  auto* audio = AudioController::Instance();
  audio->SetMusic(true);
  int paid = 0, closed = 0;
  Ads()->ShowVideoRewardFor(
      "secondChance", [&] { ++paid; }, [&] { ++closed; });
  Frames(2);
  auto* ad = Panel<HouseVideoAds>();
  ASSERT_NE(ad, nullptr);
  EXPECT_FALSE(audio->Music()) << "muted while the video plays";
  EXPECT_FALSE(ad->CloseShown());
  const double length = ad->videoPlayer.Get()->Duration();
  EXPECT_GT(length, 5);
  // Runs 1.5 s past the video's own length, so the countdown is certainly over whatever the file's
  // exact duration.
  Frames(static_cast<int>((length + 1.5) * 60));
  ASSERT_TRUE(ad->CloseShown());
  ad->OnClickClose();
  ASSERT_TRUE(PumpUntil([&] { return closed == 1; }));
  // Half a second more after the close gives a late second reward the chance to show up before the
  // payments are counted.
  Frames(30);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(audio->Music());
  ASSERT_EQ(impressions.size(), 1u);

  // The screens' way: offer, show, and count the view once paid.
  ASSERT_TRUE(PumpUntil([] { return ScreenServices::VideoReady("secondChance"); }));
  // The first video did not call VideoCompleted, so the placement was still free for this one.
  // Here the reward callback counts the view, and that starts the cool-down checked below.
  int screenPaid = 0;
  ScreenServices::ShowVideo("secondChance", [&] {
    ++screenPaid;
    ScreenServices::VideoCompleted("secondChance");
  });
  Frames(2);
  ad = Panel<HouseVideoAds>();
  ASSERT_NE(ad, nullptr);
  Frames(static_cast<int>((length + 1.5) * 60));
  ad->OnClickClose();
  ASSERT_TRUE(PumpUntil([&] { return screenPaid == 1 && audio->Music(); }));
  EXPECT_FALSE(ScreenServices::VideoReady("secondChance")) << "the placement's cool-down has begun";
  // The value is the last parameter of the event and is text with six decimals, so a revenue of
  // 0.02 reads 0.020000.
  EXPECT_EQ(impressions[0].back(), (std::pair<std::string, std::string>{"value", "0.020000"}));
  EXPECT_EQ(LogText(LogLevel::Error), "");
}

TEST_F(AdsOnline, NoFillForAPlacementFallsBackToTheHouseVideoAndAnImpressionWithoutRevenueIsZero) {
  // Only secondChance is refused a rewarded video. Once heart can be offered the network has
  // answered, so the missing offer for secondChance is a refusal and not just a slow start.
  Config("ad_network", {{"rewarded", {{"secondChance", false}}}, {"interstitial", false}});
  // A run without house ads: the placement without fill offers nothing.
  StartGame(true);
  ASSERT_TRUE(PumpUntil([] { return AdsController::CanOfferVideo("heart"); }));
  ASSERT_TRUE(AtSplash());
  ASSERT_TRUE(HouseSettled());
  EXPECT_FALSE(AdsController::CanOfferVideo("secondChance"));
  // Both callbacks raise the same counter, so 0 shows that neither the reward nor the close ran.
  int ran = 0;
  Ads()->ShowVideoRewardFor(
      "secondChance", [&] { ++ran; }, [&] { ++ran; });
  Frames(2);
  EXPECT_EQ(Panel<HouseVideoAds>(), nullptr) << "nothing shows and nothing runs";
  EXPECT_EQ(ran, 0);
  // Lowers the required level to 1_1, so that the level rule is not what keeps the interstitial
  // away.
  Ads()->adsFullCondition.chapter = 1;
  Ads()->adsFullCondition.level = 1;
  Ads()->ShowInterstitial(99);
  Frames(2);
  EXPECT_EQ(Panel<HouseInterstitialAds>(), nullptr) << "no interstitial fill: the game goes on";
  // Without an interstitial the stock is looked at every 30 s of game time, no oftener.
  std::vector<AdNetworkController*> networks;
  Ads()->gameObject().GetComponentsInChildren(networks);
  ASSERT_EQ(networks.size(), 1u);
  const int before = networks[0]->InterstitialLoads();
  // Steps 65 s of game time one second at a time. With a look every 30 s that makes two loads, or
  // three if the first falls within the first five seconds, for example at 4, 34 and 64. Draining
  // the worker after each second keeps real answers in step with the much faster game time.
  for (int i = 0; i < 65; ++i) {
    Frames(60);
    // Lets the answers in before game time moves on.
    ASSERT_TRUE(PumpUntil([] { return ServiceWorker::Shared()->Pending() == 0; }));
  }
  EXPECT_GE(networks[0]->InterstitialLoads() - before, 2);
  EXPECT_LE(networks[0]->InterstitialLoads() - before, 3);

  // With a house campaign, its video stands in for the missing fill.
  Config("camp_list", Campaign(server.Url(), 1, {{"7", "house_video_landscape.webm"}}));
  StartGame(true);
  ASSERT_TRUE(AtSplash());
  ASSERT_TRUE(HouseSettled());
  // The network still has no fill for this placement, so the offer can only come from the house
  // campaign.
  ASSERT_TRUE(AdsController::CanOfferVideo("secondChance"));
  Ads()->ShowVideoRewardFor(
      "secondChance", [] {}, [] {});
  Frames(2);
  auto* ad = Panel<HouseVideoAds>();
  ASSERT_NE(ad, nullptr);
  // Network videos open in the same panel type, so the campaign's id is what tells that this is
  // the house one.
  EXPECT_EQ(ad->adsData.id, "garden-1");
  EXPECT_EQ(ad->adsData.targetUrl, "https://example.org/garden");

  // The network's own video reports its impression, here without revenue.
  ad->OnClickClose();
  Frames(2);
  ASSERT_TRUE(PumpUntil([] { return AdsController::CanOfferVideo("heart"); }));
  Ads()->ShowVideoRewardFor(
      "heart", [] {}, [] {});
  // The impression may arrive some frames after the panel opens, so it is awaited before it is
  // read. The server was given no revenue, and the value is still sent, as zero.
  ASSERT_TRUE(PumpUntil([&] { return !impressions.empty(); }));
  EXPECT_EQ(impressions[0].back(), (std::pair<std::string, std::string>{"value", "0.000000"}));
}

TEST_F(AdsOnline, WithoutTheServerTheStartFlagIsSetAndNothingIsOffered) {
  // The server is stopped and the game pointed at a local port where no answer is expected, so
  // each request fails.
  server.Stop();
  Point("http://127.0.0.1:1");
  StartGame(true);
  // The flag must be set after a failed start too, or whoever waits for it would never go on.
  ASSERT_TRUE(PumpUntil([] { return AdsController::hasNetworkInit; }));
  ASSERT_TRUE(PumpUntil([] { return House() && House()->Settled(); }));
  // Two more seconds of game time give a wrong offer the chance to appear before the checks.
  Frames(120);
  EXPECT_FALSE(Ads()->IsRewardVideoAdsReady());
  EXPECT_FALSE(AdsController::CanOfferVideo("heart"));
  // Error lines about the failed connection are allowed here; only the word crash is not.
  EXPECT_EQ(LogText(LogLevel::Error).find("crash"), std::string::npos);
}

TEST_F(AdsOnline, CampaignCreativesStayInTheAdsFolderAndAreFetchedAgainOnlyWhenTheCampaignChanges) {
  const fs::path outside = dir.path() / "evil.png";
  // One good creative and three whose names lead out of the folder: by parent steps, by an
  // absolute path and by an encoded slash.
  Config("camp_list",
         Campaign(server.Url(), 1,
                  {{"1", "house_icon.png"}, {"5", "../../evil.png"}, {"4", outside.string()}, {"6", "..%2fevil.png"}},
                  "javascript:alert(1)"));
  StartGame(true);
  ASSERT_TRUE(HouseSettled());
  EXPECT_TRUE(fs::is_regular_file(AdsFolder() / "house_icon.png"));
  // These are the places the bad names could reach. From game/ads two steps up is the test folder,
  // which is also the absolute path given; one decoded step up is the game folder; and two steps
  // up from the game folder is the parent of the test folder.
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(dir.path() / "game" / "evil.png"));
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "evil.png"));
  const auto icons = House()->GetAdsElementWithType("1");
  ASSERT_EQ(icons.size(), 1u);
  // A bad target is emptied while the campaign and its good icon are kept.
  EXPECT_EQ(icons[0].targetUrl, "") << "a target that is no web address is never opened";
  EXPECT_TRUE(House()->GetAdsElementWithType("5").empty());
  // Stored as the house-ads file, without the refused creatives.
  std::string error;
  auto stored = AdsFile::Read(dir.path() / "game" / "ads_inhouse_data.dat", &error);
  ASSERT_TRUE(stored) << error;
  AdsCampaignCollection campaigns;
  ASSERT_TRUE(FromJson(*stored, campaigns, &error)) << error;
  ASSERT_EQ(campaigns.result.size(), 1u);
  EXPECT_EQ(campaigns.result[0].arrImages.size(), 1u);
  // The two names with a slash were also served as house_icon.png, so a count of 1 shows that they
  // were never even requested.
  EXPECT_EQ(ServedCount("house_icon.png"), 1);

  StartGame(true);
  ASSERT_TRUE(HouseSettled());
  EXPECT_EQ(ServedCount("house_icon.png"), 1) << "same campaign, all cached: not fetched again";

  // The picture is already in the folder under the same name, so the new time, 2 instead of 1, is
  // what makes the game fetch it again.
  Config("camp_list", Campaign(server.Url(), 2, {{"1", "house_icon.png"}}));
  StartGame(true);
  ASSERT_TRUE(HouseSettled());
  EXPECT_EQ(ServedCount("house_icon.png"), 2) << "a campaign whose time changed is fetched again";
}

TEST_F(AdsOnline, AHalfDownloadedCreativeIsNotCountedAsCached) {
  FaultProxy proxy(server.port());
  // Only creative downloads are cut short. The campaign list still arrives whole, so the game
  // knows the video and tries to fetch it.
  proxy.Set(FaultProxy::Fault::CutShort, "/api/ads/creative/");
  Point(proxy.Url());
  Config("camp_list", Campaign(proxy.Url(), 1, {{"7", "house_video_landscape.webm"}}));
  StartGame(true);
  ASSERT_TRUE(HouseSettled());
  EXPECT_FALSE(fs::exists(AdsFolder() / "house_video_landscape.webm"));
  EXPECT_FALSE(House()->IsVideoRewardAdsReady());
  // The folder may not have been created at all; if it was, it must be empty, without a partial or
  // temporary file.
  if (fs::exists(AdsFolder()))
    for (const auto& e : fs::directory_iterator(AdsFolder())) ADD_FAILURE() << "left behind: " << e.path();

  // The campaign and its time stay the same, so the new download shows that the failed one was not
  // remembered as done. Equal sizes then show that the file is complete.
  proxy.Clear();
  StartGame(true);
  ASSERT_TRUE(HouseSettled());
  EXPECT_TRUE(fs::is_regular_file(AdsFolder() / "house_video_landscape.webm")) << "the next run fetches it whole";
  EXPECT_EQ(fs::file_size(AdsFolder() / "house_video_landscape.webm"),
            fs::file_size(dir.path() / "server" / "ad_creatives" / "house_video_landscape.webm"));
  EXPECT_TRUE(House()->IsVideoRewardAdsReady());
}

}  // namespace
}  // namespace hotel::test
