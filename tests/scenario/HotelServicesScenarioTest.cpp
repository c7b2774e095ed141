// One guest at a time through the services of the second and third hotels, played by the
// expert bot on the shipped scenes and tables with a level file written for each case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/common/Bot.h"
#include "app/common/LevelRunner.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace hotel::app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Coins at upgrade level 1 of the shipped tables.
namespace harbor {
constexpr int kRoomIn = 12, kRoomOut = 18;  // Anchor Room 2201
constexpr int kJuice = 6, kSandwich = 10 + 7, kPizza = 10 + 9;
constexpr int kGateFee = 4, kSouvenir = 8, kTaxi = 7;
}  // namespace harbor
namespace chalet {
constexpr int kRoomIn = 14, kRoomOut = 20;  // Pinecone Room 3201
constexpr int kTea = 6, kCocoa = 9, kPottedFlowers = 12;
constexpr int kFireFee = 5, kBouquet = 7, kFloat = 8;
}  // namespace chalet

struct Visit {
  std::string name;
  int chapter;
  int level;  // a level in which every machine the visit needs is open
  int room;
  std::string services;     // i preCheckIn, o preOrder, c preCheckOut, p postOrder
  std::vector<int> orders;  // ordered one after another in the room
  int coins;                // everything the visit pays
};

std::ostream& operator<<(std::ostream& os, const Visit& v) { return os << v.name; }

class HotelServices : public ::testing::TestWithParam<Visit> {
 protected:
  HotelServices() {
    const fs::path source(HOTEL_SOURCE_ASSETS);
    for (const auto& entry : fs::directory_iterator(source)) {
      if (entry.path().filename() == "LevelsData") continue;
      fs::copy(entry.path(), dir.path() / entry.path().filename(), fs::copy_options::recursive);
    }
    fs::create_directories(dir.path() / "LevelsData");
    quiet = Log::SetSink([](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) ADD_FAILURE() << "error logged: " << text;
    });
  }
  ~HotelServices() override { Log::SetSink(quiet); }

  static Json Level(const Visit& v) {
    auto has = [&](char c) { return v.services.find(c) != std::string::npos ? 1 : 0; };
    Json guest = {{"appearDelay", 1.0},
                  {"roomId", v.room},
                  {"preCheckIn", has('i')},
                  {"preOrder", has('o')},
                  {"totalOrder", v.orders.size()},
                  {"preCheckOut", has('c')},
                  {"postOrder", has('p')}};
    Json orders = Json::array();
    for (int id : v.orders) orders.push_back({{"orderIds", {id}}});
    if (orders.empty()) orders.push_back({{"orderIds", Json::array()}});
    return {{"chapter", v.chapter},
            {"id", v.level},
            {"limitTime", 180},
            {"objectiveId", 0},
            {"objective", 1},
            {"maxQueueCount", 3},
            {"suffix", "_" + std::to_string(v.level)},
            {"conditions", Json::array()},
            {"customers", Json::array({guest})},
            {"orderInterval", 1.0},
            {"orders", orders}};
  }

  LevelResult Play(const Visit& v) {
    const std::string file = "level_" + std::to_string(v.chapter) + "_" + std::to_string(v.level) + ".json";
    std::ofstream(dir.path() / "LevelsData" / file) << Level(v).dump();
    SimOptions o;
    o.chapter = v.chapter;
    o.level = v.level;
    o.assets = dir.path();
    o.seed = 3;
    LevelRunner runner(o);
    std::string error;
    EXPECT_TRUE(runner.Setup(&error)) << error;
    auto bot = MakeBot("expert", o.seed);
    return runner.Play(bot.get());
  }

  hotel::test::TempDir dir;
  Log::Sink quiet;
};

TEST_P(HotelServices, TheGuestIsServedAtEveryStopAndPaysForEach) {
  const Visit& v = GetParam();
  LevelResult r = Play(v);
  EXPECT_TRUE(r.finished);
  EXPECT_TRUE(r.won);
  EXPECT_LT(r.gameTime, 180) << "the level ends once its only guest has left";
  EXPECT_EQ(r.servedGain, 1);
  EXPECT_EQ(r.coinGain, v.coins);
  EXPECT_EQ(r.guestOut, 0);
  EXPECT_EQ(r.noServeCount, 0);
  EXPECT_EQ(r.throwCount, 0);
  // Check-in, check-out, each order and each service can give a like when served early.
  EXPECT_GE(r.likeGain, 2);
}

using namespace harbor;
const Visit kHarbor[] = {
    {"WelcomeGate", 2, 1, 2201, "i", {2100}, kRoomIn + kJuice + kRoomOut + kGateFee},
    {"TaxiStand", 2, 4, 2201, "p", {2100}, kRoomIn + kJuice + kRoomOut + kTaxi},
    {"SandwichPress", 2, 6, 2201, "", {2121}, kRoomIn + kSandwich + kRoomOut},
    // The stall starts empty: the souvenirs come from the gift workshop through the crate.
    {"SouvenirStallStockedFirst", 2, 8, 2201, "c", {2100}, kRoomIn + kJuice + kRoomOut + kSouvenir},
    {"PizzaOvenAndCounter", 2, 11, 2201, "", {2131}, kRoomIn + kPizza + kRoomOut},
    {"EveryHarborStop",
     2,
     11,
     2201,
     "icp",
     {2131, 2121},
     kRoomIn + kPizza + kSandwich + kRoomOut + kGateFee + kSouvenir + kTaxi},
};
INSTANTIATE_TEST_SUITE_P(Harbor, HotelServices, testing::ValuesIn(kHarbor),
                         [](const testing::TestParamInfo<Visit>& info) { return info.param.name; });

using namespace chalet;
const Visit kChalet[] = {
    // The fire starts without logs: firewood from the wood pile goes through the basket.
    {"FrozenGuestWarmsUpAtTheFire", 3, 1, 3201, "i", {3100}, chalet::kRoomIn + kTea + chalet::kRoomOut + kFireFee},
    {"FlowerGardenBeforeTheRoom", 3, 4, 3201, "o", {3100}, chalet::kRoomIn + kTea + chalet::kRoomOut + kBouquet},
    {"CocoaFromKettleAndCounter", 3, 6, 3201, "", {3110}, chalet::kRoomIn + kCocoa + chalet::kRoomOut},
    {"PottedFlowersOnTheWindowPot", 3, 8, 3201, "", {3170}, chalet::kRoomIn + kPottedFlowers + chalet::kRoomOut},
    // The first pot wilts on the window pot and must be taken away before the second goes there.
    {"SecondPotAfterTheFirstWilted",
     3,
     8,
     3201,
     "",
     {3170, 3170},
     chalet::kRoomIn + 2 * kPottedFlowers + chalet::kRoomOut},
    // Two shelf places at level 1: the third pot is a wilted one repotted at the bench.
    {"PottingBenchRenewsAWiltedPot",
     3,
     13,
     3201,
     "",
     {3170, 3170, 3170},
     chalet::kRoomIn + 3 * kPottedFlowers + chalet::kRoomOut},
    {"FloatAfterCheckOut", 3, 11, 3201, "p", {3100}, chalet::kRoomIn + kTea + chalet::kRoomOut + kFloat},
    {"EveryChaletStop",
     3,
     13,
     3201,
     "iop",
     {3170, 3110},
     chalet::kRoomIn + kPottedFlowers + kCocoa + chalet::kRoomOut + kFireFee + kBouquet + kFloat},
};
INSTANTIATE_TEST_SUITE_P(Chalet, HotelServices, testing::ValuesIn(kChalet),
                         [](const testing::TestParamInfo<Visit>& info) { return info.param.name; });

}  // namespace
}  // namespace hotel::app
