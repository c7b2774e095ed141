/*
 * Resolves the followed slot at start, by name when none is wired, then copies its x and y every
 * late update.
 */
#include "gameplay/RightHandSlotTrack.h"

#include <vector>

#include "gameplay/HandItemSlot.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace hotel {

void RightHandSlotTrack::Start() {
  if (!target)
    if (Scene* scene = gameObject().scene()) {
      std::vector<HandItemSlot*> slots;
      scene->FindComponents(slots, true);
      // The first slot with the matching name wins; without a match target stays null and Follow
      // does nothing.
      for (HandItemSlot* slot : slots)
        if (slot->gameObject().name == targetName) {
          target = &slot->gameObject();
          break;
        }
    }
  Follow();
}

void RightHandSlotTrack::LateUpdate() { Follow(); }

void RightHandSlotTrack::Follow() {
  GameObject* t = target.Get();
  if (!t) return;
  const Vec3 at = t->transform.position();
  gameObject().transform.SetPosition({at.x, at.y, gameObject().transform.position().z});
}

}  // namespace hotel
