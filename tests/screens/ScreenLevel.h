#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/common/LevelRunner.h"
#include "core/GameController.h"
#include "core/MessageManager.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "gameplay/CustomerFactory.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/Text.h"
#include "screens/level/ScreenServices.h"
#include "support/Recording.h"
#include "support/TempDir.h"
#include "tutorials/TutorialEvents.h"

namespace hotel::test {

// A level of the first hotel played through its screens: the shipped assets in a
// temporary folder, the hotel's scene built on the level screens, and the level under
// test replaced by a file written for each case. The engine is the level runner's, as the
// game plays it; what the game sends out is recorded as in every test world (an error in
// the log fails the test), and so are scene loads.
class ScreenLevel : public ::testing::Test {
 protected:
  using Json = nlohmann::json;
  static constexpr const char* kMain = "LevelCanvas/MainStates";
  static constexpr const char* kSub = "LevelCanvas/SubStates";
  static constexpr double kStep = 1.0 / 60.0;

  ScreenLevel() {
    namespace fs = std::filesystem;
    const fs::path source(HOTEL_SOURCE_ASSETS);
    for (const auto& entry : fs::directory_iterator(source))
      fs::copy(entry.path(), dir.path() / entry.path().filename(), fs::copy_options::recursive);
    UseScreensInHotelScene();
    recording.CaptureLog(true);
    ScreenServices::Reset();
    ScreenServices::Current().loadScene = [this](const std::string& scene, bool saveFirst) {
      loads.push_back(scene + (saveFirst ? "+save" : ""));
    };
    recording.Sounds();
    recording.Events();
  }

  ~ScreenLevel() override {
    runner.reset();
    ScreenServices::Reset();
  }

  // The hotel's scene file made to stand on the screens, as the level scene will.
  void UseScreensInHotelScene() {
    const auto path = dir.path() / "scenes" / "Hotel_1.json";
    Json doc = Json::parse(std::ifstream(path));
    doc["base"] = "LevelScreens";
    for (auto& o : doc["objects"]) {
      for (auto& c : o["components"]) {
        if (c["type"] == "GameController") {
          c["mainStateMachine"] = kMain;
          c["subStateMachine"] = kSub;
        }
        if (c["type"] == "CustomerFactory") c["objectiveIcon"] = std::string(kMain) + "/PlayState/Objective/Icon";
      }
    }
    std::ofstream(path) << doc.dump();
  }

  // Level `id` of hotel 1: `guests` guests (room 1201 or 1202, no orders) `gap` seconds
  // apart, the first after `firstDelay` seconds.
  static Json Level(int id, int limitTime, int objectiveId, int objective, int guests, std::vector<int> conditions = {},
                    double firstDelay = 1, double gap = 4) {
    Json customers = Json::array();
    for (int i = 0; i < guests; ++i)
      customers.push_back(
          {{"appearDelay", i == 0 ? firstDelay : gap}, {"roomId", i % 2 ? 1202 : 1201}, {"totalOrder", 0}});
    return {{"chapter", 1},
            {"id", id},
            {"difficulty", 1},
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

  // Boots the game and opens the level scene, showing its target screen.
  void Open(const Json& level) {
    const int id = level["id"].get<int>();
    const auto file = dir.path() / "LevelsData" / ("level_1_" + std::to_string(id) + ".json");
    std::ofstream(file, std::ios::trunc) << level.dump();
    app::SimOptions o;
    o.chapter = 1;
    o.level = id;
    o.assets = dir.path();
    runner = std::make_unique<app::LevelRunner>(o);
    std::string error;
    ASSERT_TRUE(runner->Setup(&error)) << error;
    CompleteAllTutorialEvents();  // a player past the tutorials: these tests are about the screens
    recording.Bus();
  }

  // Opens the level and waits for the target screen to hand over to the HUD.
  void OpenAndPlay(const Json& level) {
    Open(level);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([&] { return MainState() == "PlayState" && !Main()->IsTransitioning(); }, 5));
    Frames(1);  // the HUD's first frame
  }

  Engine& engine() { return runner->engine(); }
  GameController* session() { return GameController::TryInstance(); }
  DataController* save() { return DataController::TryInstance(); }
  LevelDataController* levels() { return LevelDataController::TryInstance(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().Frame(kStep);
  }
  // Seconds of real time (the game clock follows at the time scale).
  void RunReal(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5)); }
  bool RunUntil(const std::function<bool()>& done, double maxRealSeconds) {
    for (int i = 0; i < static_cast<int>(maxRealSeconds / kStep); ++i) {
      if (done()) return true;
      engine().Frame(kStep);
    }
    return done();
  }

  ScreenStateMachine* Main() { return Machine(kMain); }
  ScreenStateMachine* Sub() { return Machine(kSub); }
  ScreenStateMachine* Machine(const char* path) {
    for (Scene* s : engine().Scenes().LoadedScenes())
      if (GameObject* o = s->Find(path)) return o->GetComponent<ScreenStateMachine>();
    return nullptr;
  }
  std::string MainState() { return Main() ? Main()->CurrentStateName() : "?"; }
  std::string SubState() { return Sub() ? Sub()->CurrentStateName() : "?"; }
  // Waits until `machine` shows `state` and has finished changing to it.
  bool WaitForScreen(const char* machinePath, const std::string& state, double maxSeconds = 10) {
    return RunUntil(
        [&] {
          ScreenStateMachine* m = Machine(machinePath);
          return m && m->CurrentStateName() == state && !m->IsTransitioning();
        },
        maxSeconds);
  }

  GameObject* Find(const std::string& path) { return engine().Scenes().Find(path); }
  template <class T>
  T* Get(const std::string& path) {
    GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  bool Press(const std::string& path) { return Button::PressByPath(engine(), path); }

  int Heard(PellMessageType type) const { return recording.Heard(type); }
  int Played(const std::string& clip) const { return recording.Played(clip); }
  const std::vector<std::string>& warnings() const { return recording.log->warnings; }

  TempDir dir;
  Recording recording;  // outlives the runner: the level's last sounds still land in it
  std::vector<std::string>& sounds = recording.sounds;
  std::vector<std::string>& events = recording.events;
  std::unique_ptr<app::LevelRunner> runner;
  std::vector<std::string> loads;
};

}  // namespace hotel::test
