/*
 * Supports the tutorials with prepared level situations, a gift boost and buttons that act on the
 * screens beneath an overlay. PrepareLevelForTutorial changes rooms, guests and counters directly,
 * once, after a short delay. The booster and second-chance overlays hold no logic of those
 * screens: their clicks go through InvokeOn, which finds the object by path and calls its bound
 * method by name.
 */
#include "tutorials/TutorialHelpers.h"

#include "core/GameController.h"
#include "core/MessageManager.h"
#include "data/DataController.h"
#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "machines/RestRoom.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/UiActions.h"

namespace hotel {
namespace {

// Calls a screen's bound method on the object at `path`, as its own button would.
void InvokeOn(const std::string& path, const char* method) {
  GameObject* target = Engine::Current().Scenes().Find(path);
  // A path that matches nothing costs the tap and a log line, nothing more.
  if (!target) {
    Log::Warning(std::string("tutorial: no '") + path + "' for " + method);
    return;
  }
  UiAction action;
  action.method = method;
  UiActions::Global().Invoke(action, *target);
}

}  // namespace

void PrepareLevelForTutorial::Start() { StartRoutine(PrepareLater(this)); }

Routine PrepareLevelForTutorial::PrepareLater(Ref<PrepareLevelForTutorial> self) {
  co_await WaitSeconds(GameSeconds(kDelay));
  // The component may be gone once the delay is over.
  if (self) self->Prepare();
}

void PrepareLevelForTutorial::Prepare() {
  // Prepare is public and is also called by the routine; the flag keeps guests from being counted
  // twice.
  if (done_) return;
  done_ = true;
  auto* factory = CustomerFactory::TryInstance();
  auto* session = GameController::TryInstance();
  RestRoom* room = restRoom.Get();
  // Needs both the guest and the room; with either one unset this part is skipped and the rest
  // still runs.
  if (CustomerController* guest = customerController.Get(); guest && room) {
    room->currentCustomer = guest;
    guest->state = CustomerState::Ordering;
    if (factory) factory->totalSpawnedCustomer += 1;
    room->state = RoomState::Occupied;
    if (session) session->bonusCustomer += 1;
    room->DoOrders();
  }
  for (auto& r : dirtyRooms)
    if (RestRoom* dirty = r.Get()) dirty->MakeRoomDirty();
  // Counts only references that still resolve: three entries with one destroyed add 2 to both
  // totals, matching the guests queued below.
  int waiting = 0;
  for (auto& g : waitingCustomers)
    if (g) ++waiting;
  if (waiting == 0 || !factory) return;
  factory->totalSpawnedCustomer += waiting;
  if (session) session->bonusCustomer += waiting;
  for (auto& g : waitingCustomers) {
    CustomerController* guest = g.Get();
    if (!guest) continue;
    factory->activeCustomers.emplace_back(guest);
    guest->state = CustomerState::PreCheckIn;
    factory->TakeCustomer(guest);
  }
  // Sent once, after the whole line is in place. It is not reached when no guests are waiting or
  // there is no factory.
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(PellMessageType::OnDataChange));
}

void FreeBoosterTutorial::Start() {
  if (auto* data = DataController::TryInstance()) data->AddBoost(static_cast<int>(type), 1);
}

namespace {
std::vector<BoosterTutorial*>& ShowingBoosterTutorials() {
  static std::vector<BoosterTutorial*> showing;
  return showing;
}
}  // namespace

void BoosterTutorial::OnEnable() {
  // The later overlay destroys itself without joining the list, so the erase in OnDisable finds
  // nothing to remove for it.
  if (!ShowingBoosterTutorials().empty()) {
    Destroy(&gameObject());
    return;
  }
  ShowingBoosterTutorials().push_back(this);
}

void BoosterTutorial::OnDisable() { std::erase(ShowingBoosterTutorials(), this); }

void BoosterTutorial::OnClickBooster() { InvokeOn(booster, "BoostScript.OnClick"); }

void BoosterTutorial::OnClickPlay() {
  const double now = Time::time();
  // After a tap at 10.0, one at 10.6 is ignored and does not restart the second, so one at 11.0
  // goes through. The starting value of -1000 lets the first tap pass.
  if (now - timeStamp < 1.0) return;
  timeStamp = now;
  InvokeOn(playPanel, "PlayPanelState.OnClickPlay");
}

void SecondChanceTutorial::OnClickSecondChance() { InvokeOn(secondChance, "SecondChanceState.OnClickBuy"); }

}  // namespace hotel
