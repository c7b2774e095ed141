/*
 * Points a hand at one object to tap when the player has been idle during play. Start makes the
 * hidden hand and starts HintLoop, which looks up the scene's objects once and then calls Tick at
 * every kStep of game time. Tick advances the idle clock and, past the limit, asks FindHint for a
 * target and shows the hand. Messages switch isPlaying, and a useful action resets the clock and
 * hides the hand. FindHint leaves its result in target and eventName, which ShowHand and the
 * analytics read, so it must run before them.
 */
#include "tutorials/PassiveTutorialController.h"

#include <algorithm>
#include <limits>

#include "core/MessageManager.h"
#include "data/LevelDataController.h"
#include "gameplay/AssistantCharacter.h"
#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "machines/CleanRoom.h"
#include "machines/KebabMachine.h"
#include "machines/RestRoom.h"
#include "machines/WaterMachine.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/RemoteConfig.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/RemoteConfigController.h"
#include "tutorials/TutorialOverlay.h"

namespace hotel {
namespace {

constexpr double kLoopStartDelay = 0.5;
// Real seconds after the guided level starts with no overlay showing (a replay of a
// tutorial already done) before the hint runs anyway.
constexpr double kNoOverlayGrace = 1.0;

// Squared distance in the x-y plane, enough for comparing which object is nearer without a square
// root. Depth is ignored: (0, 0) and (3, 4) give 25 whatever their z.
float Distance2(const GameObject& a, const GameObject& b) {
  const Vec3 p = a.transform.position(), q = b.transform.position();
  return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
}

// Takes null, so an unset or destroyed reference counts the same as a machine or room that is
// inactive in the scene.
bool Usable(const Component* c) { return c && c->gameObject().activeInHierarchy(); }

}  // namespace

void PassiveTutorialController::Awake() {
  std::string value;
  // The controller's value wins when there is a controller; the raw config is read only without
  // one.
  if (auto* remote = RemoteConfigController::TryInstance()) value = remote->GetTutPassive();
  else
    value = RemoteConfig::Current().GetValue(kRemoteKey).value_or("");
  if (!RemoteSwitchOn(value)) gameObject().SetActive(false);
}

void PassiveTutorialController::Start() {
  // The hand is hidden as soon as it is made, because HandShown reads its active flag and a
  // visible hand would stop Tick from looking for a hint.
  if (Template* t = handTemplate.Get()) {
    hand = t->Instantiate(&gameObject(), Vec3{});
    if (GameObject* h = hand.Get()) h->SetActive(false);
  }
  auto* levels = LevelDataController::TryInstance();
  // The limit is inclusive: with 14 passed levels the hint still runs, with 15 the object goes
  // inactive and the loop is not started. Without level data there is no limit.
  if (levels && levels->GetCurrentTotalPassedLevel() > kMaxPassedLevels) {
    gameObject().SetActive(false);
    return;
  }
  StartRoutine(HintLoop(this));
}

void PassiveTutorialController::OnEnable() {
  if (auto* bus = MessageManager::Instance())
    for (auto type : {PellMessageType::OnDoneLegitAction, PellMessageType::OnGameStart, PellMessageType::OnGameEnd,
                      PellMessageType::OnCompleteTutorial})
      bus->AddSubcriber(type, this);
}

// The list has to match the one in OnEnable, or a type added there would stay subscribed after the
// component is disabled.
void PassiveTutorialController::OnDisable() {
  if (auto* bus = MessageManager::Instance())
    for (auto type : {PellMessageType::OnDoneLegitAction, PellMessageType::OnGameStart, PellMessageType::OnGameEnd,
                      PellMessageType::OnCompleteTutorial})
      bus->RemoveSubcriber(type, this);
}

void PassiveTutorialController::Handle(const Message& message) {
  switch (message.type) {
    case PellMessageType::OnGameStart: {
      Scene* scene = Engine::Current().Scenes().GetActiveScene();
      // Only the guided level itself waits, not "Hotel_1_10" or "Hotel_11_1".
      waitingForTutorial_ = scene && scene->name() == kGuidedScene;
      // Real time, since Tick measures the grace period against the same clock.
      waitStartedAt_ = Time::realtimeSinceStartup();
      if (!waitingForTutorial_) isPlaying = true;
      break;
    }
    // Applies in whichever scene the message arrives, and also ends the wait, so the grace check
    // in Tick has nothing left to do.
    case PellMessageType::OnCompleteTutorial:
      waitingForTutorial_ = false;
      isPlaying = true;
      break;
    case PellMessageType::OnGameEnd:
      isPlaying = false;
      waitingForTutorial_ = false;
      HideHand();
      break;
    case PellMessageType::OnDoneLegitAction: {
      timeStamp = 0;
      // Must come before HideHand, because a hit or miss is logged only for an action made while
      // the hand was up. An action on another object, or a message without an object as its first
      // item, is a miss.
      if (HandShown()) {
        const auto* subject = message.Item<GameObject*>(0);
        Log(subject && *subject && *subject == target.Get() ? "tut_passive_hit" : "tut_passive_miss");
      }
      HideHand();
      break;
    }
    default:
      break;
  }
}

bool PassiveTutorialController::HandShown() const {
  GameObject* h = hand.Get();
  return h && h->activeSelf();
}

Routine PassiveTutorialController::HintLoop(Ref<PassiveTutorialController> self) {
  // The routine holds a Ref rather than a plain pointer, since the component can be destroyed
  // during a wait; the loop condition tests it again after each one.
  if (!self) co_return;
  self->FindSceneObjects();
  co_await WaitSeconds(GameSeconds(kLoopStartDelay));
  while (self) {
    self->Tick();
    co_await WaitSeconds(GameSeconds(kStep));
  }
}

void PassiveTutorialController::Tick() {
  timeStamp += kStep;
  // Covers a guided level where no completion message comes because no overlay opened. With an
  // overlay running the wait goes on, however long it takes.
  if (waitingForTutorial_ && TutorialOverlay::Running() == 0 &&
      Time::realtimeSinceStartup() - waitStartedAt_ > kNoOverlayGrace) {
    waitingForTutorial_ = false;
    isPlaying = true;
  }
  // A hand already showing is left where it is, even if a more urgent hint comes up; it goes only
  // with a useful action or the end of the game.
  if (!isPlaying || timeStamp <= kIdleSeconds || HandShown()) return;
  AssistantCharacter* a = character.Get();
  // An assistant with commands still queued is busy, so the player is not prompted until they are
  // done.
  if (!a || a->HasAnyCommand()) return;
  if (FindHint()) ShowHand();
}

void PassiveTutorialController::FindSceneObjects() {
  Scene* scene = gameObject().scene();
  if (!scene) return;
  // Only references that are still unset are looked up, so those already assigned stay. Clerks are
  // skipped because the hints follow the items and position of the assistant who serves the rooms.
  if (!character) {
    std::vector<AssistantCharacter*> staff;
    scene->FindComponents(staff);
    for (auto* s : staff)
      if (!s->IsClerk()) {
        character = s;
        break;
      }
  }
  auto first = [&](auto& ref) {
    using T = std::remove_pointer_t<decltype(ref.Get())>;
    if (ref) return;
    std::vector<T*> found;
    scene->FindComponents(found);
    if (!found.empty()) ref = found.front();
  };
  first(water);
  first(kebab);
  first(cleanRoom);
  // A list with at least one entry is taken as complete and gets no rooms from the scene.
  if (restRooms.empty()) {
    std::vector<RestRoom*> rooms;
    scene->FindComponents(rooms);
    for (auto* r : rooms) restRooms.emplace_back(r);
  }
}

// Tries the hints from most to least urgent and stops at the first that holds: deliver a carried
// order, clean when a guest has no idle room, check in, check out, clean, then fetch an ordered
// item. When none holds it returns false and target and eventName keep their earlier values.
bool PassiveTutorialController::FindHint() {
  AssistantCharacter* a = character.Get();
  if (!a) return false;
  std::vector<RestRoom*> rooms;
  for (auto& r : restRooms)
    if (Usable(r.Get())) rooms.push_back(r.Get());
  auto* factory = CustomerFactory::TryInstance();
  CustomerController* waitingIn = factory ? factory->FirstWaitingCustomer() : nullptr;
  CustomerController* waitingOut = factory ? factory->FirstWaitingOutCustomer() : nullptr;
  const bool anyIdle = std::any_of(rooms.begin(), rooms.end(), [](RestRoom* r) { return r->state == RoomState::Idle; });
  const bool anyDirty =
      std::any_of(rooms.begin(), rooms.end(), [](RestRoom* r) { return r->state == RoomState::Dirt; });
  CleanRoom* station = Usable(cleanRoom.Get()) ? cleanRoom.Get() : nullptr;

  // The one place that records a hint; the name becomes the "source" of the analytics events.
  auto set = [&](GameObject* t, const char* name) {
    target = t;
    eventName = name;
    return t != nullptr;
  };
  // The room whose order is `item` and most pressed for time, when the assistant carries it.
  auto deliver = [&](int item, const char* name) {
    if (item == 0 || !a->HaveItem(item)) return false;
    RestRoom* best = nullptr;
    // The least time left wins, and a tie keeps the earlier room: of two rooms waiting for the
    // same item with 12 and 5 left, the one with 5 is chosen.
    for (RestRoom* r : rooms)
      if (r->currentActiveOrder == item && (!best || r->timeRemain < best->timeRemain)) best = r;
    return best && set(&best->gameObject(), name);
  };
  auto nearestDirty = [&]() -> RestRoom* {
    RestRoom* best = nullptr;
    float d = std::numeric_limits<float>::max();
    for (RestRoom* r : rooms)
      if (r->state == RoomState::Dirt)
        if (const float e = Distance2(r->gameObject(), a->gameObject()); e < d) d = e, best = r;
    return best;
  };
  // 0 stands for a machine that is not usable. Both deliver and fetch refuse 0, which is what
  // keeps fetch from dereferencing a null machine.
  const int waterItem = Usable(water.Get()) ? water->itemId : 0;
  const int kebabItem = Usable(kebab.Get()) ? kebab->itemId : 0;

  if (deliver(waterItem, "room_water")) return true;
  if (deliver(kebabItem, "room_kebab")) return true;
  // Cleaning comes before check-in here because the waiting guest has no idle room to go to.
  if (!anyIdle && waitingIn && anyDirty) {
    RestRoom* best = nullptr;
    float d = std::numeric_limits<float>::max();
    for (RestRoom* r : rooms) {
      if (r->state != RoomState::Dirt) continue;
      // The first dirty room whose linen is not carried sends the player to the station at once,
      // even if an earlier room in the list could be cleaned. Without a usable station that room
      // is skipped.
      if (!a->HaveItem(r->cleanItemId)) {
        // One dirty room the assistant cannot clean yet: fetch the linen first.
        if (station) return set(&station->gameObject(), "room_dirty");
        continue;
      }
      if (const float e = Distance2(r->gameObject(), a->gameObject()); e < d) d = e, best = r;
    }
    if (best) return set(&best->gameObject(), "room_dirty");
  }
  if (waitingIn && anyIdle) return set(&waitingIn->gameObject(), "check_in");
  if (waitingOut) return set(&waitingOut->gameObject(), "check_out");
  if (anyDirty) {
    // Reached when cleaning is not holding up a check-in. Carrying the station's item leads to the
    // nearest dirty room, otherwise to the station; with no usable station the search moves on to
    // the fetch hints.
    if (station && a->HaveItem(station->itemId)) {
      if (RestRoom* r = nearestDirty()) return set(&r->gameObject(), "room_dirty");
    } else if (station) {
      return set(&station->gameObject(), "room_dirty");
    }
  }
  auto fetch = [&](Component* machine, int item, const char* name) {
    // An item already carried needs no second trip, and an item no usable room has ordered gives
    // no hint.
    if (item == 0 || a->HaveItem(item)) return false;
    for (RestRoom* r : rooms)
      if (r->currentActiveOrder == item) return set(&machine->gameObject(), name);
    return false;
  };
  if (fetch(water.Get(), waterItem, "water_machine")) return true;
  if (fetch(kebab.Get(), kebabItem, "kebab_machine")) return true;
  return false;
}

void PassiveTutorialController::ShowHand() {
  GameObject* h = hand.Get();
  GameObject* t = target.Get();
  if (!h || !t) return;
  const Vec3 p = t->transform.position();
  // One unit above the target at a fixed depth: a target at (2, 3) puts the hand at (2, 4, -10).
  // The position is set once, so the hand does not follow a target that moves.
  h->transform.SetPosition({p.x, p.y + 1, -10});
  h->SetActive(true);
  Log("tut_passive_show");
}

void PassiveTutorialController::HideHand() {
  if (GameObject* h = hand.Get()) h->SetActive(false);
}

void PassiveTutorialController::Log(const char* event) const {
  // Testers' sessions are kept out of the analytics.
  if (RemoteConfigController::isTester) return;
  Analytics::LogEvent(event, {{"source", eventName}});
}

}  // namespace hotel
