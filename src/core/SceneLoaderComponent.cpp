/*
 * Turns button taps into scene requests. The play button, where one is set, stays locked for its
 * first second; its tap then picks a destination from the saved progress, while other buttons pass
 * their scene name straight on. Both ways end in SceneController, which runs the change.
 */
#include "core/SceneLoaderComponent.h"

#include "core/AdSource.h"
#include "core/SceneController.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"

namespace hotel {
namespace {
constexpr const char* kFirstLevelScene = "Hotel_1_1";
}

void SceneLoaderComponent::Start() {
  Button* play = playButton.Get();
  if (!play) return;
  play->SetInteractable(false);
  // Captures the Ref, not the raw pointer, because the button may be destroyed during the wait.
  StartRoutine(AfterRealtime(RealSeconds(kPlayDelaySeconds), [play = playButton] {
    if (Button* b = play.Get()) b->SetInteractable(true);
  }));
}

void SceneLoaderComponent::OnClickLoadScene(const std::string& sceneName) {
  if (auto* scenes = SceneController::Instance()) scenes->LoadScene(sceneName, saveData, false, false);
}

void SceneLoaderComponent::OnClickSplashPlayBtn() {
  if (!AdSource::Current().HasStarted()) return;
  auto* data = DataController::TryInstance();
  auto* levels = LevelDataController::TryInstance();
  auto* scenes = SceneController::Instance();
  // The save loads half a second after boot; before it, a won first level would read
  // as a new player.
  if (!data || !data->gameData || !levels || !scenes) return;
  if (LevelDataController::IsLevelWon(1, 1)) {
    scenes->LoadScene(SceneController::kMenuScene, false, false, false);
  } else {
    // Set before the scene is requested. A missing row is only logged, and the scene loads with
    // the previous currentLevel.
    if (const LevelData* first = levels->GetLevelData(1, 1)) levels->currentLevel = *first;
    else
      Log::Warning("level 1_1 is not in the tables");
    scenes->LoadScene(kFirstLevelScene, false, false, false);
    Analytics::LogEvent("tutorial_begin");
  }
  if (Button* b = playButton.Get()) b->SetInteractable(false);
}

}  // namespace hotel
