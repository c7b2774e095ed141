/*
 * Checks how a save is found, loaded and replaced when the game starts. Most tests prepare a data
 * folder, build a World on it and let more than half a second pass, since the load waits that long
 * after the controller registers. Tests that need a restart run one World in an inner block, so
 * that it is gone before the next opens the same folder. An unusable file is moved aside, and a
 * failed or interrupted write must leave the earlier save loadable.
 */
#include <gtest/gtest.h>

#include "data/DataTest.h"
#include "data/SaveFile.h"
#include "data/Utils.h"
#include "platform/Utf16.h"
#include "support/FileSizeLimit.h"
#include "support/World.h"

namespace hotel::test {
namespace {

class SaveStartUp : public DataTest {};

// A save as an older build wrote it: in place, so a longer earlier save leaves its tail.
std::string HandcraftedFile(const GameData& g, const std::u16string& key, const std::string& tail) {
  // Only the JSON is scrambled and wrapped in a string record; the tail goes behind it raw, as
  // leftover bytes would lie there.
  return SaveFile::EncodeNrbfString(Utils::XOROperator(Utf16::FromUtf8(ToJson(g)), key)) + tail;
}

// A reconciled record (a new game lists an id shared by two item kinds twice).
GameData SampleProgress(DataController& data) {
  // Merging first matters: with 1999 still listed twice, the next load would drop one and the JSON
  // comparisons would fail. The values set below differ from a new game's, so a field lost on the
  // way shows up.
  data.UpdateGamedata();
  GameData g = *data.gameData;
  g.coin = 4321;
  g.gem = 17;
  g.heart = 2;
  g.lostCount = 3;
  g.heartTimeStamp = 771234567.25;
  g.unlimitedHeartDuration = 600;
  g.items[0].level = 3;
  g.items[0].timeStamp = 771230000.5;
  g.levels[0].level = 1;
  g.levels[1].level = 1;
  g.boosts[2] = {3000000, 7, false};
  g.tutorialsData = {3, 9, 12};
  g.dayPlayed = {20240309, 20240310};
  g.eventProgresses = {{300001}, {300002}};
  return g;
}

TEST_F(SaveStartUp, LoadsHalfASecondAfterRegistrationThenStartsTheDependantsInOrder) {
  World w{FixtureTables::Standard()};
  w.AddTables();
  Journal j;
  // The hooks go in before AddSave, ahead of the load that calls them. Each records what is ready
  // at that moment: the event data before the first hook, the current level only after the push
  // hook.
  auto& hooks = DataController::Dependants();
  hooks.loadPlayerClassify = [&] {
    j.Add(std::string("classify, events initialised: ") + (w.events->hasInit ? "yes" : "no"));
  };
  hooks.loadAdsData = [&] { j.Add("ads"); };
  hooks.initLocalPush = [&] {
    j.Add(std::string("push, current level set: ") + (w.levels->currentLevel ? "yes" : "no"));
  };
  hooks.initializeEvents = [&] {
    j.Add(std::string("events, current level set: ") + (w.levels->currentLevel ? "yes" : "no"));
  };
  DataController* data = w.AddSave();
  EXPECT_EQ(data->dataPath, w.dataDir() / "data.dat");
  EXPECT_EQ(data->KEY, Utf16::FromUtf8(World::kSaveKey)) << "from the build settings";
  w.RunRealtime(0.45);
  EXPECT_FALSE(data->gameData) << "not before 500 ms";
  EXPECT_TRUE(j.lines.empty());
  w.RunRealtime(0.1);
  ASSERT_TRUE(data->gameData);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"classify, events initialised: yes", "ads",
                                                "push, current level set: no", "events, current level set: yes"}));
  EXPECT_EQ(w.levels->currentLevel->id, 1);
  EXPECT_FALSE(std::filesystem::exists(w.savePath())) << "a new game is written by its first save";
}

TEST_F(SaveStartUp, RegisteredWithItsSceneTheLoadStillStarts) {
  // Singletons of a loading scene register before the scene is active.
  World w{FixtureTables::Standard()};
  w.AddTables();
  w.engine.Scenes().SetBuilder([](const std::string&, Scene& scene) {
    scene.CreateObject("DataController")->AddComponent<DataController>();
    return true;
  });
  ASSERT_NE(w.engine.Scenes().LoadSceneNow("Menu", LoadSceneMode::Additive), nullptr);
  w.RunRealtime(0.6);
  ASSERT_NE(DataController::TryInstance(), nullptr);
  EXPECT_TRUE(DataController::TryInstance()->gameData);
}

TEST_F(SaveStartUp, RoundTripThroughTheFileKeepsEveryField) {
  TempDir root;
  const auto dataDir = root.path() / "not/yet/there";  // a first run's data folder
  std::string written;
  {
    // The folder does not exist yet, so the save has to create the whole path. Comparing the full
    // JSON also catches a field that the reconciling on load would alter.
    World w(FixtureTables::Standard(), {dataDir});
    w.Boot();
    *w.data->gameData = SampleProgress(*w.data);
    w.data->SaveData();
    written = ToJson(*w.data->gameData);
  }
  World w(FixtureTables::Standard(), {dataDir});
  w.Boot();
  EXPECT_EQ(ToJson(*w.data->gameData), written);
}

TEST_F(SaveStartUp, StaleBytesAfterTheEndRecordAreIgnored) {
  TempDir dataDir;
  GameData progress;
  {
    // This world only supplies a reconciled record; it is closed before the file is written by
    // hand.
    World w(FixtureTables::Standard(), {dataDir.path()});
    w.Boot();
    progress = SampleProgress(*w.data);
  }
  // The tail of a longer, older save: more JSON and another end record.
  WriteText(dataDir.path() / "data.dat",
            HandcraftedFile(progress, Utf16::FromUtf8(World::kSaveKey), "\"coin\":999}]}\x0b\x0b garbage"));
  World w(FixtureTables::Standard(), {dataDir.path()});
  w.Boot();
  EXPECT_EQ(ToJson(*w.data->gameData), ToJson(progress));
  EXPECT_FALSE(std::filesystem::exists(dataDir.path() / "data.dat.damaged-1"));
}

TEST_F(SaveStartUp, KeysThatScrambleIntoSurrogatesStillRoundTrip) {
  // XOR with an ASCII unit changes only the low seven bits, so a surrogate in the key gives a
  // surrogate in the file: '{' (0x7B) under 0xD83D becomes 0xD846. Text conversion on the way to
  // disk would damage such units when they stand alone.
  struct {
    const char* name;
    std::u16string key;
    bool fromSettings;
  } cases[] = {
      // Emoji keep their pairs: the file holds surrogate pairs other than the key's.
      {"emoji in the settings", Utf16::FromUtf8("\xF0\x9F\x98\x80k\xF0\x9F\x8D\x95q\xE2\x82\xAC"), true},
      // Split pairs: the file holds lone surrogates.
      {"lone surrogates", std::u16string{u'\xDC00', u'a', u'\xD800', u'b', u'c', u'd', u'e', u'f', u'\xDBFF'}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dataDir;
    const World::Options options{dataDir.path(), c.fromSettings ? Utf16::ToUtf8(c.key) : "unused-1"};
    // Used in place of Boot because a key with lone surrogates has no UTF-8 form and cannot come
    // from the settings. KEY is overwritten after AddSave but before the half second is up, when
    // the load reads the file.
    auto boot = [&](World& w) {
      w.AddTables();
      w.AddSave();
      if (!c.fromSettings) w.data->KEY = c.key;
      ASSERT_EQ(w.data->KEY, c.key);
      w.RunRealtime(0.6);
      ASSERT_TRUE(w.data->gameData);
    };
    std::string written;
    {
      World w(FixtureTables::Standard(), options);
      boot(w);
      *w.data->gameData = SampleProgress(*w.data);
      w.data->SaveData();
      written = ToJson(*w.data->gameData);
    }
    std::string error;
    auto scrambled = SaveFile::DecodeNrbfString(ReadBytes(dataDir.path() / "data.dat"), &error);
    ASSERT_TRUE(scrambled) << error;
    int surrogates = 0;
    for (char16_t u : *scrambled) surrogates += u >= 0xD800 && u <= 0xDFFF;
    EXPECT_GT(surrogates, 100) << "the case this test is for";
    EXPECT_EQ(Utf16::ToUtf8(Utils::XOROperator(*scrambled, c.key)), written);
    World w(FixtureTables::Standard(), options);
    boot(w);
    EXPECT_EQ(ToJson(*w.data->gameData), written);
    EXPECT_FALSE(std::filesystem::exists(dataDir.path() / "data.dat.damaged-1"));
  }
}

// ---- a save that cannot be used ----

TEST_F(SaveStartUp, AnUnusableSaveIsKeptAsideBeforeTheNewGameStarts) {
  const std::u16string key = Utf16::FromUtf8(World::kSaveKey);
  const std::string valid = SaveFile::EncodeNrbfString(Utils::XOROperator(u"{\"coin\":5}", key));
  // Each case fails at a different stage: no string record, no bytes, a record without its end,
  // text that is not JSON, JSON that is not an object, and no file at all. The first gives its
  // length, 11, because a plain C string would stop at the zero byte.
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"random bytes", std::string("\x13\x37\xff\x00garbage", 11)},
      {"empty file", ""},
      {"cut short", valid.substr(0, valid.size() - 4)},
      {"scrambled with another key", SaveFile::EncodeNrbfString(Utils::XOROperator(u"{\"coin\":5}", u"otherkey1"))},
      {"not an object", SaveFile::EncodeNrbfString(Utils::XOROperator(u"[1,2,3]", key))},
      {"a folder in its place", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dataDir;
    const auto path = dataDir.path() / "data.dat";
    // The inner x makes data.dat a folder with content, so it has to be moved as a whole; it could
    // not simply be replaced by a file.
    if (std::string_view(c.name) == "a folder in its place") std::filesystem::create_directories(path / "x");
    else
      WriteText(path, c.bytes);
    LogCapture log;
    World w(FixtureTables::Standard(), {dataDir.path()});
    w.Boot();
    EXPECT_EQ(w.data->gameData->coin, 0) << "a new game";
    EXPECT_EQ(w.data->gameData->items.size(), 6u);
    const auto kept = dataDir.path() / "data.dat.damaged-1";
    ASSERT_TRUE(std::filesystem::exists(kept));
    if (std::filesystem::is_regular_file(kept)) {
      EXPECT_EQ(ReadBytes(kept), c.bytes) << "kept as it was";
    }
    EXPECT_TRUE(log.Contains(kept.string())) << "the log says where it went";
    EXPECT_FALSE(log.Contains(World::kSaveKey)) << "the key is never logged";
    w.data->SetCoin(50);
    EXPECT_EQ(ReadBytes(kept).size(), std::filesystem::is_regular_file(kept) ? c.bytes.size() : 0u)
        << "the new game's save leaves the kept file alone";
    // The save is a regular file again even where a folder stood, which shows the old one was
    // moved and not copied.
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
  }
}

TEST_F(SaveStartUp, AFailedWriteLeavesThePreviousSaveWhole) {
  TempDir dataDir;
  World w(FixtureTables::Standard(), {dataDir.path()});
  w.Boot();
  w.data->SetCoin(111);
  const std::string before = ReadBytes(w.savePath());
  LogCapture log;
  {
    // The block confines the limit to this one save. The new bytes must not reach the real file
    // before they are complete, or the comparison below would find it cut.
    FileSizeLimit full(16);  // the disk is full
    w.data->SetCoin(222);
  }
  EXPECT_TRUE(log.Contains("save not written"));
  EXPECT_FALSE(log.Contains(World::kSaveKey));
  EXPECT_EQ(ReadBytes(w.savePath()), before);
  EXPECT_TRUE(w.data->isDataDirty) << "the cloud copy may still carry it";
}

TEST_F(SaveStartUp, AWriteInterruptedBeforeItsRenameLeavesThePreviousSaveToLoad) {
  TempDir dataDir;
  {
    World w(FixtureTables::Standard(), {dataDir.path()});
    w.Boot();
    w.data->SetCoin(333);
  }
  // What a crash mid-write leaves: half a temporary file beside the real one.
  const auto path = dataDir.path() / "data.dat";
  const std::string whole = ReadBytes(path);
  // TempPathFor puts the half file exactly where the next save writes its own, so saving 334 has
  // to overwrite it.
  WriteText(SaveFile::TempPathFor(path), whole.substr(0, whole.size() / 2));
  {
    World w(FixtureTables::Standard(), {dataDir.path()});
    w.Boot();
    EXPECT_EQ(w.data->Coin(), 333);
    w.data->SetCoin(334);
  }
  World again(FixtureTables::Standard(), {dataDir.path()});
  again.Boot();
  EXPECT_EQ(again.data->Coin(), 334) << "the leftover does not block later saves";
}

TEST_F(SaveStartUp, WithoutADataFolderTheGameRunsInMemory) {
  World w{FixtureTables::Standard()};
  // An engine with no data folder.
  Engine bare(EngineOptions{1, w.assetsDir(), {}});
  Scene& scene = bare.Scenes().CreateScene("Boot");
  auto* data = scene.CreateObject("DataController")->AddComponent<DataController>();
  bare.RunFor(0.6);
  ASSERT_TRUE(data->gameData);
  EXPECT_TRUE(data->dataPath.empty());
  data->SetCoin(5);
  EXPECT_EQ(data->Coin(), 5);
}

}  // namespace
}  // namespace hotel::test
