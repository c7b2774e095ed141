#include "core/SceneController.h"

#include <algorithm>

#include "core/LoadSceneController.h"
#include "data/DataController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace hotel {
namespace {

LoadSceneController* FindLoadingScreen() {
  Scene* overlay = Engine::Current().Scenes().GetSceneByName(SceneController::kLoadingScene);
  if (!overlay) return nullptr;
  std::vector<LoadSceneController*> found;
  overlay->FindComponents(found);
  return found.empty() ? nullptr : found.front();
}

void ShowBar(float value) {
  if (auto* screen = FindLoadingScreen()) screen->UpdateLoadingBar(value);
}

// Where the game goes when a scene cannot be built: the lobby, or the splash when the
// lobby itself is missing, so that a player is never left without a scene.
std::string FallbackFor(const std::string& failed) {
  if (failed == SceneController::kSplashScene) return {};
  if (failed == SceneController::kMenuScene) return SceneController::kSplashScene;
  return SceneController::kMenuScene;
}

}  // namespace

void SceneController::OnRegistration() {
  // A run always starts unfrozen, whatever the previous run left.
  Time::SetTimeScale(1);
  SceneManager& scenes = Engine::Current().Scenes();
  Scene* boot = scenes.GetActiveScene();
  bootScene_ = boot ? boot->name() : "";
  Ref<SceneController> self = this;
  scenes.sceneLoaded.push_back([self](Scene& scene) {
    if (self) self->OnSceneActivated(scene.name());
  });
}

void SceneController::OnSceneActivated(const std::string& name) {
  SceneManager& scenes = Engine::Current().Scenes();
  if (name == bootScene_ || name == kLoadingScene) return;
  bootLeft_ = true;
  if (changing_ && name == target_) return;
  // A scene opened directly (a level from the command line, a tool) ends the boot's
  // way to the splash, even when it is already under way.
  if (waiting_ == kSplashScene) waiting_.reset();
  if (changing_ && target_ == kSplashScene) {
    StopAllRoutines();
    changing_ = false;
    target_.clear();
    for (auto& op : std::exchange(ops_, {}))
      if (!op->isDone) stale_.push_back(op);
    for (const char* left : {kLoadingScene, kSplashScene})
      if (scenes.GetSceneByName(left)) scenes.UnloadSceneAsync(left);
  }
}

void SceneController::Update() {
  // What a dropped change still had on its way is taken down as it arrives.
  std::erase_if(stale_, [](const std::shared_ptr<SceneOperation>& op) {
    if (!op->isDone) return false;
    if (!op->failed && !op->unload) Engine::Current().Scenes().UnloadSceneAsync(op->sceneName);
    return true;
  });
  StartWaiting();
}

bool SceneController::OpenNow(const std::string& sceneName) {
  if (changing_) {
    Log::Warning("a scene change is running; '" + sceneName + "' opens when it is done");
    waiting_ = sceneName;
    return true;
  }
  waiting_.reset();
  return Engine::Current().Scenes().LoadSceneNow(sceneName) != nullptr;
}

float SceneController::NextUnloadValue(float shown, float unloadProgress) {
  const float towards = std::min(shown + kUnloadStep, std::clamp(unloadProgress, 0.f, 1.f) * 0.5f);
  return std::clamp(std::max(shown, towards), 0.f, 0.5f);
}

void SceneController::LoadScene(const std::string& sceneName, bool saveData, bool, bool) {
  if (sceneName.empty()) {
    Log::Warning("scene change without a scene name ignored");
    return;
  }
  if (saveData)
    if (auto* data = DataController::TryInstance()) data->SaveData();
  // The splash is the boot's way into the game; a late request for it (a fetch or
  // wait that ends after a level or the lobby was opened directly) is not followed.
  if (sceneName == kSplashScene && bootLeft_) {
    Log::Info("the game has left the boot scene; the splash is not loaded again");
    return;
  }
  if (changing_ && sceneName == target_) return;  // a second tap on the same button
  if (waiting_ && *waiting_ != sceneName)
    Log::Info("scene change to '" + *waiting_ + "' replaced by '" + sceneName + "'");
  waiting_ = sceneName;
}

void SceneController::StartWaiting() {
  if (changing_ || !waiting_ || !stale_.empty() || !isActiveAndEnabled()) return;
  target_ = *std::exchange(waiting_, std::nullopt);
  changing_ = true;
  StartRoutine(Change(this, target_));
}

void SceneController::Finished(const std::string& opened) {
  ops_.clear();
  if (!opened.empty()) Log::Info("scene '" + opened + "' open");
  changing_ = false;
  target_.clear();
  ++completed_;
}

Routine SceneController::Change(Ref<SceneController> self, std::string sceneName) {
  const RealSeconds poll(kPollSeconds);
  SceneManager& scenes = Engine::Current().Scenes();
  Scene* active = scenes.GetActiveScene();
  const std::string previous = active && active->name() != kLoadingScene ? active->name() : std::string{};

  auto overlay = scenes.LoadSceneAsync(kLoadingScene, LoadSceneMode::Additive);
  if (self) self->ops_.push_back(overlay);
  while (!overlay->isDone) co_await WaitRealtime(poll);
  if (overlay->failed) Log::Error("the loading screen could not be built; changing scene without it");
  co_await WaitRealtime(RealSeconds(kFadeInWait));

  std::shared_ptr<SceneOperation> unload;
  if (!previous.empty()) unload = scenes.UnloadSceneAsync(previous);
  co_await WaitRealtime(poll);
  float shown = 0;
  ShowBar(shown);
  while (unload && !unload->isDone && shown < 0.5f) {
    shown = NextUnloadValue(shown, unload->progress);
    ShowBar(shown);
    co_await WaitRealtime(poll);
  }

  std::string next = sceneName;
  while (!next.empty()) {
    auto load = scenes.LoadSceneAsync(next, LoadSceneMode::Additive);
    if (self) self->ops_.push_back(load);
    co_await WaitRealtime(poll);
    for (;;) {
      ShowBar(0.5f + load->progress * 0.5f);
      if (load->isDone) break;
      co_await WaitRealtime(poll);
    }
    if (!load->failed) {
      scenes.SetActiveScene(scenes.GetSceneByName(next));
      break;
    }
    next = FallbackFor(next);
    if (!next.empty()) Log::Warning("going to '" + next + "' instead");
  }

  if (auto* screen = FindLoadingScreen()) screen->FadeOut();
  co_await WaitRealtime(RealSeconds(kFadeOutWait));
  if (scenes.GetSceneByName(kLoadingScene)) {
    auto gone = scenes.UnloadSceneAsync(kLoadingScene);
    while (!gone->isDone) co_await NextFrame();
  }
  if (self) self->Finished(next);
}

}  // namespace hotel
