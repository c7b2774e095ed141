/*
 * Shared building blocks for the level's screens: lookups on the current level, text for the end
 * screens, setters that tolerate null, message sending, pop-ups and timed closing. Most of the
 * functions keep no state and quietly do nothing when their target is absent. The timed ones run
 * on the real clock, because screens may hold the game's time scale at 0, and their callbacks
 * check a Ref before touching an object that may have gone in the meantime.
 */
#include "screens/level/ScreenTools.h"

#include <algorithm>

#include "core/MessageManager.h"
#include "data/LevelDataController.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/Text.h"

namespace hotel::screen_tools {
namespace {

constexpr double kPopupSeconds = 1.25;

// Removes a pop-up after its time on the real clock, so it also goes while the game is
// frozen behind a screen.
class RealtimeExpiry : public Component {
 public:
  double until = 0;
  void Update() override {
    if (Time::realtimeSinceStartup() >= until) Destroy(&gameObject());
  }
};

}  // namespace

const LevelData* CurrentLevel() {
  auto* levels = LevelDataController::TryInstance();
  // The pointer leads to the controller's own level, so it must not be kept across a change of
  // currentLevel. TargetState and WinState copy the level for that reason.
  return levels && levels->currentLevel ? &*levels->currentLevel : nullptr;
}

bool ListsCondition(const LevelData& level, int conditionId) {
  return std::find(level.conditions.begin(), level.conditions.end(), conditionId) != level.conditions.end();
}

std::string GoalLine(const LevelData& level, int gain) {
  static const char* const kUnits[] = {"goal_unit_0", "goal_unit_1", "goal_unit_2", "goal_unit_3"};
  static const char* const kUnitFallbacks[] = {"coins", "likes", "happy guests", "guests served"};
  // Reaching the objective exactly counts as met: 75 of 75 is a met goal, 74 of 75 is not.
  const bool met = gain >= level.objective;
  std::string line =
      met ? Localization::Get("goal_met", "Goal met:") : Localization::Get("goal_not_met", "Goal not met:");
  line += " " + std::to_string(gain) + " / " + std::to_string(level.objective);
  // An id outside 0 to 3 has no unit, so the line ends after the numbers, as in "Goal met: 120 /
  // 75". The check also keeps the two arrays from being read out of bounds.
  if (level.objectiveId >= 0 && level.objectiveId < 4)
    line += " " + Localization::Get(kUnits[level.objectiveId], kUnitFallbacks[level.objectiveId]);
  return line;
}

std::string LevelPlace(const LevelData& level) {
  return Localization::Get("hotel", "Hotel") + " " + std::to_string(level.chapter) + " \u00b7 " +
         Localization::Get("level", "Level") + " " + std::to_string(level.id);
}

void Send(PellMessageType type) {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(type));
}

void Send(PellMessageType type, std::any item) {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(type, {std::move(item)}));
}

void SetActive(GameObject* object, bool active) {
  // An object already in the wanted state is left alone, so screens can call this repeatedly
  // without switching it again.
  if (object && object->activeSelf() != active) object->SetActive(active);
}

void SetText(Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

std::string SpriteAt(const std::vector<std::string>& sprites, int index) {
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // number.
  return index >= 0 && static_cast<std::size_t>(index) < sprites.size() ? sprites[static_cast<std::size_t>(index)]
                                                                        : std::string();
}

void SetSprite(Image* image, const std::vector<std::string>& sprites, int index) {
  // An index outside the list clears the sprite instead of keeping the previous one.
  if (image) image->sprite = SpriteAt(sprites, index);
}

GameObject* OverlayRoot(GameObject& object) {
  GameObject* top = nullptr;
  GameObject* root = &object;
  // The walk goes on to the very top and overwrites its find each time, so the outermost canvas
  // wins: for canvas A holding canvas B holding the object, the result is A.
  for (GameObject* o = &object; o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) top = o;
    root = o;
  }
  return top ? top : root;
}

GameObject* ShowMessagePopup(Template* popup, GameObject& at, const std::string& message) {
  if (!popup) return nullptr;
  GameObject* parent = OverlayRoot(at);
  GameObject* copy = popup->Instantiate(parent, at.transform.position());
  if (!copy) return nullptr;
  // Over the element it explains: the pop-up's pivot at the element's centre.
  if (auto* rect = copy->GetComponent<RectTransform>()) {
    const Rect target = RectTransform::FrameOf(at).CanvasRect();
    const Rect base = RectTransform::FrameOf(*parent).CanvasRect();
    // With both anchors on the parent's origin corner, the position has to be measured from that
    // corner. A target centred at (500, 300) in a parent whose frame starts at (100, 50) gets
    // (400, 250).
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = target.center() - Vec2{base.x, base.y};
  }
  SetText(copy->GetComponentInChildren<Text>(true), message);
  // The end time is set right after the component is added. Its default of 0 would make the first
  // Update destroy the pop-up.
  copy->AddComponent<RealtimeExpiry>()->until = Time::realtimeSinceStartup() + kPopupSeconds;
  return copy;
}

void MoveToHorizontalCentre(RectTransform* rect, float duration, float delay) {
  if (!rect) return;
  // The target height is the one the element has at this call, so only x is meant to change. A
  // later move in y would be undone by the tween.
  Tween::AnchorPosTo(rect, {0, rect->anchoredPosition.y}, duration).SetDelay(delay).SetEase(Ease::InBack).SetRealtime();
}

void PlayIfPresent(GameObject& object, const char* state) {
  if (auto* a = object.GetComponent<Animator>(); a && a->HasState(state)) a->Play(state);
}

void ReleaseAndExitAfter(ScreenState& screen, Ref<GameObject>& holder, double seconds) {
  Ref<ScreenState> self = &screen;
  Ref<GameObject>* held = &holder;  // lives as long as the screen
  screen.StartRoutine(AfterRealtime(RealSeconds(seconds), [self, held] {
    // This check has to come first: `held` is a raw pointer into the screen and dangles once the
    // screen is gone.
    if (!self) return;
    if (*held) Destroy(held->Get());
    held->Reset();
    // Exiting comes last, after the queue place is given up, because nothing here may rely on the
    // screen once the machine has left it.
    if (ScreenStateMachine* m = self->Machine()) m->ExitState();
  }));
}

void DisappearThenDestroy(Component& panel, double seconds) {
  PlayIfPresent(panel.gameObject(), "Disappear");
  // The routine belongs to the panel but captures a Ref, so a panel destroyed earlier by someone
  // else is not destroyed twice.
  Ref<GameObject> self = &panel.gameObject();
  panel.StartRoutine(AfterRealtime(RealSeconds(seconds), [self] {
    if (self) Destroy(self.Get());
  }));
}

}  // namespace hotel::screen_tools
