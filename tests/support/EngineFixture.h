#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace hotel::test {

// Collects the steps of a scenario in the order they happen.
struct Journal {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// An engine with one loaded scene, stepped at 60 frames per second of virtual time.
class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;
  EngineFixture() : engine(EngineOptions{}), scene(&engine.Scenes().CreateScene("Test")) {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }
  GameObject* Make(const std::string& name) { return scene->CreateObject(name); }

  Journal j;  // declared first: hooks still write to it while the engine shuts down
  Engine engine;
  Scene* scene;
};



}  // namespace hotel::test
