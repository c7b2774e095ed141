// Whole levels played through the simulator's own code on the first hotel's scene,
// with small level files written for each case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/common/Bot.h"
#include "app/common/LevelRunner.h"
#include "app/common/ScriptPlayer.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace hotel::app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The shipped assets with the level folder replaced by the case's levels.
class Scenario : public ::testing::Test {
 protected:
  // Each test gets its own copy of the assets, so the level files it writes never land in the
  // source tree. LevelsData is skipped in the copy and made anew, empty; without that folder the
  // stream in Play could not create its file.
  Scenario() {
    const fs::path source(HOTEL_SOURCE_ASSETS);
    for (const auto& entry : fs::directory_iterator(source)) {
      if (entry.path().filename() == "LevelsData") continue;
      fs::copy(entry.path(), dir.path() / entry.path().filename(), fs::copy_options::recursive);
    }
    fs::create_directories(dir.path() / "LevelsData");
    // Any error logged while the fixture lives fails the running test, even if all its own checks
    // pass. Messages of other levels are dropped.
    quiet = Log::SetSink([](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) ADD_FAILURE() << "error logged: " << text;
    });
  }
  // The sink is shared by the whole process, so the one kept in `quiet` has to go back before the
  // next test.
  ~Scenario() override { Log::SetSink(quiet); }

  // A level of hotel 1 with the given guests (room, orders) arriving `gap` seconds apart.
  Json Level(int id, int limitTime, int objectiveId, int objective, std::vector<std::pair<int, int>> guests,
             std::vector<int> conditions = {}, double gap = 4) {
    // The first guest has a delay of 1 second and each later one has `gap`: three guests with the
    // default gap get 1, 4 and 4.
    Json customers = Json::array();
    for (auto [room, orders] : guests)
      customers.push_back({{"appearDelay", customers.empty() ? 1.0 : gap}, {"roomId", room}, {"totalOrder", orders}});
    // The order list has a single entry, 1100, however many orders the guests make in total.
    return {{"chapter", 1},
            {"id", id},
            {"limitTime", limitTime},
            {"objectiveId", objectiveId},
            {"objective", objective},
            {"maxQueueCount", 3},
            {"suffix", "_" + std::to_string(id)},
            {"conditions", conditions},
            {"customers", customers},
            {"orderInterval", 1.0},
            {"orders", Json::array({{{"orderIds", {1100}}}})}};
  }

  // The level's id picks both the file name and the level to run, so the two can't drift apart;
  // playing the same id again overwrites the file. The caller keeps ownership of the player.
  LevelResult Play(const Json& level, Player* player, std::uint64_t seed = 1) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // Setup runs.
    std::ofstream(dir.path() / "LevelsData" / ("level_1_" + std::to_string(level["id"].get<int>()) + ".json"))
        << level.dump();
    SimOptions o;
    o.chapter = 1;
    o.level = level["id"].get<int>();
    o.assets = dir.path();
    o.seed = seed;
    LevelRunner runner(o);
    std::string error;
    // ASSERT_TRUE can't be used in a function that returns a value, so a failed Setup is reported
    // and the run still goes on.
    EXPECT_TRUE(runner.Setup(&error)) << error;
    return runner.Play(player);
  }

  hotel::test::TempDir dir;
  Log::Sink quiet;
};

// Check-in 10 and check-out 15 coins for room 1201 at level 1; water is worth 5.
constexpr int kCheckIn = 10, kCheckOut = 15, kWater = 5;

TEST_F(Scenario, AGuestIsServedEndToEndWithTheRightCounters) {
  auto bot = MakeBot("expert", 1);
  LevelResult r = Play(Level(3, 120, 0, 0, {{1201, 2}}), bot.get());
  EXPECT_TRUE(r.finished);
  EXPECT_TRUE(r.won);
  EXPECT_EQ(r.servedGain, 1);
  // 10 + 2 * 5 + 15 = 35 coins.
  EXPECT_EQ(r.coinGain, kCheckIn + 2 * kWater + kCheckOut);
  EXPECT_EQ(r.likeGain, 4) << "check-in, two orders and check-out, all served in their green phase";
  EXPECT_EQ(r.happyGain, 1);
  EXPECT_EQ(r.guestOut + r.noServeCount + r.throwCount, 0);
  EXPECT_LT(r.gameTime, 120) << "the level ends when its last guest has left";
}

TEST_F(Scenario, DirtyRoomsAreCleanedForTheGuestsThatFollow) {
  auto bot = MakeBot("expert", 2);
  // Level 3 has three rooms; the fourth guest can only stay once a room has been cleaned.
  LevelResult r = Play(Level(3, 150, 0, 0, {{1201, 0}, {1202, 0}, {1203, 0}, {1201, 0}}, {}, 3), bot.get());
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.guestOut, 0);
  EXPECT_EQ(r.noServeCount, 0);
  // Strictly below the limit, so it was not the clock that ended the level.
  EXPECT_LT(r.gameTime, 150) << "all four guests stayed and left before the time was up";
}

TEST_F(Scenario, UnservedGuestsWalkOutAndTheLevelIsLost) {
  auto idle = MakeBot("idle", 1);
  LevelResult r = Play(Level(3, 60, 3, 1, {{1201, 1}, {1202, 1}}), idle.get());
  EXPECT_TRUE(r.finished);
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.guestOut, 2);
  EXPECT_EQ(r.servedGain, 0);
  EXPECT_EQ(r.retryCount, 1) << "the level stopped once and its second chance was declined";
}

TEST_F(Scenario, ABrokenConditionStopsPlayAtOnce) {
  auto idle = MakeBot("idle", 1);
  // The 30 second gap keeps the two walk-outs apart; guests arriving close together could both be
  // gone before the count is read.
  LevelResult r = Play(Level(3, 120, 3, 1, {{1201, 1}, {1202, 1}}, {0}, 30), idle.get());
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.guestOut, 1) << "play stops at the first walk-out";
  EXPECT_LT(r.gameTime, 60);
  EXPECT_EQ(r.retryCount, 1);
}

TEST_F(Scenario, ASecondChanceAfterTheTimeRunsOutAddsTimeAndGuests) {
  std::string error;
  auto script = ParseScript(R"([{"onScreen": "SecondChanceState", "press": "continue"}])", &error);
  // The script must be checked before it is dereferenced below.
  ASSERT_TRUE(script) << error;
  ScriptPlayer player(*script);
  // With a 40 second gap the second guest is due at about 41 s, past the first limit of 30 s. The
  // script presses continue once, so the second stop finds no step left.
  LevelResult r = Play(Level(3, 30, 3, 1, {{1201, 1}, {1202, 1}, {1203, 1}, {1201, 1}}, {}, 40), &player);
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.retryCount, 2) << "stopped at 30 s, continued, stopped again and declined";
  EXPECT_GT(r.gameTime, 30) << "the continuation added 60 s";
  // 30 s and the added 60 s make 90 s at most.
  EXPECT_LE(r.gameTime, 90);
}

TEST_F(Scenario, AnObjectiveReachedEarlyIsWonOnlyWhenTheLevelEnds) {
  auto bot = MakeBot("expert", 3);
  // The first check-in meets the objective; guests keep coming until the time is up.
  LevelResult r =
      Play(Level(3, 50, 0, 10, {{1201, 0}, {1202, 0}, {1201, 0}, {1202, 0}, {1201, 0}, {1202, 0}}, {}, 12), bot.get());
  EXPECT_TRUE(r.won);
  // The guests are due at about 1, 13, 25, 37, 49 and 61 s, so the last is still to come when the
  // 50 s are up.
  EXPECT_NEAR(r.gameTime, 50, 0.1) << "played on to the end of its time";
  EXPECT_GT(r.coinGain, 10);
}

TEST_F(Scenario, TheSameSeedAndInputsPlayTheSameLevel) {
  Json level = Level(3, 90, 0, 20, {{1201, 1}, {1202, 2}, {1201, 1}}, {}, 5);
  auto a = MakeBot("expert", 7);
  auto b = MakeBot("expert", 7);
  // Each run has a fresh bot with the same seed, so nothing carries over from the other. Both
  // write the same level file, so it doesn't matter which one runs first.
  EXPECT_EQ(Play(level, a.get(), 7).ToJson(), Play(level, b.get(), 7).ToJson());
}

}  // namespace
}  // namespace hotel::app
