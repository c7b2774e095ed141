/*
 * Tests the campaign simulation and the play-panel route into a level, in process, and runs the
 * built simulator once per bad command line. The Campaign fixture quiets the log, sends
 * RunCampaign's output into a string and hands it back as parsed JSON lines: one object per level
 * played, with the summary last. The boost tests drive a LevelRunner themselves and then read the
 * outcome from the DataController and LevelDataController singletons. Those singletons are read
 * after the runner has opened its level.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/CampaignRunner.h"
#include "app/common/LevelRunner.h"
#include "core/GameController.h"
#include "data/BoostData.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "platform/Log.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace hotel::app {
namespace {

using Json = nlohmann::json;

// Json::parse throws on a line that is not JSON, so stray text in the campaign's output fails the
// test instead of being skipped.
std::vector<Json> Lines(const std::string& text) {
  std::vector<Json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
  return out;
}

class Campaign : public ::testing::Test {
 protected:
  Campaign() {
    Log::SetQuiet(true);
    // SetSink hands back the sink it replaces, and the destructor puts that one back for the tests
    // that follow.
    sink = Log::SetSink([](LogLevel, std::string_view) {});
  }
  ~Campaign() override {
    Log::SetSink(sink);
    Log::SetQuiet(false);
  }
  std::vector<Json> Run(SimOptions o) {
    // A failed run is reported with EXPECT because ASSERT needs a void function. The lines written
    // so far still come back, so callers check the count before indexing.
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(RunCampaign(o, out, &error)) << error;
    return Lines(out.str());
  }
  Log::Sink sink;
  test::TempDir data;
};

TEST_F(Campaign, PlaysFromANewGameLevelByLevelAndEndsWithASummary) {
  SimOptions o;
  o.campaign = true;
  o.bot = "expert";
  o.days = 0.015;  // about twenty minutes of play
  const auto lines = Run(o);
  // Four lines mean at least three levels and the summary, so lines[0] and lines[1] below are
  // level lines.
  ASSERT_GE(lines.size(), 4u);
  const Json& summary = lines.back();
  ASSERT_TRUE(summary.value("summary", false));
  // A new player starts at the first level and goes on level by level.
  EXPECT_EQ(lines[0]["level"], "1_1");
  EXPECT_EQ(lines[1]["level"], "1_2");
  int wins = 0, losses = 0;
  double previous = 0;
  // The bound i + 1 < size leaves out the last line, the summary, which has other keys.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const Json& l = lines[i];
    for (const char* key : {"level", "result", "coins", "hearts", "virtualSeconds"})
      EXPECT_TRUE(l.contains(key)) << key;
    (l["result"] == "win" ? wins : losses) += 1;
    // The value must grow strictly from line to line, so it is the running clock of the campaign
    // and not the length of one level.
    EXPECT_GT(l["virtualSeconds"].get<double>(), previous);
    previous = l["virtualSeconds"].get<double>();
    if (l["result"] == "win") {
      EXPECT_GT(l["coins"].get<int>(), 0) << l.dump();
    }
  }
  EXPECT_EQ(summary["levelsWon"], wins);
  EXPECT_EQ(summary["losses"], losses);
  // The limit of 0.015 days is 1296 seconds and the allowance of 0.01 is 864, so the run may end
  // at 2160 virtual seconds at the latest.
  EXPECT_LE(summary["virtualDays"].get<double>(), o.days + 0.01);
  // The lobby paid the level rewards.
  EXPECT_GT(summary["coins"].get<int>(), 0);
  EXPECT_FALSE(summary.contains("stuckAt")) << summary.dump();
}

// A player out of hearts waits for the heart clock, on virtual time, and plays on.
TEST_F(Campaign, WaitsForHeartsOnTheVirtualClock) {
  SimOptions o;
  // Both runners use this folder. The one in the block below writes the save and is destroyed at
  // the end of the block, before the campaign opens the same save.
  o.data = data.path();
  o.chapter = 1;
  o.level = 1;
  {
    // A player past the levels that are played without a heart, with none left.
    LevelRunner runner(o);
    std::string error;
    ASSERT_TRUE(runner.Setup(&error)) << error;
    auto* save = DataController::Instance();
    // With levels 1 to 7 marked as won the campaign has to go on at 1_8, which the last check
    // confirms.
    for (int id = 1; id <= 7; ++id) save->GetLevelById(1, id)->level = 1;
    save->SetHeart(0);
    // The edits above change the save in memory, so it is written out for the campaign's own
    // runner to load.
    save->SaveData();
  }
  // The preset level is cleared because a campaign finds its starting level in the save.
  o.chapter = o.level = 0;
  o.campaign = true;
  o.bot = "idle";  // loses every level: every start costs a heart
  // 0.1 day is 8640 virtual seconds, well above the 1620 seconds (0.9 * 1800) that the first
  // result must wait for.
  o.days = 0.1;
  const auto lines = Run(o);
  ASSERT_GE(lines.size(), 2u);
  const Json& summary = lines.back();
  EXPECT_GE(summary["heartsSpent"].get<int>(), 1);
  EXPECT_GE(summary["losses"].get<int>(), 1);
  // The first level could start only once the clock gave a heart back.
  EXPECT_GE(lines.front()["virtualSeconds"].get<double>(), 0.9 * 1800) << lines.front().dump();
  EXPECT_EQ(lines.front()["level"], "1_8");
}

TEST_F(Campaign, BoostsArePickedOnThePlayPanelAndPaidAsTheGamePays) {
  SimOptions o;
  o.chapter = 1;
  o.level = 13;
  o.boosts = {"MoveSpeed", "DoubleCoin"};
  LevelRunner runner(o);
  std::string error;
  ASSERT_TRUE(OpenLevelThroughPlayPanel(runner, &error)) << error;
  auto* levels = LevelDataController::Instance();
  auto* save = DataController::Instance();
  ASSERT_TRUE(levels->currentLevel);
  EXPECT_EQ(levels->currentLevel->id, 13);
  EXPECT_EQ(levels->boosts.size(), 2u);
  EXPECT_EQ(save->Heart(), DataController::MAX_ENERGY - 1) << "the play panel takes a heart";
  // Read after the panel has closed its part and before play starts, so the comparison below shows
  // what the start of the session does to the count.
  const int shoesBefore = save->GetBoostQuantity(static_cast<int>(BoostType::MoveSpeed));
  // Play starts once the target screen closes; then the session pays for the boosts
  // (the first use of each is free).
  for (int i = 0; i < 6 * 60; ++i) runner.Frame();
  // 360 frames have been stepped by now, enough for the target screen to close and the session to
  // begin.
  ASSERT_TRUE(GameController::TryInstance());
  EXPECT_NE(GameController::TryInstance()->phase(), GameController::Phase::NotStarted);
  EXPECT_FALSE(save->gameData->GetBoost(static_cast<int>(BoostType::MoveSpeed))->firstTime);
  EXPECT_FALSE(save->gameData->GetBoost(static_cast<int>(BoostType::DoubleCoin))->firstTime);
  // The free first use clears firstTime and leaves the quantity as it was.
  EXPECT_EQ(save->GetBoostQuantity(static_cast<int>(BoostType::MoveSpeed)), shoesBefore);
  // WorkSpeed was not picked, so paying for the other two must not touch its count.
  EXPECT_EQ(save->GetBoostQuantity(static_cast<int>(BoostType::WorkSpeed)), DataController::kNewBoostQuantity);
}

// The same boost is accepted at level 13 in the test above. At level 6 opening must fail, and the
// reason must contain the word "locked".
TEST_F(Campaign, ABoostTheSaveHasNotUnlockedIsRefusedWithTheReason) {
  SimOptions o;
  o.chapter = 1;
  o.level = 6;
  o.boosts = {"DoubleCoin"};
  LevelRunner runner(o);
  std::string error;
  EXPECT_FALSE(OpenLevelThroughPlayPanel(runner, &error));
  EXPECT_NE(error.find("locked"), std::string::npos) << error;
}

TEST(SimProgram, BadCampaignArgumentsGiveAMessageAndExitCodeTwo) {
  for (const char* args :
       {"--campaign", "--campaign --bot genius", "--campaign --bot expert --days -1", "--level 1_1 --boost Nothing"}) {
    // Error output is merged into standard output so that the message is found in whichever stream
    // it was written to.
    const std::string command = std::string(HOTEL_SIM_BINARY) + " " + args + " 2>&1";
    const auto run = test::RunCommand(command);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode(), 2) << args;
    EXPECT_NE(run.out.find("hotel-sim: "), std::string::npos) << args << ": " << run.out;
  }
}

}  // namespace
}  // namespace hotel::app
