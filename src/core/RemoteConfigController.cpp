#include "core/RemoteConfigController.h"

#include "core/SceneController.h"
#include "platform/Log.h"

namespace hotel {

void RemoteConfigController::OnRegistration() {
  isFetchFinished = false;
  Ref<RemoteConfigController> self = this;
  // The service may answer at once (no service) or much later, after the wait.
  RemoteConfig::Current().FetchAndActivate([self](RemoteConfig::FetchResult result) {
    if (self) self->OnFetchEnded(result);
  });
  OnEnable();
}

void RemoteConfigController::OnEnable() {
  // Registration runs before the object is active; the wait starts when it is.
  if (waitStarted_ || hasLoadSplash || !registered() || !isActiveAndEnabled()) return;
  waitStarted_ = true;
  StartRoutine(AfterRealtime(RealSeconds(kFetchWaitSeconds), [self = Ref<RemoteConfigController>(this)] {
    if (self) self->LoadSplash();
  }));
}

void RemoteConfigController::OnFetchEnded(RemoteConfig::FetchResult result) {
  using R = RemoteConfig::FetchResult;
  switch (result) {
    case R::Activated:
      isFetchFinished = true;
      break;
    case R::DependenciesMissing:
      Log::Error("remote configuration unavailable: dependencies missing");
      break;
    case R::Failed:
      Log::Warning("remote configuration fetch failed; the bundled tables are used");
      break;
    case R::NoValues:
      break;
  }
  LoadSplash();
}

void RemoteConfigController::LoadSplash() {
  if (hasLoadSplash) return;
  hasLoadSplash = true;
  if (auto* scenes = SceneController::Instance()) scenes->LoadScene(SceneController::kSplashScene, false, false, true);
}

}  // namespace hotel
