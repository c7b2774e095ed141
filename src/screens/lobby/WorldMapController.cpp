/*
 * Draws a hotel's level stops from the save and starts play from them. Refresh runs on enable and
 * gives each stop one of three looks; OnClickLevel accepts only the stop of the current level and
 * passes on to OpenPlayPanel. SpawnTutorial stands apart and uses the save to run once per hotel.
 */
#include "screens/lobby/WorldMapController.h"

#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/OpenPlayPanel.h"

namespace hotel {

void WorldMapController::Refresh() {
  GameObject* nodes = levelNodes.Get();
  if (!nodes) return;
  auto* levels = LevelDataController::TryInstance();
  const LevelData* current = levels && levels->currentLevel ? &*levels->currentLevel : nullptr;
  for (std::size_t i = 0; i < nodes->childCount(); ++i) {
    GameObject* node = nodes->GetChild(i);
    // Level ids start at 1 and follow the child order, so the nodes must stay in level order.
    const int id = static_cast<int>(i) + 1;
    const bool won = LevelDataController::IsLevelWon(tutorialId, id);
    // A won level is not shown as next even if it is the current one, and when the current level
    // belongs to another hotel no stop here is.
    const bool next = !won && current && current->chapter == tutorialId && current->id == id;
    if (auto* image = node->GetComponent<Image>()) image->color = won ? passedColor : next ? currentColor : lockedColor;
    node->transform.localScale = next ? Vec3{1.2f, 1.2f, 1} : Vec3{1, 1, 1};
    if (GameObject* mark = node->GetChild(1))
      if (auto* badge = mark->GetComponent<Image>()) badge->sprite = won ? "⭐" : next ? "👉" : "🔒";
  }
}

void WorldMapController::SpawnTutorial() {
  auto* data = DataController::TryInstance();
  Template* tutorial = worldTutorialPrefab.Get();
  if (!data || !tutorial || data->HasTutorial(tutorialId)) return;
  // Saved before the tutorial appears, so a second call, or a restart halfway through, does not
  // show it again.
  data->AddTutorialAndSave(tutorialId);
  tutorial->Instantiate(screen_tools::OverlayRoot(gameObject()), {});
}

void WorldMapController::OnClickLevel(int levelId) {
  auto* levels = LevelDataController::TryInstance();
  if (!levels || !levels->currentLevel) return;
  // TryPlay takes no level id, so a tap on any other stop has to end here.
  if (levels->currentLevel->chapter != tutorialId || levels->currentLevel->id != levelId) return;
  OpenPlayPanel::TryPlay();
}

}  // namespace hotel
