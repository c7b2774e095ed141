/*
 * Runs a tutorial laid over the game: a step machine shows one step after another, a pointer
 * frames each step's target, and the overlay removes itself when the steps run out. Enabled
 * overlays are kept in one shared list, which the static queries read. The pointer recomputes its
 * layout every late update from the target's current place, and both a tap and a vanished target
 * are handed to the nearest dialog step above it. That step moves the machine on, and when the
 * machine's state becomes empty the overlay shows its `complete` object and is destroyed.
 */
#include "tutorials/TutorialOverlay.h"

#include <algorithm>
#include <cmath>

#include "core/MessageManager.h"
#include "data/TutorialRecords.h"
#include "machines/MachineBase.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/selection/SelectionInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tutorials/TutorialKeys.h"
#include "tutorials/TutorialSteps.h"

namespace hotel {
namespace {

constexpr float kFar = 4000;          // dims reach past any letterbox band
constexpr float kHolePadding = 10;    // canvas units around the target
constexpr float kHandBob = 10;        // canvas units up and down
constexpr float kDefaultHole = 1.4f;  // world units, for a target without a collider

// Climbs to the top of the parent chain without stopping at the first canvas, so a nested canvas
// gives way to the outermost one.
Canvas* RootCanvasOf(const GameObject& object) {
  Canvas* top = nullptr;
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) top = c;
  return top;
}

// Places `object` so that its rectangle covers the canvas rectangle given (y up).
void Place(GameObject* object, float x, float y, float w, float h) {
  if (!object) return;
  auto* rect = object->GetComponent<RectTransform>();
  GameObject* parent = object->parent();
  if (!rect || !parent) return;
  // The parent's frame maps its local units to canvas units, so the canvas position is mapped
  // back: subtract the offset, divide by the scale, then count from the parent's lower left
  // corner. With offset 100, scale 2 and a parent rectangle starting at -50, canvas x 300 becomes
  // (300 - 100) / 2 + 50 = 150. A zero scale counts as 1 to avoid dividing by zero.
  const UiFrame frame = RectTransform::FrameOf(*parent);
  const float sx = frame.toCanvas.scale.x != 0 ? frame.toCanvas.scale.x : 1;
  const float sy = frame.toCanvas.scale.y != 0 ? frame.toCanvas.scale.y : 1;
  // With anchors and pivot all at the lower left, the anchored position is simply that corner and
  // `sizeDelta` is the full size.
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->pivot = {0, 0};
  rect->anchoredPosition = {(x - frame.toCanvas.offset.x) / sx - frame.rect.x,
                            (y - frame.toCanvas.offset.y) / sy - frame.rect.y};
  rect->sizeDelta = {std::max(0.f, w / sx), std::max(0.f, h / sy)};
}

// In order of enabling, oldest first; `ShowingStep` walks it backwards to prefer the newest.
std::vector<TutorialOverlay*>& Live() {
  static std::vector<TutorialOverlay*> live;
  return live;
}

}  // namespace

// ---- overlay ----

void TutorialOverlay::OnEnable() {
  Live().push_back(this);
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(PellMessageType::OnGameEnd, this);
  // The listener is added with this overlay as owner, so `OnDisable` can take it off again by
  // owner. Only a change from a named state to none finishes the overlay; a notice that starts
  // from no state is ignored.
  if (ScreenStateMachine* m = steps.Get()) {
    Ref<TutorialOverlay> self = this;
    m->onStateChanged.Add(this, [self](const std::string& before, const std::string& now) {
      if (self && now.empty() && !before.empty()) self->Finish();
    });
  }
}

void TutorialOverlay::OnDisable() {
  std::erase(Live(), this);
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(PellMessageType::OnGameEnd, this);
  if (ScreenStateMachine* m = steps.Get()) m->onStateChanged.RemoveOwner(this);
}

void TutorialOverlay::Handle(const Message& message) {
  if (message.type != PellMessageType::OnGameEnd || finished_) return;
  // Set before the destruction, so a later call to `Finish` returns at once and the completion
  // object is not shown for a level that has ended.
  finished_ = true;
  // A dialog left waiting froze the game; the end screens run at normal speed.
  if (TutorialStep* s = CurrentStep(); s && s->WaitsForTap()) Time::SetTimeScale(1);
  Destroy(&gameObject());
}

void TutorialOverlay::Finish() {
  if (finished_) return;
  finished_ = true;
  if (GameObject* c = complete.Get()) c->SetActive(true);
  Destroy(&gameObject());
}

// Null during a transition, so callers never act on a step that is still coming or going. It is
// also null when the current state is no `TutorialStep`.
TutorialStep* TutorialOverlay::CurrentStep() const {
  ScreenStateMachine* m = steps.Get();
  if (!m || m->IsTransitioning()) return nullptr;
  return dynamic_cast<TutorialStep*>(m->CurrentState());
}

int TutorialOverlay::Running() { return static_cast<int>(Live().size()); }

TutorialStep* TutorialOverlay::ShowingStep() {
  for (auto it = Live().rbegin(); it != Live().rend(); ++it)
    if (TutorialStep* s = (*it)->CurrentStep()) return s;
  return nullptr;
}

// ---- pointer ----

GameObject* TutorialPointer::Target() const {
  // An inactive target counts as absent, the same as one that is not in the scene.
  if (targetPath.empty()) return nullptr;
  GameObject* o = Engine::Current().Scenes().Find(targetPath);
  return o && o->activeInHierarchy() ? o : nullptr;
}

bool TutorialPointer::HoleRect(float& x, float& y, float& w, float& h) const {
  GameObject* target = Target();
  Canvas* canvas = RootCanvasOf(gameObject());
  if (!target || !canvas) return false;
  if (target->GetComponent<RectTransform>()) {
    // A UI element: its own rectangle.
    const Rect r = RectTransform::FrameOf(*target).CanvasRect();
    // The padding is added on both sides: a target 100 units wide gets a hole of 120, starting 10
    // to its left.
    x = r.x - kHolePadding, y = r.y - kHolePadding, w = r.width + 2 * kHolePadding, h = r.height + 2 * kHolePadding;
    return true;
  }
  Camera* camera = Camera::main();
  if (!camera) return false;
  Vec3 centre = target->transform.position();
  Vec2 size = holeSize;
  // Either side at zero or less drops the whole given size in favour of the collider, or of the
  // default square when there is none. A 2 x 1 box at scale 1.5 gives 3 x 1.5 world units.
  if (size.x <= 0 || size.y <= 0) {
    size = {kDefaultHole, kDefaultHole};
    if (auto* box = target->GetComponent<BoxCollider2D>()) {
      const Vec3 scale = target->transform.lossyScale();
      // The size uses the absolute scale, since a mirrored object has a negative one, while the
      // offset keeps the sign so that it flips with the object.
      size = {box->size.x * std::fabs(scale.x), box->size.y * std::fabs(scale.y)};
      centre.x += box->offset.x * scale.x;
      centre.y += box->offset.y * scale.y;
    }
  }
  const Vec2 a =
      canvas->ScreenToCanvas(camera->WorldToScreen({centre.x - size.x / 2, centre.y - size.y / 2, centre.z}));
  const Vec2 b =
      canvas->ScreenToCanvas(camera->WorldToScreen({centre.x + size.x / 2, centre.y + size.y / 2, centre.z}));
  // Two opposite world corners were projected to the canvas; min and abs keep the rectangle valid
  // whichever of them lands lower or further left.
  x = std::min(a.x, b.x) - kHolePadding;
  y = std::min(a.y, b.y) - kHolePadding;
  w = std::fabs(b.x - a.x) + 2 * kHolePadding;
  h = std::fabs(b.y - a.y) + 2 * kHolePadding;
  return true;
}

void TutorialPointer::OnEnable() {
  sawTarget_ = false;
  Layout();
}

// The dialog is ended only on the change from seen to gone. A target that has not appeared yet
// leaves the step waiting, with the whole screen as its tap area.
void TutorialPointer::LateUpdate() {
  Layout();
  const bool present = Target() != nullptr;
  if (present) sawTarget_ = true;
  if (!sawTarget_ || present) return;
  // Cleared first, so one disappearance gives one answer; a target that comes back arms it again.
  sawTarget_ = false;
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* step = o->GetComponent<GreetingTutorialState>()) {
      if (step->WaitsForTap()) step->AnswerTap();
      return;
    }
}

void TutorialPointer::Layout() {
  float x = 0, y = 0, w = 0, h = 0;
  const bool hole = HoleRect(x, y, w, h);
  if (!hole) {
    // Without a hole one panel dims everything and the other three shrink to nothing. The dialog
    // panel is not moved here and stays where it last was.
    Place(dimTop.Get(), -kFar, -kFar, 2 * kFar, 2 * kFar);
    for (GameObject* d : {dimBottom.Get(), dimLeft.Get(), dimRight.Get()}) Place(d, 0, 0, 0, 0);
    Place(tapArea.Get(), -kFar, -kFar, 2 * kFar, 2 * kFar);
    if (GameObject* g = hand.Get()) g->SetActive(false);
    return;
  }
  // Top and bottom span the full width, left and right only fill the height of the hole, so the
  // four never overlap. For a hole at (100, 200) of 50 x 40, the top starts at y 240, the bottom
  // ends at 200, the left ends at x 100 and the right starts at 150.
  Place(dimTop.Get(), -kFar, y + h, 2 * kFar, kFar);
  Place(dimBottom.Get(), -kFar, y - kFar, 2 * kFar, kFar);
  Place(dimLeft.Get(), -kFar, y, kFar + x, h);
  Place(dimRight.Get(), x + w, y, kFar, h);
  Place(tapArea.Get(), x, y, w, h);
  if (GameObject* g = hand.Get()) {
    g->SetActive(true);
    // Real time keeps the hand moving while a dialog holds the game clock at zero.
    const float bob = kHandBob * static_cast<float>(std::sin(Time::realtimeSinceStartup() * 6.0));
    // Above the target pointing down, or below it pointing up near the top edge.
    auto* r = g->GetComponent<RectTransform>();
    const float size = r ? r->sizeDelta.y : 80;
    // Tests whether the hand would come within 10 units of the top edge if placed above the hole.
    const bool below = y + h + size > Canvas::kScreenHeight - 10;
    Place(g, x + w / 2 - size / 2, below ? y - size - bob : y + h + bob, size, size);
    if (r) r->rotation = below ? 180.f : 0.f;
  }
  if (GameObject* p = panel.Get()) {
    auto* r = p->GetComponent<RectTransform>();
    const Vec2 size = r ? r->sizeDelta : Vec2{760, 140};
    // Keep the dialog off the target: at the bottom for a target in the upper half.
    const bool bottom = y + h / 2 > Canvas::kScreenHeight / 2;
    Place(p, Canvas::kScreenWidth / 2 - size.x / 2, bottom ? 24 : Canvas::kScreenHeight - 24 - size.y, size.x, size.y);
  }
}

void TutorialPointer::OnClickTarget() {
  // The tap reaches the target before the step is told, and a target that has gone in the meantime
  // is skipped while the dialog still ends.
  if (GameObject* target = forwardTap ? Target() : nullptr) {
    if (target->GetComponent<RectTransform>()) TapObject(*target);
    else
      SelectionInput::Of(Engine::Current())->SelectObject(target);
    // A machine a tutorial has just shown needs no card of its own.
    if (auto* machine = target->GetComponent<MachineBase>(); machine && machine->id > 0)
      if (auto* records = TutorialRecords::Current();
          records && !records->HasTutorial(tutorial_keys::MachineIntro(machine->id)))
        records->AddTutorialAndSave(tutorial_keys::MachineIntro(machine->id));
  }
  // Only the nearest dialog step above is told, and it ignores repeated taps itself.
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* step = o->GetComponent<GreetingTutorialState>()) {
      step->OnClickChangeState();
      return;
    }
}

// Raises the order to at least 50; a canvas already higher keeps its own.
void TutorialCameraAssign::OnEnable() {
  // Canvases draw in screen space over the active camera already; only the order matters.
  if (auto* c = gameObject().GetComponent<Canvas>(); c && c->sortingOrder < 50) c->sortingOrder = 50;
}

}  // namespace hotel
