/*
 * Checks the shipped content in two ways: the .json files under the assets folder must parse with
 * nlohmann::json, and the Python validator must accept the folder as it stands. The parameterised
 * cases then copy the assets to a temporary folder, plant one fault in one file, and expect the
 * validator to exit with 1 and describe that fault. RunValidator starts the script as a child
 * process, gathers its output through a file and returns status and text together. An empty result
 * makes the calling test skip instead of fail.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It is passed to posix_spawnp so the child inherits
// the environment of the test.
extern char** environ;

namespace hotel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct ValidatorRun {
  // Stays -1 when there is no normal exit to report: the wait failed, or a signal ended the
  // script.
  int status = -1;  // exit status of the script
  std::string output;
};

// Reads the whole file without newline translation. A file that cannot be opened gives an empty
// string, so callers that must tell missing from empty have to check for existence first.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Runs the content validator on an assets folder. No shell is involved, so the
// paths need no quoting. Empty when python3 cannot be started.
std::optional<ValidatorRun> RunValidator(const fs::path& assets) {
  const fs::path script = fs::path(HOTEL_TEST_DIR) / "tools" / "validate_content.py";
  // ctest runs each case in its own process at the same time: one output file per process.
  const fs::path outFile = fs::path(testing::TempDir()) / ("validate_content_" + std::to_string(getpid()) + ".txt");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 1 must point at the file before descriptor 2 is duplicated from it. In the other
  // order stderr would keep the old stdout, and error text would be lost from the captured output.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);

  // argv needs pointers to writable characters, so each argument lives in a named string that
  // outlasts the spawn call. The closing nullptr marks the end of the list.
  std::string python = "python3";
  std::string scriptArg = script.string();
  std::string assetsFlag = "--assets";
  std::string assetsArg = assets.string();
  std::vector<char*> argv = {python.data(), scriptArg.data(), assetsFlag.data(), assetsArg.data(), nullptr};

  pid_t pid = 0;
  // The p variant looks python3 up on PATH. It returns an error number directly instead of setting
  // errno, and the file actions are destroyed on both outcomes before rc is examined.
  int rc = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return std::nullopt;

  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0) {
    // A signal can interrupt the wait while the child still runs, so EINTR retries. Other errors
    // return a run with status -1 rather than nullopt, which makes the tests fail instead of skip.
    if (errno != EINTR) return ValidatorRun{};
  }
  ValidatorRun run;
  // WEXITSTATUS has a meaning only after a normal exit, hence the WIFEXITED check first.
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  // The child has ended by now, so the file holds its complete output and can be deleted once
  // read.
  run.output = ReadText(outFile);
  fs::remove(outFile);
  // posix_spawnp reports a missing interpreter through exit status 127 on some libcs.
  if (run.status == 127 && run.output.empty()) return std::nullopt;
  return run;
}

// The engine reads the tables with this JSON library; it must accept every one of them.
TEST(ContentFiles, EveryTableParsesWithTheEngineReader) {
  int tables = 0;
  for (const auto& entry : fs::recursive_directory_iterator(HOTEL_SOURCE_ASSETS)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    ++tables;
    // With exceptions off, a syntax error yields a discarded value, for which is_object() is
    // false. The failure then names the file and the loop goes on to the remaining tables.
    json doc = json::parse(ReadText(entry.path()), nullptr, /*allow_exceptions=*/false);
    EXPECT_TRUE(doc.is_object()) << entry.path() << " is not a JSON object";
  }
  // Guards against an empty or wrong folder, where the loop would check nothing and pass: 3 hotels
  // + 3 * 20 levels + 2 single tables = 65. More files, such as scenes, are allowed.
  EXPECT_GE(tables, 65);  // three hotels, twenty levels each, boosts, helpers
}

TEST(ContentFiles, ShippedTablesPassValidation) {
  auto run = RunValidator(HOTEL_SOURCE_ASSETS);
  if (!run) GTEST_SKIP() << "python3 is not installed";
  EXPECT_EQ(run->status, 0) << run->output;
  // The leading space matters: without it "10 errors" would match too.
  EXPECT_NE(run->output.find(" 0 errors"), std::string::npos) << run->output;
}

// One planted fault per case: the validator must fail and say what is wrong.
struct PlantedFault {
  // Becomes part of the test name and of the temporary folder name, so it must be unique and use
  // only letters, digits or underscores.
  std::string name;
  std::string file;                     // relative to assets/
  // When set, this edit wins and the replacement strings are ignored.
  std::function<void(json&)> editJson;  // edit of a JSON table, or
  std::string replaceFrom, replaceTo;   // a text replacement (for CONTENT.md and broken JSON)
  std::string expected;                 // fragment of the error message
};

// GoogleTest prints parameters through this operator; without it a failing case would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const PlantedFault& f) { return os << f.name; }

class ContentValidatorFaults : public testing::TestWithParam<PlantedFault> {};

TEST_P(ContentValidatorFaults, AreReported) {
  const PlantedFault& fault = GetParam();
  const fs::path copy = fs::path(testing::TempDir()) / ("content_" + fault.name + "_" + std::to_string(getpid()));
  // Clears what an earlier process with the same id may have left. fs::copy has no overwrite
  // option here and would throw on an existing file.
  fs::remove_all(copy);
  fs::copy(HOTEL_SOURCE_ASSETS, copy, fs::copy_options::recursive);
  const fs::path target = copy / fault.file;
  ASSERT_TRUE(fs::exists(target)) << target;

  std::string text = ReadText(target);
  if (fault.editJson) {
    json doc = json::parse(text);
    fault.editJson(doc);
    // Writes the edited document back as valid JSON, so the validator gets past parsing and meets
    // the planted fault itself.
    text = doc.dump(2);
  } else {
    auto at = text.find(fault.replaceFrom);
    // If the shipped text has changed, the case stops here instead of running the validator on an
    // unedited copy. When found, only the first occurrence is replaced.
    ASSERT_NE(at, std::string::npos) << "fixture text not found: " << fault.replaceFrom;
    text.replace(at, fault.replaceFrom.size(), fault.replaceTo);
  }
  WriteText(target, text);

  auto run = RunValidator(copy);
  if (!run) GTEST_SKIP() << "python3 is not installed";
  // Python also exits with 1 on an uncaught exception, so the status alone proves little; the
  // message check below ties the failure to the planted fault.
  EXPECT_EQ(run->status, 1) << run->output;
  EXPECT_NE(run->output.find(fault.expected), std::string::npos) << "expected \"" << fault.expected << "\" in:\n"
                                                                 << run->output;
  fs::remove_all(copy);
}

const char* kLevel1 = "LevelsData/level_1_1.json";
const char* kHotel = "HotelsData/Hotel1.json";

// JSON edits leave the two replacement strings empty; text edits pass nullptr as the function.
// CatalogueDrift, for example, turns the unlock column of item 1303 from 3 into 4 in CONTENT.md,
// and expects "unlock 4 but the table says 3". The last lambda names each case after its fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentValidatorFaults,
    testing::Values(
        PlantedFault{"RoomNotOpenYet", kLevel1, [](json& j) { j["customers"][0]["roomId"] = 1205; }, "", "",
                     "only opens at level 9"},
        PlantedFault{"ProductNotMadeYet", "LevelsData/level_1_2.json",
                     [](json& j) { j["orders"][0]["orderIds"][0] = 1131; }, "", "", "is only made from level 11"},
        PlantedFault{"UnknownProduct", "LevelsData/level_1_5.json",
                     [](json& j) { j["orders"][0]["orderIds"] = json::array({4242}); }, "", "",
                     "4242 is not a product"},
        PlantedFault{"MisspelledField", "LevelsData/level_1_4.json",
                     [](json& j) {
                       // Taken by reference so the edit reaches the document. The value is copied
                       // to the misspelled key before the correct one is erased.
                       auto& c = j["customers"][0];
                       c["totalOrders"] = c["totalOrder"];
                       c.erase("totalOrder");
                     },
                     "", "", "unknown field \"totalOrders\""},
        PlantedFault{"WrongType", "LevelsData/level_1_3.json", [](json& j) { j["limitTime"] = "110"; }, "", "",
                     "limitTime: expected a 32-bit integer"},
        PlantedFault{"SceneNameMismatch", "LevelsData/level_1_7.json", [](json& j) { j["suffix"] = "7"; }, "", "",
                     "should be \"Hotel_1_7\""},
        PlantedFault{"UnreachableObjective", kLevel1, [](json& j) { j["objective"] = 100000; }, "", "",
                     "more than the level can give"},
        PlantedFault{"TooFewGuestsForSecondChance", kLevel1,
                     [](json& j) {
                       // Drops guests from the end until two remain, one below the minimum of 3 in
                       // the expected message.
                       auto& c = j["customers"];
                       while (c.size() > 2) c.erase(c.size() - 1);
                     },
                     "", "", "list at least 3"},
        PlantedFault{"StageWithoutMachine", "LevelsData/level_1_6.json",
                     [](json& j) { j["customers"][0]["preCheckIn"] = 1; }, "", "",
                     "preCheckIn needs a Fireplace or WelcomeGate"},
        PlantedFault{"PerLevelArrayTooShort", kHotel, [](json& j) { j["rooms"][0]["checkoutReward"].erase(3); }, "", "",
                     "checkoutReward has 3 entries, upgradeDuration has 4"},
        PlantedFault{"DuplicateItemId", kHotel, [](json& j) { j["machines"][1]["id"] = j["rooms"][0]["id"]; }, "", "",
                     "used twice"},
        PlantedFault{"RecommendBeforeUnlock", kHotel, [](json& j) { j["upgradeRecommends"] = "4_1306_2"; }, "", "",
                     "can only be upgraded after level 11"},
        PlantedFault{"MissingHelperRow", "guarantee_pass_data.json", [](json& j) { j["passHelpers"].erase(3); }, "", "",
                     "no entry for 3 losses"},
        PlantedFault{"MissingBoost", "boost_data.json",
                     [](json& j) {
                       auto& b = j["boosts"];
                       for (size_t i = 0; i < b.size(); ++i)
                         if (b[i]["id"] == 4000000) {
                           // Erasing shifts the later elements down, so the loop stops at once
                           // instead of continuing with a stale index.
                           b.erase(i);
                           break;
                         }
                     },
                     "", "", "boost Magic (4000000) is missing"},
        PlantedFault{"BrokenJson", "boost_data.json", nullptr, "\"boosts\": [", "\"boosts\": [[", "invalid JSON"},
        PlantedFault{"CatalogueDrift", "CONTENT.md", nullptr, "| 1303 | Grill | KebabMachine | 3 |",
                     "| 1303 | Grill | KebabMachine | 4 |", "unlock 4 but the table says 3"},
        PlantedFault{"StageMachineNotOpenYet", "LevelsData/level_2_2.json",
                     [](json& j) { j["customers"][0]["preCheckOut"] = 1; }, "", "",
                     "preCheckOut needs a SouvenirStall open at level 2"},
        PlantedFault{"RefillStationTakesTheWrongSupply", "CONTENT.md", nullptr,
                     "| 2308 | Souvenir Crate | SouvenirRefillMachine | 8 | 2160 | 2306 |",
                     "| 2308 | Souvenir Crate | SouvenirRefillMachine | 8 | 2100 | 2306 |", "is refilled by 2160"},
        PlantedFault{"NothingMakesTheSupply", "CONTENT.md", nullptr,
                     "| 2307 | Gift Workshop | KebabMachine | 8 | 2160 |",
                     "| 2307 | Gift Workshop | KebabMachine | 8 | 2110 |", "no machine makes supply 2160"},
        PlantedFault{"TwoMachinesForOneStage", "CONTENT.md", nullptr, "| 3305 | Flower Garden | FlowerGarden |",
                     "| 3305 | Flower Garden | Fireplace |", "all serve preCheckIn"},
        PlantedFault{"ServiceWithoutPicture", "CONTENT.md", nullptr, "| 2170 | Taxi Ride | 2170 | 2309 |",
                     "| 2171 | Taxi Ride | 2170 | 2309 |", "serves 2170, which is not listed under Services"},
        PlantedFault{"SceneMachineDriftsFromTheCatalogue", "scenes/Hotel_2.json",
                     [](json& j) {
                       // Changes the first component of the object found by name. If no object had
                       // that name, the scene would stay as shipped and the case would fail for
                       // want of an error.
                       for (auto& o : j["objects"])
                         if (o["name"] == "TaxiStand") o["components"][0]["itemId"] = 2600;
                     },
                     "", "", "TaxiStand: itemId 2600, the catalogue says 2170"},
        PlantedFault{"MorePottedFlowersThanTheShelfHolds", "LevelsData/level_3_8.json",
                     [](json& j) {
                       // The nested braces build an array with one object, [{"orderIds": [3170]}],
                       // which replaces the level's whole order list.
                       j["orders"] = json::array({{{"orderIds", {3170}}}});
                     },
                     "", "", "but the shelf holds 2 and nothing makes more"}),
    [](const testing::TestParamInfo<PlantedFault>& info) { return info.param.name; });

}  // namespace
}  // namespace hotel
