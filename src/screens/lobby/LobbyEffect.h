#pragma once
#include <string>
#include <vector>

#include "data/LevelData.h"
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hotel {

// The lobby's reward effects: the progress box bar (a box every five passed levels,
// the bar full at ten), the box flying into it and the play button's level number
// popping to the next level.
class LobbyEffect : public Component {
 public:
  Ref<Text> progressNumber;
  Ref<Template> boxProp;
  Ref<Template> likeProp;
  Ref<Image> progressBar;  // filled horizontally
  Ref<Image> halfBox;
  std::vector<std::string> boxSprite;  // before and from the half-way mark
  Ref<GameObject> flyLayer;            // fills its canvas; where the box flies

  HOTEL_FIELDS(progressNumber, boxProp, likeProp, progressBar, halfBox, boxSprite, flyLayer)

  void InitProgressBar();
  // The bar's text for `passedLevels` (the fill follows the flying box); a bar that the
  // level has just filled reads full ("10/10") until it starts again.
  void ShowProgress(int passedLevels, bool justPassed = false);
  void SpawnBoxPropEffect(GameObject* from);
  // Pops the level number; at the top of the pop it turns to `next` (or "Coming soon"
  // when `next` is already won).
  void IncreaseLevel(Text* levelText, const LevelData& next);
};

}  // namespace hotel
