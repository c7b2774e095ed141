#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace hotel {

// Values by key that the remote configuration service has activated. The tables and
// settings read it through Current(); the real client installs itself there once it
// exists, tests install a double.
class RemoteConfig {
 public:
  // How a fetch ended.
  enum class FetchResult {
    Activated,            // fresh values fetched and activated
    NoValues,             // the service answered nothing new, or there is no service
    Failed,               // the fetch itself failed
    DependenciesMissing,  // the service cannot run on this device
  };
  using FetchDone = std::function<void(FetchResult)>;

  virtual ~RemoteConfig() = default;

  // Asks for fresh values (no cache age) and activates them; `done` runs once, on the
  // main thread, when the fetch has ended. The default has no service: it ends at once
  // with no values.
  virtual void FetchAndActivate(FetchDone done) {
    if (done) done(FetchResult::NoValues);
  }

  // The built-in stand-in for no service at all (nothing was installed).
  virtual bool IsOfflineDefault() const { return false; }
  // This run's fetch has ended with fresh values activated.
  virtual bool FetchFinishedThisRun() const = 0;
  // This run's fetch has ended, with fresh values or without (no server, an error):
  // what the boot waits for before the splash.
  virtual bool FetchEndedThisRun() const { return FetchFinishedThisRun(); }
  // The active value for `key`, or nullopt when the service holds none.
  virtual std::optional<std::string> GetValue(const std::string& key) const = 0;
  // Every active value (those of the last successful activation, even from an
  // earlier run), ordered by key.
  virtual std::map<std::string, std::string> AllValues() const = 0;

  // The process-wide instance; the offline default until one is installed.
  static RemoteConfig& Current();
  // Installs `config` (null restores the offline default) and returns the previous one.
  static std::shared_ptr<RemoteConfig> SetCurrent(std::shared_ptr<RemoteConfig> config);
};

// No service: no values; a fetch ends at once with none, so no fresh values ever arrive.
class OfflineRemoteConfig final : public RemoteConfig {
 public:
  bool IsOfflineDefault() const override { return true; }
  bool FetchFinishedThisRun() const override { return false; }
  bool FetchEndedThisRun() const override { return false; }
  std::optional<std::string> GetValue(const std::string&) const override { return std::nullopt; }
  std::map<std::string, std::string> AllValues() const override { return {}; }
};

}  // namespace hotel
