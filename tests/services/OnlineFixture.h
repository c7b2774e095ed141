#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/SceneLoader.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "server/ServerProcess.h"
#include "services/APIController.h"
#include "services/AnalyticsController.h"
#include "services/CloudSaveController.h"
#include "services/RemoteConfigController.h"
#include "support/TempDir.h"

namespace hotel::test {

// The game's online services against a real server process, with the game's log kept
// for the test to read.
class OnlineFixture : public ::testing::Test {
 protected:
  OnlineFixture() {
    previousSink_ = Log::SetSink([this](LogLevel level, std::string_view text) {
      std::lock_guard lock(logMutex_);
      logLines_.push_back({level, std::string(text)});
    });
  }
  ~OnlineFixture() override {
    engine.reset();
    Settings::Override(std::nullopt);
    Log::SetSink(previousSink_);
  }

  void PointAt(const std::string& url) {
    BuildSettings s;
    s.saveKey = "Rq7Lm2Vx9";
    s.apiBaseUrl = s.apiTestBaseUrl = s.backendBaseUrl = url;
    s.apiAppId = "5f0c3a9e1b2d4c6e8a7b9d01";
    Settings::Override(s);
  }

  // The boot scene with every controller; or only the online ones on an empty scene.
  void StartGame(bool bootScene = false) {
    engine.reset();
    engine = std::make_unique<Engine>(EngineOptions{1, {}, dir.path() / "game"});
    if (bootScene) {
      SceneLoader::Install(*engine);
      ASSERT_TRUE(engine->Scenes().LoadSceneNow("Boot"));
    } else {
      Scene& scene = engine->Scenes().CreateScene("Online");
      scene.CreateObject("API")->AddComponent<APIController>();
      scene.CreateObject("RemoteConfig")->AddComponent<RemoteConfigController>();
      scene.CreateObject("Analytics")->AddComponent<AnalyticsController>();
      scene.CreateObject("CloudSave")->AddComponent<CloudSaveController>();
    }
    Frames(1);
    ASSERT_NE(Api(), nullptr);
    // Quick pauses keep the tests short; the rules are those of the shipped pacing.
    Api()->Queue().SetPacing(
        {std::chrono::milliseconds(5), std::chrono::milliseconds(100), std::chrono::milliseconds(400)});
  }

  static APIController* Api() { return APIController::TryInstance(); }
  static CloudSaveController* Cloud() { return CloudSaveController::TryInstance(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
  }
  // Frames on virtual time, with the network on real time, until `done` or a generous
  // bound of real time (a failure, never a measure).
  bool PumpUntil(const std::function<bool()>& done, double boundSeconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(boundSeconds);
    while (std::chrono::steady_clock::now() < end) {
      engine->Frame(1.0 / 60);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  bool LoggedIn() {
    return PumpUntil([] { return Api() && Api()->IsLoggedIn(); });
  }
  bool QueueEmpty() {
    return PumpUntil([] { return Api()->Queue().Size() == 0; });
  }

  std::string LogText(LogLevel atLeast = LogLevel::Info) {
    std::lock_guard lock(logMutex_);
    std::string out;
    for (auto& [level, text] : logLines_)
      if (level >= atLeast) out += text + "\n";
    return out;
  }
  bool Logged(const std::string& part) { return LogText().find(part) != std::string::npos; }

  // One row of `hotel-server stats`: starts, wins, losses, quits of a level.
  std::vector<long> Stats(const std::string& level) {
    std::string out;
    server.Command({"stats"}, &out);
    std::istringstream in(out);
    std::string name;
    std::vector<long> row(4, 0);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream l(line);
      if (l >> name && name == level) l >> row[0] >> row[1] >> row[2] >> row[3];
    }
    return row;
  }

  TempDir dir;
  ServerProcess server{dir.path() / "server"};
  std::unique_ptr<Engine> engine;

 private:
  std::mutex logMutex_;
  std::vector<std::pair<LogLevel, std::string>> logLines_;
  Log::Sink previousSink_;
};

}  // namespace hotel::test
