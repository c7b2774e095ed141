/*
 * Checks the game's own ads: which creative names and links are accepted, how a link is handed to
 * an outside program, from which level the icon shows, and when the two panels may be closed. The
 * path, link and icon tests call plain functions without an engine. The panel tests boot the game,
 * spawn a panel directly and step frames, so the countdowns run on game time.
 */
#include <chrono>
#include <fstream>
#include <thread>

#include "ads/AdPanels.h"
#include "ads/AdsWorld.h"
#include "ads/HouseAdsController.h"
#include "ads/HouseAdsRecords.h"
#include "support/TempDir.h"

namespace hotel::test {
namespace {

TEST(AdPaths, CreativeNamesStayInTheAdsFolderAndLinksAreWebAddresses) {
  const std::pair<const char*, bool> names[] = {
      {"house_video.webm", true}, {"icon-1.png", true}, {"../../x", false},         {"/etc/passwd", false},
      {"a/b.png", false},         {"..", false},        {".hidden", false},         {"", false},
      {"c:\\x.png", false},       {"x\n.png", false},   {"name with space", false},
  };
  for (auto [name, ok] : names) EXPECT_EQ(ad_paths::IsSafeName(name), ok) << name;
  const std::pair<const char*, bool> urls[] = {
      {"https://example.org/game", true},
      {"HTTP://example.org", true},
      {"http://", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"-n https://x.org", false},
      {"https:///x", false},
      {"https://x.org/a b", false},
      {"ftp://x.org", false},
  };
  for (auto [url, ok] : urls) EXPECT_EQ(ad_paths::IsWebUrl(url), ok) << url;
  // A refused link is reported by the return value at once, so no callback has to be awaited.
  EXPECT_FALSE(OpenWebLink("file:///etc/passwd"));
}

// The link reaches the opener as one argument, untouched by any shell.
TEST(AdPaths, ALinkIsHandedToTheOpenerAsOneArgumentWithoutAShell) {
  TempDir dir;
  const auto opener = dir.path() / "opener.sh";
  const auto out = dir.path() / "args.txt";
  {
    // The inner block closes the stream, so the script is fully written and no longer open for
    // writing when it is run. It prints the number of arguments and the first one on separate
    // lines.
    std::ofstream script(opener);
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  setenv("HOTEL_URL_OPENER", opener.c_str(), 1);
  // A shell would split this at the ampersand and semicolon and run the touch command, leaving a
  // file named pwned in the working directory. Arriving unchanged as a single argument shows that
  // no shell read it.
  const std::string url = "https://example.org/g?a=1&b=$(touch${IFS}pwned);`id`|x";
  bool finished = false, opened = false;
  ASSERT_TRUE(OpenWebLink(url, [&](bool ok) { finished = true, opened = ok; }));
  // The result callback is awaited by polling, for at most 500 rounds of 10 ms, about five
  // seconds.
  for (int i = 0; i < 500 && !finished; ++i) {
    PollOpenedLinks();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Unset before the next ASSERT, which would leave the test and keep the variable for later ones.
  unsetenv("HOTEL_URL_OPENER");
  ASSERT_TRUE(finished);
  EXPECT_TRUE(opened);
  std::ifstream in(out);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(HouseAdsIconUnlock, ShowsFromTheRemoteLevelOn) {
  // The hotel counts before the level: 3_1 is past 2_5 although 1 is below 5, and 1_20 is not.
  // Taken literally 0_-3 would show the icon at 1_9, so the false there proves the fallback.
  struct Case {
    const char* value;
    int chapter, level;
    bool shown;
  } cases[] = {
      {"2_5", 1, 20, false}, {"2_5", 2, 4, false},  {"2_5", 2, 5, true},      {"2_5", 3, 1, true},
      {"1_10", 1, 9, false}, {"1_10", 1, 10, true}, {"garbage", 1, 9, false}, {"garbage", 1, 10, true},
      {"0_-3", 1, 9, false},  // unusable numbers read as the default 1_10
  };
  for (const Case& c : cases)
    EXPECT_EQ(HouseAdsIcon::Unlocked(c.value, c.chapter, c.level), c.shown)
        << c.value << " " << c.chapter << "_" << c.level;
}

class HouseAdPanels : public AdsWorld {};

// The video lasts its length on the virtual clock; the close button only shows once
// the countdown has ended, and only then does closing pay.
TEST_F(HouseAdPanels, TheVideoCountsDownTenSecondsBeforeItMayCloseAndPay) {
  Boot();
  ASSERT_FALSE(HasFatalFailure());
  const std::string file = std::string(HOTEL_SOURCE_ASSETS) + "/ads/creatives/house_video_landscape.webm";
  // The early pass closes about 5 s into the 10 s video: the close callback runs but nothing is
  // paid. The other pass runs 5 s and 6 s, past the end, and gets both callbacks.
  for (bool early : {true, false}) {
    int paid = 0, closed = 0;
    AdsElement e;
    e.name = "house_video_landscape.webm";
    HouseVideoAds* ad = HouseVideoAds::Spawn(
        e, file, [&] { ++paid; }, [&] { ++closed; });
    ASSERT_NE(ad, nullptr);
    Frames(2);
    ASSERT_TRUE(ad->videoPlayer.Get() && ad->videoPlayer.Get()->HasPicture());
    EXPECT_NEAR(ad->videoPlayer.Get()->Duration(), 10, 0.5);
    EXPECT_FALSE(ad->CloseShown());
    EXPECT_EQ(ad->countDownText.Get()->text, "10");
    Frames(60 * 5);
    EXPECT_FALSE(ad->CloseShown());
    if (early) {
      ad->OnClickClose();
      EXPECT_EQ(paid, 0);
      EXPECT_EQ(closed, 1);
      Frames(1);
      continue;
    }
    Frames(60 * 6);
    EXPECT_TRUE(ad->CloseShown());
    EXPECT_TRUE(ad->videoPlayer.Get()->Finished());
    ad->OnClickClose();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(closed, 1);
    Frames(1);
  }
}

TEST_F(HouseAdPanels, TheInterstitialClosesAfterThreeSecondsAndAMissingPictureHides) {
  Boot();
  ASSERT_FALSE(HasFatalFailure());
  AdsElement e;
  HouseInterstitialAds* ad = HouseInterstitialAds::Spawn(e, (dir.path() / "ads" / "missing.png").string());
  ASSERT_NE(ad, nullptr);
  Frames(2);
  EXPECT_FALSE(ad->adsImage.Get()->gameObject().activeSelf());
  EXPECT_FALSE(ad->CloseShown());
  // Two frames and these 190 make 3.2 s, just past the three seconds. The missing picture hides
  // only the image; the panel still counts down and can be closed.
  Frames(60 * 3 + 10);
  EXPECT_TRUE(ad->CloseShown());
  ad->OnClickClose();
  Frames(1);
}

}  // namespace
}  // namespace hotel::test
