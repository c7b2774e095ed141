#pragma once
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Record.h"
#include "platform/RemoteConfig.h"
#include "platform/Routine.h"
#include "platform/Singleton.h"
#include "services/ServiceWorker.h"

namespace hotel {

// The values the remote configuration service last activated. Main thread only.
class RemoteValues final : public RemoteConfig {
 public:
  bool FetchFinishedThisRun() const override { return fetched; }
  bool FetchEndedThisRun() const override { return ended; }
  std::optional<std::string> GetValue(const std::string& key) const override;
  std::map<std::string, std::string> AllValues() const override { return values; }

  std::map<std::string, std::string> values;
  bool fetched = false;
  bool ended = false;
};

struct TestIdCollection {
  std::vector<std::string> ids;
  HOTEL_FIELDS(ids)
};

// Fetches the remote configuration from the server once per run (at registration),
// activates it, keeps it for later runs, refreshes the tables with it, and decides
// whether this is a test device. Without a server the bundled tables stand and the
// game plays on. It also ends the boot: the splash loads once that fetch has ended or
// 4 seconds of real time have passed, whichever comes first, and only once.
class RemoteConfigController : public Singleton<RemoteConfigController> {
 public:
  static constexpr double kFetchWaitSeconds = 4;
  bool isFetchFinished = false;  // fresh values were activated this run
  bool hasLoadSplash = false;

  static constexpr const char* FIREBASE_CACHE = "firebase_cache_ver";
  static constexpr const char* CONFIG_URL = "/api/config";
  static constexpr const char* kValuesFile = "remote_config.json";
  static constexpr double kTestDeviceCheckDelay = 0.5;  // real time after the fetch
  static constexpr double kFetchTimeoutSeconds = 5;

  // This device is a test device (read by the worker thread too).
  static inline std::atomic<bool> isTester{false};
  bool hasCompleteInitFirebase = false;

  // Getters with the fallbacks of their keys.
  std::string GetVersion() const;
  std::string GetAdsInhouseUnlockData() const;
  bool ShouldShowGoodRate() const;
  TestIdCollection GetPlayTestIds() const;
  std::string GetTutPassive() const;
  // The remote "player_classify_data", else the text resource.
  std::string GetPlayerClassifyData() const;
  // The text resource "build_version" up to its first "b" (1.4.2b57 gives 1.4.2).
  static std::string ApplicationVersion();
  static std::string BuildVersionText();

  const RemoteValues& Values() const { return *values_; }
  // A level is being played: the tables wait for its end.
  bool TablesRefreshPending() const { return tablesPending_; }

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  ~RemoteConfigController() override;

 protected:
  void OnRegistration() override;

 private:
  static Routine CheckTestDevice(Ref<RemoteConfigController> self);
  void LoadKept();
  void ResetDefaultsOnNewVersion();
  void Fetch();
  void FetchEnded(RemoteConfig::FetchResult result);
  void LoadSplash();
  void OnFetched(const HttpResponse& response);
  void Activate(std::map<std::string, std::string> values);
  void RefreshTables();
  void Uninstall();
  bool Fetched(const std::string& key, std::string* value) const;

  std::shared_ptr<RemoteValues> values_ = std::make_shared<RemoteValues>();
  std::shared_ptr<ServiceWorker> worker_;
  std::filesystem::path keptFile_;
  bool tablesPending_ = false;
  bool waitStarted_ = false;
};

}  // namespace hotel
