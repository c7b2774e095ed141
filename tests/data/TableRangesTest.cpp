/*
 * Runs the range checks over tables parsed from JSON and compares the issues they return with the
 * expected field names, values and fatal flags. The first test reads the asset files of the source
 * tree and gathers room ids from the hotel files, against which the level files are then checked;
 * the others use small inline tables. Describe flattens an issue list into one string, so an empty
 * string stands for a table with no issues and a failed comparison prints what was found. The last
 * test hands its issues on to Report and reads the log lines that come out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/DataTest.h"
#include "data/TableRanges.h"
#include "platform/RecordJson.h"

namespace hotel::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error of its own.
std::string ReadAsset(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Describe(const std::vector<TableIssue>& issues) {
  std::string out;
  for (const auto& i : issues) out += i.field + "=" + i.value + "; ";
  return out;
}

TEST(TableRanges, TheShippedTablesAreInRange) {
  const fs::path assets = HOTEL_SOURCE_ASSETS;
  // Filled by the hotel loop and read by the level loop, so the hotels must come first; with the
  // set still empty, the customers' rooms would be reported as unknown.
  std::unordered_set<int> rooms;
  for (const auto& e : fs::directory_iterator(assets / "HotelsData")) {
    HotelData h;
    ASSERT_TRUE(FromJson(ReadAsset(e.path()), h)) << e.path();
    EXPECT_EQ(Describe(TableRanges::Check(h)), "") << e.path();
    for (const auto& r : h.rooms) rooms.insert(r.id);
  }
  for (const auto& e : fs::directory_iterator(assets / "LevelsData")) {
    LevelData l;
    ASSERT_TRUE(FromJson(ReadAsset(e.path()), l)) << e.path();
    EXPECT_EQ(Describe(TableRanges::Check(l, &rooms)), "") << e.path();
  }
  BoostWrap b;
  ASSERT_TRUE(FromJson(ReadAsset(assets / "boost_data.json"), b));
  EXPECT_EQ(Describe(TableRanges::Check(b)), "");
  PassHelper p;
  ASSERT_TRUE(FromJson(ReadAsset(assets / "guarantee_pass_data.json"), p));
  EXPECT_EQ(Describe(TableRanges::Check(p)), "");
}

TEST(TableRanges, OutOfRangeValuesAreNamedByFieldAndValue) {
  struct Case {
    const char* level;
    const char* field;
    const char* value;
    // Set for the unknown objectiveId 7 and for chapter 0; bad times, queue sizes, rooms and
    // delays are reported without being fatal.
    bool fatal;
  } const cases[] = {
      {R"({"chapter":1,"id":1,"limitTime":-5,"objective":1})", "limitTime", "-5", false},
      {R"({"chapter":1,"id":1,"limitTime":0,"objective":1})", "limitTime", "0", false},
      {R"({"chapter":1,"id":1,"limitTime":90,"objectiveId":7})", "objectiveId", "7", true},
      {R"({"chapter":1,"id":1,"limitTime":90,"maxQueueCount":0})", "maxQueueCount", "0", false},
      {R"({"chapter":1,"id":1,"limitTime":90,"customers":[{"roomId":1201},{"roomId":42}]})", "customers[1].roomId",
       "42", false},
      {R"({"chapter":1,"id":1,"limitTime":90,"customers":[{"roomId":1201,"appearDelay":-1}]})",
       "customers[0].appearDelay", "-1", false},
      {R"({"chapter":1,"id":1,"limitTime":90,"orderInterval":1e9})", "orderInterval", "1e+09", false},
      {R"({"chapter":0,"id":1,"limitTime":90})", "chapter", "0", true},
  };
  const std::unordered_set<int> rooms{1201};
  for (const auto& c : cases) {
    LevelData l;
    ASSERT_TRUE(FromJson(c.level, l)) << c.level;
    const auto issues = TableRanges::Check(l, &rooms);
    // Exactly one issue also means that the fields left out of the JSON take defaults that are in
    // range.
    ASSERT_EQ(issues.size(), 1u) << c.level << ": " << Describe(issues);
    EXPECT_EQ(issues[0].field, c.field);
    EXPECT_EQ(issues[0].value, c.value);
    EXPECT_EQ(issues[0].fatal, c.fatal) << c.level;
  }
  HotelData h;
  ASSERT_TRUE(
      FromJson(R"({"id":1,"machines":[{"id":1301,"upgradeDuration":[1],"workTimes":[0,-2,3],"count":[-2,-1]}]})", h));
  EXPECT_EQ(Describe(TableRanges::Check(h)),
            "machines[0].workTimes[0]=0; machines[0].workTimes[1]=-2; machines[0].count[1]=-1; ");
}

TEST(TableRanges, AHelperTableWithoutEveryLossCountIsAnErrorInTheLog) {
  PassHelper p;
  ASSERT_TRUE(FromJson(R"({"passHelpers":[{"id":0},{"id":1},{"id":2},{"id":4,"workTimeMult":100}]})", p));
  const auto issues = TableRanges::Check(p);
  // The index is the row's position, not its id: the entry with id 4 sits at index 3. Gaps in the
  // ids follow the row issues.
  EXPECT_EQ(Describe(issues), "passHelpers[3].workTimeMult=100; passHelpers=no entry with id 3; ");
  LogCapture log;
  EXPECT_FALSE(TableRanges::Report("guarantee_pass_data", issues));
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].find("guarantee_pass_data"), std::string::npos);
  EXPECT_NE(log.lines[0].find("workTimeMult = 100"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[1].find("cannot run"), std::string::npos) << log.lines[1];
}

}  // namespace
}  // namespace hotel::test
