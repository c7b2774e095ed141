/*
 * Keeps one replaceable table of functions through which the level's screens reach ads, the
 * currency bar, sound volume and scene loading. The table is built on first use from defaults that
 * fill in only the scene load and the effect volume. The static calls copy the hook they need and
 * run it if it is set, so an unset hook means a silent no-op, a "not ready" answer or, for a
 * video, a warning in the log.
 */
#include "screens/level/ScreenServices.h"

#include "core/SceneController.h"
#include "data/DataController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/audio/AudioClip.h"

namespace hotel {
namespace {

ScreenServices Defaults() {
  ScreenServices s;
  s.loadScene = [](const std::string& scene, bool saveFirst) {
    // Every scene change goes through the scene flow and its loading screen; only a
    // level built without the boot scene (tools) loads the scene itself.
    if (auto* flow = SceneController::TryInstance()) return flow->LoadScene(scene, saveFirst);
    // Without a scene flow the save has to be made here, before the load starts. It is made even
    // when no engine exists to load the scene.
    if (saveFirst)
      if (auto* data = DataController::TryInstance()) data->SaveData();
    if (Engine::HasCurrent()) Engine::Current().Scenes().LoadSceneAsync(scene);
  };
  s.setSfxVolume = [](float volume) { AudioOut::SetSfxVolume(volume); };
  return s;
}

}  // namespace

ScreenServices& ScreenServices::Current() {
  static ScreenServices services = Defaults();
  return services;
}

void ScreenServices::Reset() { Current() = Defaults(); }

bool ScreenServices::VideoReady(const std::string& placement) {
  auto f = Current().canShowVideo;
  return f && f(placement);
}

void ScreenServices::ShowVideo(const std::string& placement, std::function<void()> onReward) {
  // Running a copy keeps the callable alive if the hook replaces itself or calls Reset() while it
  // runs. With no hook set, onReward is dropped without being called.
  auto f = Current().showVideo;
  if (f) f(placement, std::move(onReward));
  else
    Log::Warning("no rewarded video for '" + placement + "'");
}

void ScreenServices::VideoCompleted(const std::string& placement) {
  if (auto f = Current().videoCompleted) f(placement);
}

void ScreenServices::OfferInterstitial(int trigger) {
  if (auto f = Current().offerInterstitial) f(trigger);
}

void ScreenServices::ShowCurrencyView(const std::string& view) {
  if (auto f = Current().showCurrencyView) f(view);
}

void ScreenServices::RestoreCurrencyView() {
  if (auto f = Current().restoreCurrencyView) f();
}

void ScreenServices::SetSfxVolume(float volume) {
  if (auto f = Current().setSfxVolume) f(volume);
}

void ScreenServices::LoadScene(const std::string& scene, bool saveFirst) {
  if (auto f = Current().loadScene) f(scene, saveFirst);
}

}  // namespace hotel
