#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTrace.h"
#include "presentation/AudioController.h"
#include "support/TempDir.h"

namespace hotel::test {

// An engine with an audio controller on the recording device, a clip catalogue of its
// own ("clean" lasts 3 s, "tap" 0.2 s) and a data folder that outlives the engine, so
// a second engine can read what the first stored.
class AudioWorld : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;

  AudioWorld() {
    std::filesystem::create_directories(assets.path() / "audio");
    std::ofstream(assets.path() / "audio" / "clips.json") << R"({"clips": {
      "clean": {"file": "sfx/clean.ogg", "length": 3},
      "tap": {"file": "sfx/tap.ogg", "length": 0.2},
      "lobby_theme": {"file": "music/lobby.ogg", "length": 30, "music": true},
      "level_theme": {"file": "music/level.ogg", "length": 30, "music": true}}})";
    Start();
  }
  ~AudioWorld() override {
    engine.reset();
    AudioOut::SetDevice(nullptr);
  }

  // A new run: a fresh engine (and device) on the same data folder.
  void Start() {
    engine.reset();
    AudioOut::SetDevice(nullptr);
    EngineOptions o;
    o.assetsDir = assets.path();
    o.dataDir = data.path();
    engine = std::make_unique<Engine>(o);
    Scene& scene = engine->Scenes().CreateScene("Audio");
    audio = scene.CreateObject("Audio")->AddComponent<AudioController>();
  }
  AudioTrace& trace() { return *AudioOut::Trace(); }
  void Seconds(double s) {
    for (double t = 0; t < s - 1e-9; t += kStep) engine->Frame(kStep);
  }
  std::size_t Count(AudioTrace::Kind kind) { return trace().Of(kind).size(); }

  TempDir assets, data;
  std::unique_ptr<Engine> engine;
  AudioController* audio = nullptr;
};

}  // namespace hotel::test
