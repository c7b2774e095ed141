/*
 * Builds a small game world on disk and in memory for tests of the data controllers. DataWorld
 * writes fixture tables and settings to a temporary assets folder, fixes the wall clock, then
 * creates an engine with one scene. Tests next call AddTables and AddSave, or Boot for both, and
 * drive time forward frame by frame. The fakes, the log capture and the DataTest fixture stand in
 * for process-wide services, which have to be put back after each test.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/MessageManager.h"
#include "data/BoostDataController.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/PassHelperController.h"
#include "platform/AccountService.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/RemoteConfig.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "support/TempDir.h"

namespace hotel::test {

// A remote configuration the test fills.
class FakeRemoteConfig : public RemoteConfig {
 public:
  // Set separately from values, so a test can offer values while the fetch still counts as
  // unfinished.
  bool fetched = false;
  std::map<std::string, std::string> values;
  bool FetchFinishedThisRun() const override { return fetched; }
  std::optional<std::string> GetValue(const std::string& key) const override {
    auto it = values.find(key);
    // An absent key is nullopt, which differs from a key stored with an empty text.
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> AllValues() const override { return values; }
};

class FakeAccount : public AccountService {
 public:
  bool loggedIn = true;
  std::vector<std::string> uploads;
  bool IsLoggedIn() const override { return loggedIn; }
  // Records the upload without looking at loggedIn, so a test can notice a post made while logged
  // out.
  void PostData(std::string_view json) override { uploads.emplace_back(json); }
};

// Collects the log while alive.
class LogCapture {
 public:
  LogCapture() {
    // The sink holds this object's address, so the capture must stay in place while installed. The
    // former sink is kept for the destructor; nested captures must therefore end in reverse order.
    previous_ = Log::SetSink([this](LogLevel, std::string_view text) { lines.emplace_back(text); });
  }
  ~LogCapture() { Log::SetSink(std::move(previous_)); }
  // Searches line by line, so a text spread over two log entries is not found.
  bool Contains(std::string_view part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  Log::Sink previous_;
};

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  // An output stream does not create folders, so the parents have to exist first.
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so the text is flushed before anyone
  // reads the file.
  std::ofstream(path, std::ios::binary) << text;
}
inline std::string ReadBytes(const std::filesystem::path& path) {
  // A missing file and an empty one both come back as an empty string.
  if (!std::filesystem::is_regular_file(path)) return {};
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// durations is the number of upgrade levels, and all per-level arrays get that same length:
// Room(1201, 3) has three prices, three durations and so on.
inline RoomData Room(int id, int durations) {
  RoomData r;
  r.id = id;
  r.name = "Room " + std::to_string(id);
  r.upgradePrices.assign(durations, 100);
  r.upgradeDuration.assign(durations, 10);
  r.checkInRewards.assign(durations, 10);
  r.checkoutReward.assign(durations, 15);
  r.ordersWaitTime.assign(durations, 12);
  return r;
}
// startLevel is the hotel level at which the machine starts; durations sizes the per-level arrays,
// as for rooms.
inline MachineData Machine(int id, int startLevel, int durations) {
  MachineData m;
  m.id = id;
  m.level = startLevel;
  m.name = "Machine " + std::to_string(id);
  m.upgradePrices.assign(durations, 100);
  m.upgradeDuration.assign(durations, 10);
  m.workTimes.assign(durations, 2.5f);
  m.count.assign(durations, 2);
  return m;
}
inline IngredientData Ingredient(int id, int durations) {
  IngredientData i;
  i.id = id;
  i.name = "Ingredient " + std::to_string(id);
  i.upgradePrices.assign(durations, 50);
  i.upgradeDuration.assign(durations, 5);
  i.golds.assign(durations, 7);
  return i;
}

// The small tables most tests play against:
//  hotel 1 "First Inn"  (requirement 10, 12 levels): room 1201 (3 levels), machines
//      1301 (starts at 1) and 1302 (starts at 2), ingredient 1401; recommendations
//      "3_1201_2-5_1201_3-3_1301_2";
//  hotel 2 "Second Inn" (requirement 6, 6 levels): room 1999 and machine 1999 share an id;
//  hotel 3 "Third Inn"  (3 levels), no items.
//  Six boosts: the five kinds unlocking at 1_3, 1_5, 2_5, 2_1, 3_1, and 6000000 at 1_1.
//  Helper entries 0..4.
struct FixtureTables {
  std::vector<HotelData> hotels;
  std::vector<LevelData> levels;
  BoostWrap boosts;
  PassHelper helpers;

  // Returns a new set by value, so a test can alter its copy before handing it to DataWorld.
  static FixtureTables Standard() {
    FixtureTables t;
    HotelData h1;
    // requirement is not assigned for this hotel, so it keeps the default of the record.
    h1.id = 1;
    h1.hotelName = "First Inn";
    h1.sceneName = "Hotel_1";
    h1.upgradeRecommends = "3_1201_2-5_1201_3-3_1301_2";
    h1.rooms = {Room(1201, 3)};
    h1.machines = {Machine(1301, 1, 5), Machine(1302, 2, 4)};
    h1.ingredients = {Ingredient(1401, 5)};
    HotelData h2;
    h2.id = 2;
    h2.requirement = 6;
    h2.hotelName = "Second Inn";
    h2.rooms = {Room(1999, 2)};
    h2.machines = {Machine(1999, 1, 3)};
    HotelData h3;
    h3.id = 3;
    h3.hotelName = "Third Inn";
    t.hotels = {h1, h2, h3};
    // The first element spells out std::pair because the type cannot be deduced from bare braces.
    // The counts give 12 + 6 + 3 = 21 levels.
    for (auto [chapter, count] : {std::pair{1, 12}, {2, 6}, {3, 3}})
      for (int id = 1; id <= count; ++id) {
        LevelData l;
        l.chapter = chapter;
        l.id = id;
        // Differs for each id within a chapter, so a test can tell which level it got: 2_5 has a
        // limit of 65.
        l.limitTime = 60 + id;
        t.levels.push_back(l);
      }
    auto boost = [](int id, const char* unlock) {
      BoostData b;
      b.id = static_cast<BoostType>(id);
      b.unlock = unlock;
      b.name = "boost " + std::to_string(id);
      return b;
    };
    t.boosts.boosts = {boost(1000000, "1_3"), boost(2000000, "1_5"), boost(3000000, "2_5"),
                       boost(4000000, "2_1"), boost(5000000, "3_1"), boost(6000000, "1_1")};
    for (int id = 0; id <= 4; ++id) {
      HelperData h;
      h.id = id;
      // Gives each helper its own value, from 0 for entry 0 to 40 for entry 4.
      h.speedMult = 10 * id;
      t.helpers.passHelpers.push_back(h);
    }
    return t;
  }
};

// An engine on a temporary assets folder and a temporary data folder, with the table
// controllers and the save controller in a scene. The wall clock is fixed.
class DataWorld {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr const char* kSaveKey = "Tk3pW9qLz";
  static inline const DateTime kNow{2024, 3, 10, 12, 0, 0};
  static constexpr int kLocalOffset = 3600;

  struct Options {
    // Passing a folder lets a second world start from a save that is already there. The world
    // keeps just the path, so the caller must keep the folder alive.
    std::filesystem::path dataDir;  // empty: a fresh temporary one
    std::string saveKey = kSaveKey;
  };

  DataWorld() : DataWorld(FixtureTables::Standard(), Options{}) {}
  explicit DataWorld(const FixtureTables& tables) : DataWorld(tables, Options{}) {}
  DataWorld(const FixtureTables& tables, Options options) {
    // The clock is fixed and the files are written before the engine exists, so its start-up
    // already sees the test's time, settings and tables.
    WallClock::SetFixed(kNow, kLocalOffset);
    WriteTables(tables);
    WriteText(assets_.path() / "settings.json", ToJson(SettingsWithKey(options.saveKey)));
    dataDir_ = options.dataDir.empty() ? data_.path() : options.dataDir;
    engine_ = std::make_unique<Engine>(EngineOptions{1, assets_.path(), dataDir_});
    scene_ = &engine_->Scenes().CreateScene("Boot");
  }
  ~DataWorld() {
    // The engine goes first so that its shutdown still runs on the fixed clock.
    engine_.reset();
    WallClock::ClearFixed();
  }

  static BuildSettings SettingsWithKey(const std::string& key) {
    BuildSettings s;
    s.saveKey = key;
    return s;
  }

  template <class T>
  void WriteTable(const std::string& resource, const T& record) {
    // resource is a path below the assets folder without its extension. Writing the same resource
    // again replaces the file, which has an effect only if it happens before the controllers read
    // it.
    WriteText(assets_.path() / (resource + ".json"), ToJson(record));
  }
  void WriteTables(const FixtureTables& t) {
    // File names come from the ids inside the records: chapter 2, id 5 becomes
    // LevelsData/level_2_5.json. Two records with equal ids would overwrite each other.
    for (const auto& h : t.hotels) WriteTable("HotelsData/Hotel" + std::to_string(h.id), h);
    for (const auto& l : t.levels)
      WriteTable("LevelsData/level_" + std::to_string(l.chapter) + "_" + std::to_string(l.id), l);
    WriteTable("boost_data", t.boosts);
    WriteTable("guarantee_pass_data", t.helpers);
  }

  // The table controllers, the bus and the event registry; then the save controller.
  void AddTables() {
    bus = scene_->CreateObject("MessageManager")->AddComponent<MessageManager>();
    hotels = scene_->CreateObject("HotelDataController")->AddComponent<HotelDataController>();
    levels = scene_->CreateObject("LevelDataController")->AddComponent<LevelDataController>();
    boosts = scene_->CreateObject("BoostDataController")->AddComponent<BoostDataController>();
    helpers = scene_->CreateObject("PassHelperController")->AddComponent<PassHelperController>();
    events = scene_->CreateObject("EventManager")->AddComponent<EventManager>();
    Frames(1);  // the level tables load on the first frame
  }
  DataController* AddSave() {
    // Separate from AddTables so a test can prepare files or services before the save controller
    // appears.
    data = scene_->CreateObject("DataController")->AddComponent<DataController>();
    return data;
  }
  // Tables, then the save, run until the save has loaded.
  void Boot() {
    AddTables();
    AddSave();
    // Two extra steps, about 0.033 s, make sure the load delay has passed despite rounding to
    // whole frames.
    RunFor(DataController::kLoadDelaySeconds + 2 * kStep);
    // A failed ASSERT leaves Boot but not the calling test, which continues unless it checks for
    // fatal failures itself.
    ASSERT_TRUE(data->gameData.has_value());
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(kStep);
  }
  void RunFor(double seconds) { engine_->RunFor(seconds, kStep); }

  // Marks levels won in the save.
  void Win(int chapter, int fromId, int toId) {
    // Both ends are included: Win(1, 1, 3) marks 1_1, 1_2 and 1_3, and a start above the end marks
    // nothing. The save must have been added beforehand.
    for (int id = fromId; id <= toId; ++id) {
      LevelState* s = data->GetLevelById(chapter, id);
      ASSERT_NE(s, nullptr) << chapter << "_" << id;
      // Changes the state in memory; this method does not write the save file.
      s->level = 1;
    }
  }

  Engine& engine() { return *engine_; }
  Scene& scene() { return *scene_; }
  const std::filesystem::path& assetsDir() const { return assets_.path(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  std::filesystem::path savePath() const { return dataDir_ / DataController::kFileName; }

  // These pointers are null until AddTables runs, and data until AddSave.
  MessageManager* bus = nullptr;
  HotelDataController* hotels = nullptr;
  LevelDataController* levels = nullptr;
  BoostDataController* boosts = nullptr;
  PassHelperController* helpers = nullptr;
  EventManager* events = nullptr;
  DataController* data = nullptr;

 private:
  // Declared before the engine so that both folders are destroyed after it; the order of these
  // members matters.
  TempDir assets_;
  TempDir data_;
  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
  Scene* scene_ = nullptr;
};

// Resets the process-wide services a test installs.
class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    remote = std::make_shared<FakeRemoteConfig>();
    RemoteConfig::SetCurrent(remote);
    // Cleared on both sides of a test, so entries left by code outside this fixture do not reach
    // it either.
    DataController::Dependants() = {};
  }
  void TearDown() override {
    RemoteConfig::SetCurrent(nullptr);
    AccountService::SetCurrent(nullptr);
    DataController::Dependants() = {};
  }
  // Shared with the tests, which can change its answers while the world is running.
  std::shared_ptr<FakeRemoteConfig> remote;
};

}  // namespace hotel::test
