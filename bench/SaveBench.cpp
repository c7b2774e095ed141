// The save's cost: one write of a full save, and one read with its reconciliation.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "data/BoostDataController.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/SaveFile.h"
#include "data/Utils.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/Utf16.h"

namespace hotel {
namespace {

// Parent folders are created first because an ofstream does not make them. Binary mode keeps the
// bytes as given, and the temporary stream closes the file at the end of the statement, so it can
// be read right after the call.
void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Three hotels of 20 items each (rooms, ingredients, machines), 20 levels each, five
// boosts; a save with every item upgraded, every level state and a few event records.
class SaveWorld {
 public:
  SaveWorld() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("hotel-bench-" + std::to_string(rd()));
    const auto assets = root_ / "assets";
    BuildSettings settings;
    settings.saveKey = "Bn4ch9Key";
    Write(assets / "settings.json", ToJson(settings));
    // Runs on across the hotels so no two items share an id: 1000 to 1019 for the first, 1020 to
    // 1039 for the second, 1040 to 1059 for the third.
    int nextId = 1000;
    for (int h = 1; h <= 3; ++h) {
      HotelData hotel;
      hotel.id = h;
      hotel.hotelName = "Hotel " + std::to_string(h);
      for (int i = 0; i < 20; ++i) {
        const int id = nextId++;
        // Takes the common ItemData part by reference, so one lambda serves rooms, ingredients and
        // machines; each price and duration list has five entries.
        auto fill = [&](ItemData& item) {
          item.id = id;
          item.name = "Item " + std::to_string(id);
          item.upgradePrices = {0, 100, 200, 400, 800};
          item.upgradeDuration = {0, 5, 10, 30, 60};
        };
        // The remainder deals out the kinds in turn: of 20 items, 7 become rooms (0, 3, ... 18), 7
        // ingredients (1, 4, ... 19) and 6 machines (2, 5, ... 17).
        if (i % 3 == 0) {
          RoomData r;
          fill(r);
          r.checkInRewards = r.checkoutReward = r.ordersWaitTime = {10, 12, 14, 16, 18};
          hotel.rooms.push_back(r);
        } else if (i % 3 == 1) {
          IngredientData g;
          fill(g);
          g.golds = {5, 6, 7, 8, 9};
          hotel.ingredients.push_back(g);
        } else {
          MachineData m;
          fill(m);
          m.workTimes = {3, 2.8f, 2.6f, 2.4f, 2.2f};
          m.count = {1, 2, 2, 3, 3};
          hotel.machines.push_back(m);
        }
      }
      Write(assets / "HotelsData" / ("Hotel" + std::to_string(h) + ".json"), ToJson(hotel));
      for (int l = 1; l <= 20; ++l) {
        LevelData level;
        level.chapter = h;
        level.id = l;
        level.customers.resize(12);
        Write(assets / "LevelsData" / ("level_" + std::to_string(h) + "_" + std::to_string(l) + ".json"),
              ToJson(level));
      }
    }
    BoostWrap boosts;
    for (int b = 1; b <= 5; ++b) boosts.boosts.push_back({static_cast<BoostType>(b * 1000000), "1_1", "boost"});
    Write(assets / "boost_data.json", ToJson(boosts));

    // Made only once the asset files are on disk; its assets and data folders both lie under
    // root_, so one removal clears them.
    engine_ = std::make_unique<Engine>(EngineOptions{1, assets, root_ / "data"});
    Scene& scene = engine_->Scenes().CreateScene("Bench");
    hotels = scene.CreateObject("h")->AddComponent<HotelDataController>();
    scene.CreateObject("l")->AddComponent<LevelDataController>();
    scene.CreateObject("b")->AddComponent<BoostDataController>();
    data = scene.CreateObject("d")->AddComponent<DataController>();
    // Gives the new controllers their frames before gameData is dereferenced below.
    engine_->RunFor(0.6);
    GameData& g = *data->gameData;
    for (auto& item : g.items) item.level = 3, item.timeStamp = 771234567.5;
    // Steps by two, so entries 0, 2, 4 and so on get level 1 while the ones between keep what they
    // had, which mixes the states.
    for (std::size_t i = 0; i < g.levels.size(); i += 2) g.levels[i].level = 1;
    for (int e = 1; e <= 4; ++e) g.eventProgresses.push_back({300000 + e});
    g.tutorialsData = {1, 2, 3, 4, 5, 6, 7, 8};
    data->SaveData();
  }
  // The engine goes first, while its folders still exist; left to member destruction, it would
  // outlive them. The error code keeps a failed removal from throwing out of the destructor.
  ~SaveWorld() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Both pointers are borrowed from scene objects inside engine_ and dangle once it is reset.
  HotelDataController* hotels = nullptr;
  DataController* data = nullptr;

 private:
  std::filesystem::path root_;
  std::unique_ptr<Engine> engine_;
};

// Built on the first call and shared from then on, so a benchmark starts with the gameData an
// earlier one left. Callers fetch it before their timing loop to keep the set-up out of the
// measurement.
SaveWorld& World() {
  static SaveWorld* world = [] {
    Log::SetQuiet(true);
    return new SaveWorld();
  }();
  return *world;
}

void SaveData(benchmark::State& state) {
  auto& w = World();
  for (auto _ : state) w.data->SaveData();
  state.counters["items"] = static_cast<double>(w.data->gameData->items.size());
  state.counters["levels"] = static_cast<double>(w.data->gameData->levels.size());
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(w.data->dataPath));
}
BENCHMARK(SaveData)->Unit(benchmark::kMicrosecond);

// The same without the disk: JSON, scrambling and the record stream.
void SaveDataEncodeOnly(benchmark::State& state) {
  auto& w = World();
  for (auto _ : state) {
    // The text becomes UTF-16 before it is combined with KEY, and the result is then wrapped as a
    // record string.
    auto bytes =
        SaveFile::EncodeNrbfString(Utils::XOROperator(Utf16::FromUtf8(ToJson(*w.data->gameData)), w.data->KEY));
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(SaveDataEncodeOnly)->Unit(benchmark::kMicrosecond);

void LoadDataAndUpdateGamedata(benchmark::State& state) {
  auto& w = World();
  w.data->SaveData();
  for (auto _ : state) {
    const bool loaded = w.data->LoadData();
    if (!loaded) state.SkipWithError("the save did not load");
  }
  state.counters["items"] = static_cast<double>(w.data->gameData->items.size());
}
BENCHMARK(LoadDataAndUpdateGamedata)->Unit(benchmark::kMicrosecond);

void UpdateGamedataOnly(benchmark::State& state) {
  auto& w = World();
  // A full copy, since UpdateGamedata works on the live object and later iterations would
  // otherwise start from data already reconciled.
  const GameData saved = *w.data->gameData;
  for (auto _ : state) {
    // Restoring the copy stays outside the measured time.
    state.PauseTiming();
    *w.data->gameData = saved;
    state.ResumeTiming();
    w.data->UpdateGamedata();
  }
}
BENCHMARK(UpdateGamedataOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hotel
