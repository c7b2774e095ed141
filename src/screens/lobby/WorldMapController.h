#pragma once
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Template.h"
#include "platform/ui/Color.h"

namespace hotel {

// One hotel's map in the lobby: its twenty level stops along a path, each showing
// whether it is won, the one to play next, or still locked. Tapping the next stop
// plays it as the play button does.
class WorldMapController : public Component {
 public:
  int tutorialId = 1;  // the hotel this map shows
  Ref<Template> worldTutorialPrefab;
  Ref<GameObject> levelNodes;  // children "Level1".."Level20": image, number, mark
  Color passedColor{0.35f, 0.74f, 0.42f, 1};
  Color currentColor{1.f, 0.74f, 0.2f, 1};
  Color lockedColor{0.62f, 0.64f, 0.68f, 1};

  HOTEL_FIELDS(tutorialId, worldTutorialPrefab, levelNodes, passedColor, currentColor, lockedColor)

  int worldId() const { return tutorialId; }

  // The stops' looks from the save and the current level.
  void Refresh();
  // Shows the map's tutorial once per save.
  void SpawnTutorial();
  void OnClickLevel(int levelId);
  void OnClickIsland() {}

  void OnEnable() override { Refresh(); }
};

}  // namespace hotel
