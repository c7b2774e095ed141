#pragma once
#include "platform/RemoteConfig.h"
#include "platform/Routine.h"
#include "platform/Singleton.h"

namespace hotel {

// Asks the remote configuration service for fresh values when it registers (before the
// table controllers, which read the values), and loads the splash once that fetch has
// ended or 4 seconds of real time have passed, whichever comes first, and only once.
class RemoteConfigController : public Singleton<RemoteConfigController> {
 public:
  static constexpr double kFetchWaitSeconds = 4;

  bool isFetchFinished = false;  // fresh values were activated this run
  bool hasLoadSplash = false;

  void OnEnable() override;

 protected:
  void OnRegistration() override;

 private:
  void OnFetchEnded(RemoteConfig::FetchResult result);
  void LoadSplash();
  bool waitStarted_ = false;
};

}  // namespace hotel
