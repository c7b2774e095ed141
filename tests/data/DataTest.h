/*
 * Supplies a fixture and two fake services for tests of the data controllers. The fixture installs
 * a fresh remote configuration before each test and clears the process-wide services afterwards,
 * so nothing leaks into the next one. An account fake is installed by the test itself when it
 * needs one.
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
#include "support/Recording.h"
#include "support/Tables.h"
#include "support/TempDir.h"
#include "support/World.h"

namespace hotel::test {

// A remote configuration the test fills.
class FakeRemoteConfig : public RemoteConfig {
 public:
  // Independent of values: filling the map does not mark the fetch as finished.
  bool fetched = false;
  std::map<std::string, std::string> values;
  bool FetchFinishedThisRun() const override { return fetched; }
  std::optional<std::string> GetValue(const std::string& key) const override {
    auto it = values.find(key);
    // nullopt means the key is absent; a key stored with an empty text still returns a value.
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
  // Copies the text, since the view may not outlive the call. Uploads are recorded even while
  // loggedIn is false.
  void PostData(std::string_view json) override { uploads.emplace_back(json); }
};

// Resets the process-wide services a test installs.
class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    remote = std::make_shared<FakeRemoteConfig>();
    RemoteConfig::SetCurrent(remote);
    DataController::Dependants() = {};
  }
  void TearDown() override {
    RemoteConfig::SetCurrent(nullptr);
    AccountService::SetCurrent(nullptr);
    DataController::Dependants() = {};
  }
  // Kept here so a test can change the values after installation.
  std::shared_ptr<FakeRemoteConfig> remote;
};

}  // namespace hotel::test
