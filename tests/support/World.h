#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameController.h"
#include "core/IMessageHandle.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "data/BoostDataController.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/PassHelperController.h"
#include "platform/ComponentRegistry.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/RecordJson.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "support/Recording.h"
#include "support/Tables.h"
#include "support/TempDir.h"

namespace hotel::test {

// Collects the steps of a scenario in the order they happen.
struct Journal {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Every message of the types it joined, in the order heard.
struct BusLog : IMessageHandle {
  std::vector<Message> heard;
  void Handle(const Message& m) override { heard.push_back(m); }
  int Count(PellMessageType t) const {
    int n = 0;
    for (const auto& m : heard) n += m.type == t;
    return n;
  }
};

// The one test world: an engine with one scene, stepped at 60 frames a second of virtual
// time, to which a test adds the game's pieces it needs. In memory by default; on files,
// it writes the tables and the build settings to a temporary assets folder, keeps the
// save in a temporary data folder and fixes the wall clock.
class World {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr const char* kSaveKey = "Tk3pW9qLz";
  static inline const DateTime kNow{2024, 3, 10, 12, 0, 0};
  static constexpr int kLocalOffset = 3600;

  struct Options {
    std::filesystem::path dataDir;  // empty: a fresh temporary one
    std::string saveKey = kSaveKey;
  };

  // In memory: no files, the real wall clock.
  World()
      : engine_(std::make_unique<Engine>(EngineOptions{})),
        engine(*engine_),
        scene(&engine.Scenes().CreateScene("Test")) {}
  // On files, with these tables.
  explicit World(const FixtureTables& tables) : World(tables, Options{}) {}
  World(const FixtureTables& tables, Options options)
      : engine_(Files(tables, options)), engine(*engine_), scene(&engine.Scenes().CreateScene("Boot")) {}
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  virtual ~World() {
    engine_.reset();
    if (onFiles_) WallClock::ClearFixed();
  }

  static BuildSettings SettingsWithKey(const std::string& key) {
    BuildSettings s;
    s.saveKey = key;
    return s;
  }

  // ---- the pieces, each a component on an object of its own name ----

  GameObject* Make(const std::string& name) { return scene->CreateObject(name); }
  template <class T>
  T* Add(const std::string& name) {
    return Make(name)->AddComponent<T>();
  }
  MessageManager* AddBus() { return bus = Add<MessageManager>("MessageManager"); }
  // What a level's rules read: the hotel, level and help tables.
  void AddLevelTables() {
    hotels = Add<HotelDataController>("HotelDataController");
    levels = Add<LevelDataController>("LevelDataController");
    helpers = Add<PassHelperController>("PassHelperController");
  }
  // The bus, every table controller and the event registry, and the first frame, on
  // which the level tables load.
  void AddTables() {
    AddBus();
    hotels = Add<HotelDataController>("HotelDataController");
    levels = Add<LevelDataController>("LevelDataController");
    boosts = Add<BoostDataController>("BoostDataController");
    helpers = Add<PassHelperController>("PassHelperController");
    events = Add<EventManager>("EventManager");
    Frames(1);
  }
  DataController* AddSave() { return data = save = Add<DataController>("DataController"); }
  GameController* AddSession() { return session = Add<GameController>("GameController"); }
  // The save's load delay and a few frames more: the tables have loaded and the save
  // has loaded or started a new game.
  void WaitForSave(int extraFrames = 2) { RunRealtime(DataController::kLoadDelaySeconds + extraFrames * kStep); }

  // Templates built with `registry` (register what they use before instantiating).
  TemplateLibrary& Templates() {
    if (!library) {
      library = TemplateLibrary::Of(engine);
      library->SetRegistry(&registry);
    }
    return *library;
  }

  // Sounds the game plays, by clip name, from now on (in `sounds`).
  void RecordSounds() { recording.Sounds(); }

  // ---- the clock ----

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }
  void RunRealtime(double seconds) { engine.RunFor(seconds, kStep); }
  // Frames until `seconds` of game time have passed since now.
  void RunGameTime(double seconds) {
    const double until = Time::time() + seconds;
    while (Time::time() < until - 1e-9) Frames(1);
  }

  // ---- the files (a world on files only) ----

  template <class T>
  void WriteTable(const std::string& resource, const T& record) {
    WriteText(assets_.path() / (resource + ".json"), ToJson(record));
  }
  void WriteTables(const FixtureTables& t) {
    for (const auto& h : t.hotels) WriteTable("HotelsData/Hotel" + std::to_string(h.id), h);
    for (const auto& l : t.levels)
      WriteTable("LevelsData/level_" + std::to_string(l.chapter) + "_" + std::to_string(l.id), l);
    WriteTable("boost_data", t.boosts);
    WriteTable("guarantee_pass_data", t.helpers);
  }
  const std::filesystem::path& assetsDir() const { return assets_.path(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  std::filesystem::path savePath() const { return dataDir_ / DataController::kFileName; }

  // The bus, the tables and the event registry, one frame for the level tables to load;
  // then the save, run until it has loaded.
  void Boot() {
    AddTables();
    AddSave();
    RunRealtime(DataController::kLoadDelaySeconds + 2 * kStep);
    ASSERT_TRUE(data->gameData.has_value());
  }
  // Marks levels won in the save.
  void Win(int chapter, int fromId, int toId) {
    for (int id = fromId; id <= toId; ++id) {
      LevelState* s = data->GetLevelById(chapter, id);
      ASSERT_NE(s, nullptr) << chapter << "_" << id;
      s->level = 1;
    }
  }

 private:
  std::unique_ptr<Engine> Files(const FixtureTables& tables, const Options& options) {
    onFiles_ = true;
    WallClock::SetFixed(kNow, kLocalOffset);
    WriteTables(tables);
    WriteText(assets_.path() / "settings.json", ToJson(SettingsWithKey(options.saveKey)));
    dataDir_ = options.dataDir.empty() ? data_.path() : options.dataDir;
    return std::make_unique<Engine>(EngineOptions{1, assets_.path(), dataDir_});
  }

 public:
  Journal j;  // before the engine: hooks still write to it while the engine shuts down
  Recording recording;
  std::vector<std::string>& sounds = recording.sounds;

 private:
  bool onFiles_ = false;
  TempDir assets_;
  TempDir data_;
  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;

 public:
  Engine& engine;
  Scene* scene;
  ComponentRegistry registry;
  TemplateLibrary* library = nullptr;

  MessageManager* bus = nullptr;
  HotelDataController* hotels = nullptr;
  LevelDataController* levels = nullptr;
  BoostDataController* boosts = nullptr;
  PassHelperController* helpers = nullptr;
  EventManager* events = nullptr;
  DataController* save = nullptr;
  DataController* data = nullptr;  // the save, by the name the save's own tests use
  GameController* session = nullptr;
};

// A test on a world in memory.
class WorldTest : public ::testing::Test, public World {};

}  // namespace hotel::test
