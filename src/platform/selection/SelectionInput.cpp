/*
 * Turns a tap on the screen into a select on one object. OnTap converts the point through the main
 * camera, Pick chooses among the registered selectables, and Select runs on the winner.
 * SelectObject skips the picking, so position and priority play no part there. The list holds weak
 * references, so entries may be dead when it is walked.
 */
#include "platform/selection/SelectionInput.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/selection/Selectable.h"

namespace hotel {
namespace {
// Distances closer than this count as equal, so that depth decides between objects
// stacked at one spot.
constexpr float kDistanceTie = 1e-4f;
}  // namespace

SelectionInput* SelectionInput::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<SelectionInput>()) return s;
  return engine.AddSystem<SelectionInput>(engine);
}

SelectionInput::SelectionInput(Engine& engine) { InputSystem::Of(engine)->AddHandler(this); }

void SelectionInput::Register(Selectable* s) {
  if (!s) return;
  for (const auto& r : selectables_)
    if (r == s) return;
  selectables_.emplace_back(s);
}

void SelectionInput::Unregister(Selectable* s) {
  std::erase_if(selectables_, [s](const Ref<Selectable>& r) { return !r || r == s; });
}

Selectable* SelectionInput::Pick(Vec2 p) const {
  Selectable* best = nullptr;
  float bestDistance = 0, bestZ = 0;
  for (const auto& ref : selectables_) {
    Selectable* s = ref.Get();
    if (!s || !s->CanBeSelected() || !s->Contains(p)) continue;
    const Vec3 pos = s->transform().position();
    const float d = Vec2::Distance(p, pos.XY());
    bool better = !best;
    // Distances 0.30 and 0.30005 count as equal, so the lower z wins. On a full tie the strict
    // comparisons keep the one registered earlier.
    if (best) {
      if (s->priority != best->priority) better = s->priority > best->priority;
      else if (std::fabs(d - bestDistance) > kDistanceTie)
        better = d < bestDistance;
      else
        better = pos.z < bestZ;
    }
    if (better) {
      best = s;
      bestDistance = d;
      bestZ = pos.z;
    }
  }
  return best;
}

bool SelectionInput::TapWorld(Vec2 p) {
  Selectable* s = Pick(p);
  if (!s) return false;
  // Select comes last and s is not used after it, since handlers may destroy the object.
  s->Select();
  return true;
}

bool SelectionInput::OnTap(Vec2 screenPoint) {
  const Camera* camera = Camera::main();
  if (!camera) return false;
  return TapWorld(camera->ScreenToWorld(screenPoint));
}

bool SelectionInput::SelectObject(GameObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  Selectable* s = object->GetComponent<Selectable>();
  // Children are searched only when the object has no Selectable of its own; one that cannot be
  // selected now ends the attempt.
  if (!s) s = object->GetComponentInChildren<Selectable>();
  if (!s || !s->CanBeSelected()) return false;
  s->Select();
  return true;
}

}  // namespace hotel
