#pragma once
#include <any>
#include <string>
#include <vector>

#include "core/PellMessageType.h"
#include "data/LevelData.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hotel {

class ScreenState;

class Template;

// Small helpers the level's screens share.
namespace screen_tools {

// The level being played, or null without the level tables.
const LevelData* CurrentLevel();
bool ListsCondition(const LevelData& level, int conditionId);

// What the end screens say about the objective: "Goal met: 120 / 75 coins" or
// "Goal not met: 40 / 75 coins".
std::string GoalLine(const LevelData& level, int gain);
// Which level of which hotel: "Hotel 1 · Level 3".
std::string LevelPlace(const LevelData& level);

void Send(PellMessageType type);
void Send(PellMessageType type, std::any item);

void SetActive(GameObject* object, bool active);
void SetText(Text* text, const std::string& value);
// The sprite at `index`, or empty outside the list.
std::string SpriteAt(const std::vector<std::string>& sprites, int index);
void SetSprite(Image* image, const std::vector<std::string>& sprites, int index);

// The root of the canvas tree `object` belongs to (where panels and pop-ups open over
// everything else), or the object's own root.
GameObject* OverlayRoot(GameObject& object);

// A short text floating over `at`, gone after 1.25 s of real time or when `owner` hides.
// Null without a template.
GameObject* ShowMessagePopup(Template* popup, GameObject& at, const std::string& message);

// Plays `state` on the object's animator, when it has one with that state.
void PlayIfPresent(GameObject& object, const char* state);
// Closes a panel: plays its "Disappear" and destroys its object after `seconds` of real
// time, by a routine of `panel`.
void DisappearThenDestroy(Component& panel, double seconds);
// Leaves a pop-up screen after `seconds` of real time: lets go of its place in the
// pop-up queue (`holder`, a field of the screen) and exits the state.
void ReleaseAndExitAfter(ScreenState& screen, Ref<GameObject>& holder, double seconds);

// Slides an element to the horizontal centre of its anchors, on real time.
void MoveToHorizontalCentre(RectTransform* rect, float duration, float delay);

}  // namespace screen_tools
}  // namespace hotel
