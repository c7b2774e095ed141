/*
 * Tells refused taps from accepted ones by comparing snapshots of the assistant's command state
 * and a count of bus messages. Start hooks every Selectable in the scene and takes the first
 * snapshot, LateUpdate renews it each frame, and a tap that finds it unchanged shows a cross and
 * calls the static listeners. The listener list and the refusal count are shared by all instances.
 */
#include "presentation/TapRefusal.h"

#include <string>

#include "core/MessageManager.h"
#include "gameplay/AssistantCharacter.h"
#include "gameplay/TimedDestroy.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/anim/Ease.h"
#include "platform/anim/Tween.h"
#include "platform/selection/Selectable.h"

namespace hotel {
namespace {

struct RefusalListener {
  Ref<Object> owner;
  std::function<void(GameObject&)> callback;
};

std::vector<RefusalListener>& Listeners() {
  static std::vector<RefusalListener> listeners;
  return listeners;
}

int& Raised() {
  static int count = 0;
  return count;
}

// In front of the hotel's objects, behind nothing but the HUD.
constexpr float kCrossDepth = -4.0f;

}  // namespace

void TapRefusal::AddListener(Object* owner, std::function<void(GameObject&)> callback) {
  if (owner && callback) Listeners().push_back({Ref<Object>(owner), std::move(callback)});
}

int TapRefusal::Count() { return Raised(); }

void TapRefusal::Raise(GameObject& tapped) {
  ++Raised();
  // A copy: a listener may add or drop listeners.
  std::vector<RefusalListener> now;
  auto& all = Listeners();
  // Listeners have no removal call; entries whose owner is gone are swept out here, at the next
  // refusal.
  std::erase_if(all, [](const RefusalListener& l) { return !l.owner; });
  now = all;
  Ref<GameObject> subject(&tapped);
  // Any callback may destroy the tapped object or the owner of a later listener, so both are
  // tested again before each call.
  for (const RefusalListener& l : now) {
    if (!subject) break;
    if (l.owner) l.callback(tapped);
  }
}

void TapRefusal::Start() {
  std::vector<AssistantCharacter*> staff;
  std::vector<Selectable*> tappable;
  if (Scene* scene = gameObject().scene()) {
    scene->FindComponents(staff, true);
    scene->FindComponents(tappable, true);
  }
  if (!staff.empty()) assistant_ = staff.front();
  Ref<TapRefusal> self(this);
  for (Selectable* s : tappable) {
    Ref<GameObject> object(&s->gameObject());
    // The weak references let the callback do nothing once this component or the tapped object has
    // gone.
    s->AddListener(this, [self, object] {
      if (TapRefusal* r = self.Get(); r && object) r->OnTapped(*object.Get());
    });
  }
  before_ = Take();
}

void TapRefusal::OnEnable() {
  if (auto* bus = MessageManager::Instance()) {
    bus->AddSubcriber(PellMessageType::OnDoneLegitAction, this);
    bus->AddSubcriber(PellMessageType::OnFullHand, this);
  }
}

void TapRefusal::OnDisable() {
  if (auto* bus = MessageManager::Instance()) {
    bus->RemoveSubcriber(PellMessageType::OnDoneLegitAction, this);
    bus->RemoveSubcriber(PellMessageType::OnFullHand, this);
  }
}

void TapRefusal::Handle(const Message&) { ++answers_; }

void TapRefusal::LateUpdate() { before_ = Take(); }

TapRefusal::Snapshot TapRefusal::Take() const {
  Snapshot s;
  s.answers = answers_;
  if (const AssistantCharacter* a = assistant_.Get()) {
    s.lastIndex = a->lastIndex;
    const int n = static_cast<int>(a->commands.size());
    // Picks the slot just before lastIndex, wrapping round: with n = 4 and lastIndex 0 it is slot
    // 3. The pointer serves only as an identity to compare and is never followed.
    if (n > 0) s.lastCommand = a->commands[static_cast<std::size_t>((a->lastIndex + n - 1) % n)].get();
  }
  return s;
}

void TapRefusal::OnTapped(GameObject& tapped) {
  const Snapshot after = Take();
  // Only changes made before this listener runs are seen, so whatever answers the tap must already
  // have acted or sent its message.
  const bool taken = !(after == before_);
  // A second tap in the same frame is then judged against the state the first one left.
  before_ = after;
  if (taken) return;
  ShowCross(tapped);
  Raise(tapped);
}

void TapRefusal::ShowCross(GameObject& tapped) {
  Scene* scene = gameObject().scene();
  if (!scene) return;
  GameObject* cross = scene->CreateObject("TapRefused");
  if (!cross) return;
  const Vec3 at = tapped.transform.position();
  const Vec3 centre{at.x, at.y + crossHeight, kCrossDepth};
  cross->transform.SetPosition(centre);
  auto* look = cross->AddComponent<SpriteRenderer>();
  look->emoji = crossEmoji;
  look->size = {crossSize, crossSize};
  look->emojiSize = crossSize;
  // A quick shake from side to side, then gone.
  const float d = crossSize * 0.15f;
  const float step = 0.06f;
  const float offsets[] = {d, -d, d * 0.6f, -d * 0.6f, 0};
  // Each move starts as the one before it ends. At the default size the cross goes to 0.09, -0.09,
  // 0.054, -0.054 and back to 0, finishing after 0.3 s, well within showSeconds.
  for (int i = 0; i < 5; ++i)
    Tween::MoveTo(cross, centre + Vec3(offsets[i], 0, 0), step)
        .SetDelay(step * static_cast<float>(i))
        .SetEase(Ease::Linear);
  TimedDestroy::Attach(cross, showSeconds);
}

}  // namespace hotel
