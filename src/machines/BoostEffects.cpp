/*
 * Applies the two boosts to everything in the loaded scenes and shows a short marker over each
 * target. Both boosts first collect weak references and test each one just before use, because an
 * effect on one object may destroy another. Markers animate through tweens, while TimedDestroy
 * alone ends them.
 */
#include "machines/BoostEffects.h"

#include <vector>

#include "gameplay/CharacterBase.h"
#include "gameplay/CustomerController.h"
#include "gameplay/TimedDestroy.h"
#include "machines/MachineBase.h"
#include "machines/MachineStates.h"
#include "machines/RestRoom.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Graphic.h"

namespace hotel {
namespace {

constexpr Vec3 kHatOffset{0, 1, -1};
constexpr Vec3 kCandyOffset{0, 1.25f, -1};
constexpr float kCandyMinWait = 0.1f;
constexpr float kMarkerGrowSeconds = 0.75f;
// Shorter than the tweens, so a marker goes while still moving: 0.55 of 0.75 s is 73% of the time,
// which OutQuad turns into about 93% of the growth and rise, with alpha near 0.77.
constexpr float kMarkerLifetime = 0.55f;
constexpr float kMarkerFadedAlpha = 0.75f;

// Every active component of type T in the loaded scenes, in scene order, held weakly:
// an effect may change or destroy anything.
template <class T>
std::vector<Ref<T>> AllInScenes() {
  std::vector<Ref<T>> out;
  if (!Engine::HasCurrent()) return out;
  for (Scene* scene : Engine::Current().Scenes().LoadedScenes()) {
    std::vector<T*> found;
    scene->FindComponents(found);
    for (T* t : found) out.emplace_back(t);
  }
  return out;
}

}  // namespace

void SpawnBoostMarker(Template* marker, Vec3 position) {
  if (!marker) return;
  GameObject* copy = marker->Instantiate(nullptr, position);
  if (!copy) return;
  // Starts at zero size so that the scale tween grows it from nothing.
  copy->transform.localScale = {0, 0, 0};
  Tween::ScaleTo(copy, {1, 1, 1}, kMarkerGrowSeconds).SetEase(Ease::OutQuad);
  Tween::MoveTo(copy, position + Vec3(0, 1, 0), kMarkerGrowSeconds).SetEase(Ease::OutQuad);
  std::vector<Graphic*> graphics;
  copy->GetComponentsInChildren(graphics, true);
  for (Graphic* g : graphics) {
    g->color.a = 1;
    Tween::FadeTo(g, kMarkerFadedAlpha, kMarkerGrowSeconds).SetEase(Ease::OutQuad);
  }
  TimedDestroy::Attach(copy, kMarkerLifetime);
}

void ApplyMagic() { ApplyMagic(nullptr); }

void ApplyMagic(Template* hatMarker) {
  for (const Ref<RestRoom>& ref : AllInScenes<RestRoom>()) {
    RestRoom* room = ref.Get();
    // Rooms in any other state are left alone and get no marker.
    if (!room || room->state != RoomState::Dirt) continue;
    room->CompleteWork();
    SpawnBoostMarker(hatMarker, room->transform().position() + kHatOffset);
  }
  for (const Ref<MachineBase>& ref : AllInScenes<MachineBase>()) {
    MachineBase* machine = ref.Get();
    // Rooms are machines too, so they are skipped here; otherwise the first pass's dirt check
    // would be bypassed and clean rooms completed as well.
    if (!machine || !machine->isMachineUnlocked || dynamic_cast<RestRoom*>(machine)) continue;
    machine->CompleteWork();
    // Read again from the weak reference, because CompleteWork may have destroyed the machine.
    if ((machine = ref.Get())) SpawnBoostMarker(hatMarker, machine->transform().position() + kHatOffset);
  }
}

void ApplyCandy() { ApplyCandy(nullptr); }

void ApplyCandy(Template* candyMarker) {
  for (const Ref<CustomerController>& ref : AllInScenes<CustomerController>()) {
    CustomerController* guest = ref.Get();
    // Guests at or below the threshold are passed over entirely: no reset, no like, no marker.
    if (!guest || guest->timeEslapse <= kCandyMinWait) continue;
    guest->timeEslapse = 0;
    guest->PlayAnimation(CharacterBase::IDLE, false);
    guest->isLike = true;
    SpawnBoostMarker(candyMarker, guest->transform().position() + kCandyOffset);
  }
  for (const Ref<RestRoom>& ref : AllInScenes<RestRoom>()) {
    RestRoom* room = ref.Get();
    if (!room) continue;
    // The room's own timer restarts even when no guest is in it; the rest needs a guest.
    room->timeEslapse = 0;
    CustomerController* guest = room->currentCustomer.Get();
    if (!guest) continue;
    guest->isLike = true;
    guest->PlayAnimation(CharacterBase::IDLE, false);
    SpawnBoostMarker(candyMarker, room->transform().position() + kCandyOffset);
  }
}

}  // namespace hotel
