#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/SceneLoader.h"
#include "core/MessageManager.h"
#include "core/SceneController.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/SaveFile.h"
#include "data/Utils.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/Utf16.h"
#include "platform/input/InputSystem.h"
#include "platform/selection/SelectionInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/Text.h"
#include "screens/level/ScreenServices.h"
#include "screens/lobby/CurrencyState.h"
#include "screens/lobby/LobbyState.h"
#include "screens/lobby/NoCoinPanel.h"
#include "screens/lobby/QueuePopupController.h"
#include "support/TempDir.h"

namespace hotel::test {

// The game booted headless on the shipped assets with a save in a temporary folder,
// then the lobby scene opened the way the game opens it. The wall clock is fixed and
// moved by the test; scene loads are recorded instead of carried out; an error in the
// log fails the test.
class LobbyWorld : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr double kStart = 9.5e8;  // the fixed wall clock, seconds since 2000 (UTC)
  static constexpr const char* kLobby = "LobbyCanvas/LobbyStates/LobbyState/";
  static constexpr const char* kSub = "SubCanvas/";

  LobbyWorld() {
    WallClock::SetFixed(DateTime::FromSecondsSince2000(kStart, DateTimeKind::Utc), 0);
    previousSink = Log::SetSink([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) ADD_FAILURE() << "error logged: " << text;
      if (level != LogLevel::Info) warnings.emplace_back(text);
    });
    ScreenServices::Reset();
    ScreenServices::Current().loadScene = [this](const std::string& scene, bool) { loads.push_back(scene); };
  }

  ~LobbyWorld() override {
    engine.reset();
    ScreenServices::Reset();
    Log::SetSink(previousSink);
    WallClock::ClearFixed();
  }

  // Boots the controllers (the save loads from the data folder) without a lobby.
  void Boot() {
    engine.reset();
    EngineOptions eo;
    eo.assetsDir = HOTEL_SOURCE_ASSETS;
    eo.dataDir = dir.path();
    engine = std::make_unique<Engine>(eo);
    InputSystem::Of(*engine);
    SelectionInput::Of(*engine);
    TemplateLibrary::Of(*engine);
    SceneLoader::Install(*engine);
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("Boot"));
    for (int i = 0; i < 600 && !(data() && data()->gameData); ++i) Frames(1);
    ASSERT_TRUE(data() && data()->gameData);
    // The boot flow goes on to the splash; the lobby opens once it is there, as the
    // splash's play button would open it.
    ASSERT_TRUE(RunUntil(
        [&] {
          Scene* s = engine->Scenes().GetActiveScene();
          auto* flow = SceneController::TryInstance();
          return s && s->name() == "Splash" && flow && !flow->IsChanging();
        },
        10));
  }

  // Boots when needed, lets `prepare` set the save and the level flow up, then opens
  // the lobby.
  void OpenLobby(const std::function<void()>& prepare = {}) {
    if (!engine) Boot();
    if (HasFatalFailure()) return;
    if (prepare) prepare();
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("Menu"));
    Frames(2);
    ASSERT_NE(LobbyState::Find(), nullptr);
  }

  // Won levels 1..n of `hotel` in the save (no reward: as an earlier session left it).
  void WinLevels(int hotel, int n) {
    for (int id = 1; id <= n; ++id)
      if (LevelState* s = data()->GetLevelById(hotel, id)) s->level = 1;
    levels()->InitCurrentLevel();
    data()->SaveData();
  }

  // As the win screen leaves it: level `id` of `hotel` just won for `coins`.
  void JustWon(int hotel, int id, int coins) {
    levels()->latestPassLevel = *levels()->GetLevelData(hotel, id);
    levels()->totalCoinGain = coins;
  }

  // The save as it is on disk now.
  GameData OnDisk() {
    std::string error;
    auto json =
        SaveFile::Read(dir.path() / DataController::kFileName, Utf16::FromUtf8(Settings::Current().saveKey), &error);
    GameData d;
    EXPECT_TRUE(json) << error;
    if (json) {
      EXPECT_TRUE(FromJson(*json, d, &error)) << error;
    }
    return d;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kStep);
  }
  void RunReal(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5)); }
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds / kStep); ++i) {
      if (done()) return true;
      engine->Frame(kStep);
    }
    return done();
  }
  // The wall clock moves (the game may be running or not).
  void AdvanceClock(double seconds) { WallClock::Advance(seconds); }
  double Now() const { return Utils::ConvertToUnixTime(WallClock::UtcNow()); }

  DataController* data() { return DataController::TryInstance(); }
  LevelDataController* levels() { return LevelDataController::TryInstance(); }
  ScreenStateMachine* Sub() { return ScreenStateMachine::Find("SubCanvas"); }
  std::string SubState() { return Sub() ? Sub()->CurrentStateName() : "?"; }
  bool WaitForSub(const std::string& state, double maxSeconds = 5) {
    return RunUntil([&] { return Sub() && Sub()->CurrentStateName() == state && !Sub()->IsTransitioning(); },
                    maxSeconds);
  }
  GameObject* Find(const std::string& path) { return engine->Scenes().Find(path); }
  bool Press(const std::string& path) { return Button::PressByPath(*engine, path); }
  std::string TextAt(const std::string& path) {
    GameObject* o = Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
  }

  std::string SpriteAt(const std::string& path) {
    GameObject* o = Find(path);
    Image* i = o ? o->GetComponent<Image>() : nullptr;
    return i ? i->sprite : "<none>";
  }

  TempDir dir;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> loads;
  std::vector<std::string> warnings;
  Log::Sink previousSink;
};

}  // namespace hotel::test
