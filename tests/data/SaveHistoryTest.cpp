/*
 * Checks how a game start chooses among the saved generations and how saving moves them along. The
 * fixture writes two saves through a real World, then tests damage, remove or replace files and
 * boot a fresh World on the folder to see which progress loads. A save can be refused because it
 * does not decode, does not read cleanly or does not match the recorded digests while a recognised
 * older one exists. Two further tests kill a process during saves and flip random bits, to show
 * that progress does not vanish without a log line.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <set>

#include "data/DataTest.h"
#include "data/SaveFile.h"
#include "data/SaveHistory.h"
#include "platform/Utf16.h"

namespace hotel::test {
namespace {

namespace fs = std::filesystem;

// Converted once, on first use, because the key is held as UTF-8 while SaveFile takes UTF-16.
const std::u16string& Key() {
  static const std::u16string key = Utf16::FromUtf8(World::kSaveKey);
  return key;
}

// An unreadable save is recorded as a test failure and comes back as an empty string, so the
// caller's search then finds nothing.
std::string Json(const fs::path& file) {
  std::string error;
  auto json = SaveFile::Read(file, Key(), &error);
  EXPECT_TRUE(json) << error;
  return json.value_or("");
}

// Replaces the first `from` in the save's JSON and writes the file directly, as damage
// from outside would: no history step, no digest.
void EditSave(const fs::path& file, const std::string& from, const std::string& to) {
  std::string json = Json(file);
  const auto at = json.find(from);
  // If the pattern were absent the save would stay undamaged and a test could pass for the wrong
  // reason. The assertion leaves this helper alone; the calling test runs on, already marked as
  // failed.
  ASSERT_NE(at, std::string::npos) << from;
  json.replace(at, from.size(), to);
  std::string error;
  auto bytes = SaveFile::Encode(json, Key(), &error);
  ASSERT_TRUE(bytes) << error;
  WriteText(file, *bytes);
}

// Two saves in a data folder: an older one with 100 coins and one level won, the
// newest with 200 coins and two levels won.
class SaveHistoryTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // The chosen generation is shared state that outlives a World, so it is reset both here and in
    // TearDown to keep one test's choice from reaching the next.
    DataController::StartGeneration() = 0;
    World w(FixtureTables::Standard(), {dir_.path()});
    w.Boot();
    // SetCoin is what saves, and it stores the levels too, so the level has to be set first to
    // land in the same generation as its coins.
    w.data->gameData->levels[0].level = 1;
    w.data->SetCoin(100);
    w.data->gameData->levels[1].level = 1;
    w.data->SetCoin(200);
  }
  void TearDown() override {
    DataController::StartGeneration() = 0;
    DataTest::TearDown();
  }
  fs::path Newest() const { return dir_.path() / "data.dat"; }
  fs::path Older() const { return dir_.path() / "data.dat.1"; }
  // The name given to a file the first time it is kept aside; a second kept copy would get a
  // higher number.
  fs::path Kept(const fs::path& file) const { return file.string() + ".damaged-1"; }
  static int Wins(const GameData& g) { return g.GetTotalLevel(); }

  TempDir dir_;
};

TEST_F(SaveHistoryTest, EachSaveAgesTheGenerationsByOne) {
  EXPECT_NE(Json(Newest()).find("\"coin\":200"), std::string::npos);
  EXPECT_NE(Json(Older()).find("\"coin\":100"), std::string::npos);
  World w(FixtureTables::Standard(), {dir_.path()});
  w.Boot();
  // After six saves generation n holds 6 - n coins: the newest 6, the one before it 5. The two
  // saves from SetUp have been pushed further back.
  for (int coin = 1; coin <= 6; ++coin) w.data->SetCoin(coin);
  const SaveHistory history(Newest());
  for (int n = 0; n < SaveHistory::kGenerations; ++n)
    EXPECT_NE(Json(history.Generation(n)).find("\"coin\":" + std::to_string(6 - n)), std::string::npos) << n;
  EXPECT_FALSE(fs::exists(history.Generation(SaveHistory::kGenerations))) << "the oldest drops out";
}

// A save that decodes but does not read cleanly is kept aside and the earlier one loads.
TEST_F(SaveHistoryTest, ADamagedNewestSaveLoadsTheEarlierGenerationAndIsKept) {
  // Pairs a label with a function that ruins the newest save in place. The cases range from files
  // that cannot be decoded to a changed digit, which is valid JSON with a plausible value and is
  // given away just by its digest.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
  };
  const Case cases[] = {
      {"field renamed", [](const fs::path& f) { EditSave(f, "\"levels\"", "\"levelq\""); }},
      {"wrong type", [](const fs::path& f) { EditSave(f, "\"coin\":200", "\"coin\":\"abc\""); }},
      {"out of range", [](const fs::path& f) { EditSave(f, "\"coin\":200", "\"coin\":-200"); }},
      {"level state neither won nor open", [](const fs::path& f) { EditSave(f, "\"level\":1}", "\"level\":5}"); }},
      {"a digit changed", [](const fs::path& f) { EditSave(f, "\"coin\":200", "\"coin\":250"); }},
      {"truncated", [](const fs::path& f) { WriteText(f, ReadBytes(f).substr(0, ReadBytes(f).size() / 2)); }},
      {"huge", [](const fs::path& f) { fs::resize_file(f, SaveFile::MaxFileBytes + 1); }},
      {"pipe",
       [](const fs::path& f) {
         // Opening a pipe for reading blocks until a writer appears, so the loader has to look at
         // the file type first or the start would hang.
         fs::remove(f);
         ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
       }},
      {"folder",
       [](const fs::path& f) {
         fs::remove(f);
         // The inner folder makes it non-empty, so it cannot be disposed of with a plain remove
         // and has to be moved aside whole.
         fs::create_directories(f / "inside");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case works on its own copy, since booting and saving change the folder.
    TempDir copy;
    fs::copy(dir_.path(), copy.path(), fs::copy_options::recursive);
    const fs::path newest = copy.path() / "data.dat";
    c.damage(newest);
    // Decided before reading, because the test itself would hang on the pipe. For a pipe or folder
    // there are no bytes to compare later.
    const bool regular = fs::is_regular_file(fs::symlink_status(newest));
    const std::string damaged = regular ? ReadBytes(newest) : "";
    LogCapture log;
    World w(FixtureTables::Standard(), {copy.path()});
    w.Boot();
    EXPECT_EQ(w.data->Coin(), 100) << "the earlier generation";
    EXPECT_EQ(Wins(*w.data->gameData), 1);
    const fs::path kept = copy.path() / "data.dat.damaged-1";
    ASSERT_TRUE(fs::exists(fs::symlink_status(kept)));
    if (regular) {
      EXPECT_EQ(ReadBytes(kept), damaged) << "kept byte for byte";
    }
    // One line must name both the kept file and the generation loaded instead, so that a reader of
    // the log need not piece the event together.
    bool oneLineNamesBoth = false;
    for (const auto& line : log.lines)
      oneLineNamesBoth |= line.find(kept.string()) != std::string::npos &&
                          line.find((copy.path() / "data.dat.1").string()) != std::string::npos;
    EXPECT_TRUE(oneLineNamesBoth);
    EXPECT_FALSE(log.Contains(World::kSaveKey));
    // A further save ages the generations, which must not touch or rename the kept file.
    w.data->SetCoin(150);
    EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << "later saves leave the kept file alone";
  }
}

// The edit changes the digest as well as adding a field. Without removing the digest file, the
// older save would be recognised and preferred, as in the changed digit case above.
TEST_F(SaveHistoryTest, UnknownExtraFieldsAreStillIgnored) {
  EditSave(Newest(), "\"coin\":200", "\"coin\":200,\"futureField\":[1,{\"a\":2}]");
  // Not written by this game, but nothing older is trusted either once the digests go.
  fs::remove(dir_.path() / "data.dat.sums");
  World w(FixtureTables::Standard(), {dir_.path()});
  w.Boot();
  EXPECT_EQ(w.data->Coin(), 200);
  EXPECT_FALSE(fs::exists(Kept(Newest())));
}

TEST_F(SaveHistoryTest, WhenNoGenerationIsUsableANewGameStartsAndAllAreKept) {
  EditSave(Newest(), "\"levels\"", "\"levelz\"");
  // The two generations fail in different ways: the newest decodes but lacks an expected field,
  // while this one does not decode at all.
  WriteText(Older(), "garbage");
  LogCapture log;
  World w(FixtureTables::Standard(), {dir_.path()});
  w.Boot();
  EXPECT_EQ(w.data->Coin(), 0);
  EXPECT_EQ(Wins(*w.data->gameData), 0);
  EXPECT_TRUE(fs::exists(Kept(Newest())));
  EXPECT_TRUE(fs::exists(Kept(Older())));
  EXPECT_TRUE(log.Contains("starting a new game"));
}

TEST_F(SaveHistoryTest, ThePlayerCanStartFromAnEarlierGeneration) {
  DataController::StartGeneration() = 1;
  {
    World w(FixtureTables::Standard(), {dir_.path()});
    w.Boot();
    EXPECT_EQ(w.data->Coin(), 100);
    // Saving after starting from generation 1 makes 101 the newest and pushes the 200 save to
    // place 1 and the 100 save to place 2.
    w.data->SetCoin(101);
  }
  // The newer save was not lost: it is one generation older now.
  EXPECT_NE(Json(dir_.path() / "data.dat.1").find("\"coin\":200"), std::string::npos);
  EXPECT_NE(Json(dir_.path() / "data.dat.2").find("\"coin\":100"), std::string::npos);
}

TEST_F(SaveHistoryTest, AMissingNewestSaveLoadsTheEarlierOne) {
  fs::remove(Newest());
  World w(FixtureTables::Standard(), {dir_.path()});
  w.Boot();
  EXPECT_EQ(w.data->Coin(), 100);
}

TEST_F(SaveHistoryTest, AChangedSaveIsTrustedWhenNothingBetterExists) {
  // A save copied in by hand over a folder whose history is gone.
  EditSave(Newest(), "\"coin\":200", "\"coin\":300");
  // The changed digit case above falls back because a recognised older save exists. Here there is
  // none, so the save with the unknown digest is loaded and is not moved aside.
  fs::remove(Older());
  World w(FixtureTables::Standard(), {dir_.path()});
  w.Boot();
  EXPECT_EQ(w.data->Coin(), 300);
  EXPECT_FALSE(fs::exists(Kept(Newest())));
}

// A process killed at any moment of a save leaves every generation old or new, whole.
TEST(SaveHistoryKill, AKilledSaveLeavesEveryFileWholeAndRecognised) {
  std::mt19937 random(std::random_device{}());
  for (int round = 0; round < 25; ++round) {
    TempDir dir;
    const fs::path file = dir.path() / "data.dat";
    // The number fixes the whole text, padding included, so the right content can be rebuilt from
    // the coin value alone. For 3 it is {"coin":3,"pad":"xxx"}.
    auto content = [](int i) {
      return "{\"coin\":" + std::to_string(i) + ",\"pad\":\"" + std::string(i % 4000, 'x') + "\"}";
    };
    // Written before the fork, so a newest save exists however early the child is killed.
    ASSERT_TRUE(SaveFile::Write(file, content(0), Key(), nullptr));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      // The child never leaves this loop, so it cannot go on to run the parent's checks; the kill
      // is what ends it.
      for (int i = 1;; ++i) {
        SaveFile::Write(file, content(i), Key(), nullptr);
        if (i == 3) (void)!::write(ready[1], "x", 1);
      }
    }
    ::close(ready[1]);
    char c;
    // Waits until the child has finished three saves, so that older generations exist and the kill
    // falls among steady saving. The parent's write end is closed first, so a child that died
    // early gives end of file instead of a hang.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::usleep(std::uniform_int_distribution<int>(0, 20000)(random));
    ::kill(child, SIGKILL);
    // Waiting for the child guarantees that it has stopped writing before the files are examined.
    int status = 0;
    ::waitpid(child, &status, 0);

    const SaveHistory history(file);
    for (int n = 0; n < SaveHistory::kGenerations; ++n) {
      const fs::path g = history.Generation(n);
      // An older place may be empty if the kill came between steps, but the newest must exist at
      // every moment.
      if (n > 0 && !fs::exists(g)) continue;
      std::string error;
      // Reading and decoding are separate here because the digest check below needs the raw bytes.
      const auto bytes = SaveFile::ReadBytes(g, &error);
      ASSERT_TRUE(bytes) << g << ": " << error;
      const auto json = SaveFile::Decode(*bytes, Key(), &error);
      ASSERT_TRUE(json) << g << ": " << error;
      // The text {"coin": is eight characters long, so the number starts at index 8 and stoi stops
      // at the comma.
      const int coin = std::stoi(json->substr(8));
      EXPECT_EQ(*json, content(coin)) << g;
      // Whichever step was cut short, a file that is in place must already have its digest on
      // record, or the next start could take it for a foreign one.
      EXPECT_EQ(history.OriginOf(*bytes), SaveHistory::Origin::Written) << g;
    }
  }
}

}  // namespace
}  // namespace hotel::test

namespace hotel::test {
namespace {

// Single bit flips anywhere in the newest save: every start either loads the same
// progress or the earlier generation and says so. HOTEL_SAVE_FLIPS sets how many.
TEST_F(SaveHistoryTest, NoBitFlipLosesProgressSilently) {
  const char* env = std::getenv("HOTEL_SAVE_FLIPS");
  // Text that is not a number counts as 0 and is raised to 1, so at least one flip is tried.
  const int flips = env ? std::max(1, std::atoi(env)) : 200;
  auto boot = [](const fs::path& folder, LogCapture* log) {
    World w(FixtureTables::Standard(), {folder});
    w.Boot();
    (void)log;
    return ToJson(*w.data->gameData);
  };
  // The two baselines are what an undamaged start loads and what loads once the newest save is
  // gone. They must differ, or the outcomes below could not be told apart.
  const std::string newest = boot(dir_.path(), nullptr);
  std::string earlier;
  {
    TempDir copy;
    fs::copy(dir_.path(), copy.path(), fs::copy_options::recursive);
    fs::remove(copy.path() / "data.dat");
    earlier = boot(copy.path(), nullptr);
  }
  ASSERT_NE(newest, earlier);
  const std::string original = ReadBytes(Newest());
  // A fixed seed makes the same flips happen in each run with the same count.
  std::mt19937 random(20261224);
  int same = 0, older = 0, lost = 0;
  for (int i = 0; i < flips; ++i) {
    TempDir copy;
    fs::copy(dir_.path(), copy.path(), fs::copy_options::recursive);
    std::string bytes = original;
    const auto at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
    // XOR with a single set bit changes just that bit: 0x06 with bit 3 becomes 0x0E. The digest
    // file is left alone, so the change can be noticed.
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << std::uniform_int_distribution<int>(0, 7)(random)));
    WriteText(copy.path() / "data.dat", bytes);
    LogCapture log;
    const std::string loaded = boot(copy.path(), &log);
    // A flip may leave the loaded progress unchanged, and that counts as success. Falling back to
    // the earlier save counts only if the log says so; a silent fallback ends up among the lost.
    if (loaded == newest) ++same;
    else if (loaded == earlier && log.Contains("loaded the earlier save"))
      ++older;
    else {
      ++lost;
      // Reports the offset and carries on, so one run shows all the flips that fail.
      ADD_FAILURE() << "flip of bit at byte " << at << " lost progress silently";
    }
  }
  std::printf("bit flips: %d, same progress: %d, earlier generation (logged): %d, lost: %d\n", flips, same, older,
              lost);
  EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace hotel::test
