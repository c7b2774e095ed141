/*
 * Brings the level's guests into the scene and runs the check-in and check-out lines.
 * SpawnSchedule paces the arrivals and SpawnGuest makes each guest, which then goes either to a
 * pre-check-in machine or to TakeCustomer for its desk script. Each line has two lists: the queue
 * lists decide who stands where, and the waiting lists hold guests in the order their wait began,
 * the front one being the guest a tap acts on. A separate unchecked list limits how many guests
 * may be in play before the next one appears. LineLayout, started by OnGameStart, reads these
 * lists every frame, so removing a guest from them is enough to move the line up.
 */
#include "gameplay/CustomerFactory.h"

#include <algorithm>

#include "core/MessageManager.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/LevelRules.h"
#include "data/PassHelperController.h"
#include "gameplay/AssistantCharacter.h"
#include "gameplay/CustomerController.h"
#include "gameplay/GuestLine.h"
#include "machines/MachineBase.h"
#include "machines/MachineContracts.h"
#include "machines/RestRoom.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/navigation/NavMeshAgent.h"

namespace hotel {
namespace {

constexpr float kSampleRadius = 4.0f;
constexpr float kLineSpacing = CustomerFactory::LINE_SPACING;
constexpr float kLineDepthStep = CustomerFactory::LINE_DEPTH_STEP;
constexpr float kFocusSeconds = 2.0f;  // game time the room highlight stays on
// Distance from clerkPos below which the clerk counts as being at the desk and may greet.
constexpr float kClerkAtPost = 0.2f;
// Sign shown over the front guest of the check-out line, where a check-in guest shows its room id.
constexpr int kBillProductId = 190;
constexpr double kCheckOutLeaveSeconds = 1.4;  // real time
// In milliseconds, while the leave delay above is in seconds: the wait's ending is due at 1.3 s,
// 0.1 s before CheckOutHandOver adds the walk out at 1.4 s. Keep this the shorter of the two.
constexpr int kCheckOutStopMs = 1300;
constexpr float kLineYellow = 10, kLineRed = 8;

// Makes the line's front follow the order in which its guests started waiting.
void FollowWaitingOrder(std::vector<CustomerFactory::Guest>& line, const std::vector<CustomerFactory::Guest>& waiting) {
  // Each waiting guest is swapped into the line slot that matches its place in the waiting order.
  // With line A, B, C and waiting C, A: slot 1 takes A, giving B, A, C; then slot 0 takes C,
  // giving C, A, B. Guests not yet waiting end up behind. A waiting guest that is not in the line
  // changes nothing.
  for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(waiting.size()) - 1; k >= 0; --k) {
    const CustomerController* guest = waiting[static_cast<std::size_t>(k)].Get();
    if (!guest || static_cast<std::size_t>(k) >= line.size()) continue;
    if (line[static_cast<std::size_t>(k)].Get() == guest) continue;
    for (std::ptrdiff_t m = static_cast<std::ptrdiff_t>(line.size()) - 1; m >= 0; --m) {
      if (line[static_cast<std::size_t>(m)].Get() != guest) continue;
      std::swap(line[static_cast<std::size_t>(m)], line[static_cast<std::size_t>(k)]);
      break;
    }
  }
}

const Vec3* PositionOf(const Message& message) { return message.Item<Vec3>(0); }

}  // namespace

// ---- tables ----

const LevelData* CustomerFactory::CurrentLevel() {
  auto* levels = LevelDataController::TryInstance();
  // Points into the controller's own data, so take what is needed before a co_await instead of
  // keeping the pointer across it.
  return levels && levels->currentLevel ? &*levels->currentLevel : nullptr;
}

// ---- life cycle ----

void CustomerFactory::OnEnable() {
  messages_.Subscribe({PellMessageType::OnCustomerBecameFirst, PellMessageType::OnCustomerCheckin,
                       PellMessageType::OnCustomerCheckout, PellMessageType::OnGameStart, PellMessageType::OnGameEnd});

  // Each machine takes the first of the four hand-over roles it has; a later machine of
  // the same role replaces an earlier one.
  std::vector<MachineBase*> machines;
  if (Scene* scene = gameObject().scene()) scene->FindComponents(machines);
  for (MachineBase* m : machines) {
    if (auto* r = dynamic_cast<IPreCheckInMachine*>(m)) preCheckIn_ = r;
    else if (auto* r = dynamic_cast<IPreOrderMachine*>(m))
      preOrder_ = r;
    else if (auto* r = dynamic_cast<IAfterOrderMachine*>(m))
      afterOrder_ = r;
    else if (auto* r = dynamic_cast<IAfterCheckOutMachine*>(m))
      afterCheckOut_ = r;
  }
}

void CustomerFactory::OnDisable() { messages_.Unsubscribe(); }

void CustomerFactory::Start() {
  // Rooms are gathered once here; the focus effect and the free-room check know only the rooms
  // found at this moment.
  restRooms.clear();
  std::vector<RestRoom*> rooms;
  if (Scene* scene = gameObject().scene()) scene->FindComponents(rooms);
  for (RestRoom* r : rooms) restRooms.push_back(r);

  customerIds.clear();
  for (auto& tpl : customerTemplates) {
    Template* t = tpl.Get();
    GameObject* proto = t ? t->prototype() : nullptr;
    CustomerController* guest = proto ? proto->GetComponent<CustomerController>() : nullptr;
    // A skipped template adds no id, so positions in customerIds need not match those in
    // customerTemplates. SpawnGuest therefore looks the template up by id.
    if (!guest) {
      Log::Warning("a guest template of the customer factory has no guest on it");
      continue;
    }
    customerIds.push_back(guest->id);
  }
}

void CustomerFactory::Update() {
  // SetRoomFocusEffect restamps the time, so another tap on the line during the highlight gives it
  // a full two seconds again.
  if (isRoomEffectActive && Time::time() - timeStamp > kFocusSeconds) SetRoomFocusEffect(false);
}

void CustomerFactory::Handle(const Message& message) {
  switch (message.type) {
    case PellMessageType::OnGameStart:
      totalCompletedCustomer = 0;
      totalSpawnedCustomer = 0;
      // LineLayout loops for as long as the factory exists, so each game start relies on OnGameEnd
      // having stopped the previous loop; otherwise two would run.
      StartRoutine(LineLayout());
      break;
    case PellMessageType::OnGameEnd:
      queueCustomers.clear();
      waitingCustomers.clear();
      activeCustomers.clear();
      // This also cuts off spawn schedules still waiting for their next guest and check-out
      // hand-overs still in their delay, as they are routines of this component.
      StopAllRoutines();
      break;
    case PellMessageType::OnCustomerBecameFirst:
    case PellMessageType::OnCustomerCheckin:
    case PellMessageType::OnCustomerCheckout:
      GreetClerk(message);
      break;
    default:
      break;
  }
}

void CustomerFactory::GreetClerk(const Message& message) {
  AssistantCharacter* clerk = clerkCharacter.Get();
  if (!clerk || !clerk->CanAddCommand()) return;
  const Vec3 at = clerk->transform().position();
  // Only x and y are compared, so a difference in depth does not keep the clerk from greeting.
  if (Vec2::Distance(at.XY(), clerkPos.XY()) >= kClerkAtPost) return;
  const Vec3* towards = PositionOf(message);
  // Flipped when the position in the message lies at a greater x than the clerk; a message without
  // a position gives an unflipped greeting.
  const bool flip = towards && at.x < towards->x;
  clerk->AddCommand(MakeCommand<NullCommand>());
  clerk->AddCommand(MakeCommand<AnimateCommand>("Greet", flip));
}

// ---- spawning ----

void CustomerFactory::StartSpawn() { StartRoutine(SpawnSchedule(-1)); }

// A total of zero or less means the whole level list. Every call starts again from the first guest
// in the list, not from where an earlier call stopped.
void CustomerFactory::SpawnCustomers(int total) { StartRoutine(SpawnSchedule(total)); }

std::size_t CustomerFactory::UncheckedCount() {
  // Guests that no longer exist are dropped before counting, or they would hold a spawn place and
  // stall SpawnSchedule.
  DropGone(uncheckedCustomer);
  return uncheckedCustomer.size();
}

Routine CustomerFactory::SpawnSchedule(int count) {
  const LevelData* current = CurrentLevel();
  if (!current) {
    Log::Error("no level to spawn guests for");
    co_return;
  }
  // Kept by value: the schedule outlives this frame.
  const std::vector<CustomerData> customers = current->customers;
  const int levelMaxQueue = current->maxQueueCount;
  const int available = static_cast<int>(customers.size());
  if (count <= 0) count = available;
  if (count > available) {
    Log::Warning("asked for " + std::to_string(count) + " guests; the level lists " + std::to_string(available));
    count = available;
  }
  for (int i = 0; i < count; ++i) {
    // Each delay counts from the end of the previous turn, not from the start of the level: delays
    // of 2 and 3 bring guests at 2 s and 5 s. Time spent held at the queue limit pushes back all
    // later guests too.
    co_await WaitSeconds(GameSeconds(customers[static_cast<std::size_t>(i)].appearDelay));
    int limit = levelMaxQueue;
    // Looked up anew for each guest, so a change of helper counts from the next one on. A nonzero
    // helper value replaces the level's limit and is not added to it.
    if (const HelperData* helper = level_rules::CurrentHelper(); helper && helper->maxQueue != 0)
      limit = helper->maxQueue;
    // A limit below one would stop the level's guests for good.
    const std::size_t maxQueue = static_cast<std::size_t>(std::max(1, limit));
    while (UncheckedCount() >= maxQueue) co_await NextFrame();
    StartRoutine(SpawnGuest(i));
  }
}

Routine CustomerFactory::SpawnGuest(int index) {
  const LevelData* level = CurrentLevel();
  // The level is fetched again here instead of being passed in, so the index is checked against
  // the list as it is now.
  if (!level || index < 0 || static_cast<std::size_t>(index) >= level->customers.size()) co_return;
  if (customerIds.empty()) {
    Log::Error("the customer factory has no guest templates");
    co_return;
  }
  totalSpawnedCustomer += 1;

  // A look already on screen is avoided while another one is free.
  int lookId = customerIds[static_cast<std::size_t>(Random::Range(0, static_cast<int>(customerIds.size())))];
  // Each guest on screen strikes one matching id from this copy. With ids 1, 2, 3 and guests 1 and
  // 3 present, only 2 is left and is chosen; if nothing is left, the first random draw stands and
  // a look repeats.
  std::vector<int> free = customerIds;
  for (auto& guest : activeCustomers)
    if (CustomerController* g = guest.Get())
      if (auto it = std::find(free.begin(), free.end(), g->id); it != free.end()) free.erase(it);
  if (!free.empty()) lookId = free[static_cast<std::size_t>(Random::Range(0, static_cast<int>(free.size())))];

  Template* look = nullptr;
  // If two templates share an id, the first one in the list is used.
  for (auto& tpl : customerTemplates) {
    Template* t = tpl.Get();
    GameObject* proto = t ? t->prototype() : nullptr;
    CustomerController* g = proto ? proto->GetComponent<CustomerController>() : nullptr;
    if (g && g->id == lookId) {
      look = t;
      break;
    }
  }
  Scene* scene = gameObject().scene();
  if (!look || !scene) co_return;
  GameObject* made = look->Instantiate(*scene, spawnPos);
  CustomerController* guest = made ? made->GetComponent<CustomerController>() : nullptr;
  if (!guest) {
    Log::Error("guest template '" + look->name() + "' made no guest");
    if (made) Destroy(made);
    co_return;
  }
  guest->customerData = level->customers[static_cast<std::size_t>(index)];
  made->transform.SetPosition(spawnPos);
  if (NavMeshAgent* agent = guest->navAgent.Get()) agent->Warp(spawnPos);
  activeCustomers.push_back(guest);
  // Listed before the first co_await, so the guest already counts towards the queue limit during
  // the frame it waits below.
  AddCustomerToUnchecked(guest);

  // The guest may be destroyed during the frame's wait, so the raw pointer is fetched again from
  // this handle afterwards.
  Ref<CustomerController> handle(guest);
  co_await NextFrame();
  guest = handle.Get();
  if (!guest) co_return;
  if (guest->customerData.preCheckIn != 0) {
    if (IPreCheckInMachine* gate = PreCheckInMachine()) {
      // From here the machine owns the next step: the guest gets neither the PreCheckIn state nor
      // the desk script from this routine.
      gate->TakeCustomer(guest);
      co_return;
    }
    Log::Error("a guest asks for a service before check-in, and the scene has none; it goes to the desk");
  }
  // AddCustomerToQueue and AddCustomerToWaiting choose the line by this state, so it must be set
  // before the script that leads to the desk is added.
  guest->state = CustomerState::PreCheckIn;
  TakeCustomer(guest);
}

// ---- the line script ----

void CustomerFactory::TakeCustomer(CustomerController* customer) {
  if (!customer) return;
  // The callbacks are stored on the guest and may run after the factory is gone, so they hold a
  // Ref and check it instead of capturing this.
  Ref<CustomerFactory> self(this);
  customer->AddCommand(MakeCommand<MoveToQueueCommand>(targetPos + Vec3(-3, 0, 0)));
  customer->AddCommand(GetReceiptWaitCommand());
  // Leaving happens in two steps. When the wait runs out, the guest leaves the waiting list and
  // can no longer be picked by a tap; it keeps its floor place and its spawn place until the
  // completed-animation callbacks run.
  customer->AddOnWaitTimeOut([self](CustomerController* c) {
    if (auto* f = self.Get()) f->RemoveCustomerFromWaiting(c);
  });
  customer->AddOnCompletedAnimTimeOut([self](CustomerController* c) {
    if (auto* f = self.Get()) {
      f->RemoveCustomerFromUnchecked(c);
      f->RemoveCustomerFromQueue(c);
    }
  });
  customer->AddCommand(GetMoveOutCommand());
  customer->AddCommand(MakeCommand<DisposeCommand>());
}

CommandPtr CustomerFactory::GetMoveOutCommand() {
  Ref<CustomerFactory> self(this);
  // The callback takes the guest off the unchecked list, so it stops counting towards the limit in
  // SpawnSchedule. Both the desk script and the check-out hand-over use this command.
  return MakeCommand<MoveCommand>(disposePos, std::function<void(GameObject*)>([self](GameObject* actor) {
                                         CustomerFactory* f = self.Get();
                                         if (!f || !actor) return;
                                         if (auto* c = actor->GetComponent<CustomerController>())
                                           f->RemoveCustomerFromUnchecked(c);
                                       }));
}

CommandPtr CustomerFactory::GetReceiptWaitCommand() {
  // Worked out when the command is made, so a later change to the reception table does not alter
  // the wait of a guest already scripted.
  const float green = level_rules::ReceptionGreen(receiptTableId);
  return MakeCommand<WaitCommand>(clerkPos, std::array<float, 3>{green, kLineYellow, kLineRed});
}

// ---- the lists ----

void CustomerFactory::AddCustomerToQueue(CustomerController* customer) {
  if (!customer) return;
  // A guest in any other state joins neither line.
  if (customer->state == CustomerState::PreCheckIn) queueCustomers.push_back(customer);
  else if (customer->state == CustomerState::PreCheckOut)
    queueOutCustomers.push_back(customer);
}

void CustomerFactory::RemoveCustomerFromQueue(CustomerController* customer) {
  // Both lines are tried because the state may have moved on since the guest joined; a check-out
  // tap, for one, sets AfterCheckOut at once.
  RemoveFromList(queueCustomers, customer);
  RemoveFromList(queueOutCustomers, customer);
}

void CustomerFactory::AddCustomerToWaiting(CustomerController* customer) {
  AudioOut::Play(guestCheckInClip);
  if (!customer) return;
  if (customer->state == CustomerState::PreCheckIn) {
    // The waiting list grows in the order the waits begin, and the line is then rearranged to
    // match, so whoever started waiting first stands in front even if it joined the queue later.
    waitingCustomers.push_back(customer);
    FollowWaitingOrder(queueCustomers, waitingCustomers);
  } else if (customer->state == CustomerState::PreCheckOut) {
    waitingOutCustomers.push_back(customer);
    FollowWaitingOrder(queueOutCustomers, waitingOutCustomers);
  }
}

void CustomerFactory::RemoveCustomerFromWaiting(CustomerController* customer) {
  // A zero counter tells PrepareFront to set up the front guest again. It is reset when any guest
  // leaves the waiting list, not only the first.
  if (RemoveFromList(waitingCustomers, customer)) totalQueueIn = 0;
  if (RemoveFromList(waitingOutCustomers, customer)) totalQueueOut = 0;
}

void CustomerFactory::AddCustomerToUnchecked(CustomerController* customer) {
  if (customer) uncheckedCustomer.push_back(customer);
}

void CustomerFactory::RemoveCustomerFromUnchecked(CustomerController* customer) {
  RemoveFromList(uncheckedCustomer, customer);
}

// The index is the place within the guest's own line and does not say which line; -1 means it
// stands in neither.
int CustomerFactory::GetQueueIndex(CustomerController* customer) const {
  for (std::size_t i = 0; i < queueCustomers.size(); ++i)
    if (queueCustomers[i].Get() == customer) return static_cast<int>(i);
  for (std::size_t i = 0; i < queueOutCustomers.size(); ++i)
    if (queueOutCustomers[i].Get() == customer) return static_cast<int>(i);
  return -1;
}

void CustomerFactory::DisposeCustomer(CustomerController* customer) {
  // Counts every call, whatever way the guest's stay ended.
  totalCompletedCustomer += 1;
  RemoveFromList(activeCustomers, customer);
  // A guest that goes while it still stands in a line must not hold the line up.
  RemoveFromList(queueCustomers, customer);
  RemoveFromList(queueOutCustomers, customer);
  if (RemoveFromList(waitingCustomers, customer)) totalQueueIn = 0;
  if (RemoveFromList(waitingOutCustomers, customer)) totalQueueOut = 0;
  RemoveFromList(uncheckedCustomer, customer);
  // Destroyed last, since the removals above still need the pointer.
  if (customer) Destroy(&customer->gameObject());
}

CustomerController* CustomerFactory::ActiveCustomer() const {
  // Tied to the room highlight: there is an active guest only from a tap on the check-in line
  // until the highlight ends.
  return isRoomEffectActive ? FirstWaitingCustomer() : nullptr;
}

CustomerController* CustomerFactory::FirstWaitingCustomer() const {
  // Null can also mean that the front guest is gone but not yet dropped from the list by
  // PrepareFront.
  return waitingCustomers.empty() ? nullptr : waitingCustomers.front().Get();
}

CustomerController* CustomerFactory::FirstWaitingOutCustomer() const {
  return waitingOutCustomers.empty() ? nullptr : waitingOutCustomers.front().Get();
}

// ---- the two lines on the floor ----

void CustomerFactory::LayOutLine(GuestLine& line, Vec3 head, float step) {
  // Done before any index is used, so the guests behind a gap move up into it.
  line.DropDead();
  for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(line.size()) - 1; i >= 0; --i) {
    const float k = static_cast<float>(i);
    // Guest 0 stands on the head and guest 2 two steps away from it, each also shifted in depth by
    // its index. The sign of the step sets the direction: the check-in line grows towards lower x,
    // the check-out line towards higher x.
    line.SendTo(line[static_cast<std::size_t>(i)].Get(), head + Vec3(step * k, 0, kLineDepthStep * k), kSampleRadius);
  }
}

// The guest now at the front of a line gets the front clock and the sign of what it wants.
void CustomerFactory::PrepareFront(std::vector<Guest>& line, std::vector<Guest>& waiting, int& counter, bool checkOut) {
  DropGone(waiting);
  // A nonzero counter means the front is already set up, which keeps the clock change and the sign
  // from being repeated every frame.
  if (counter != 0 || line.empty() || waiting.empty()) return;
  CustomerController* first = waiting.front().Get();
  // If the first waiting guest is not in the line, the counter stays at zero and this is tried
  // again next frame.
  if (!ListHolds(line, static_cast<const CustomerController*>(first))) return;
  // Only zero or nonzero matters here. With three waiting it becomes 3 and stays 3 when a fourth
  // arrives; once someone leaves it returns to 0 and the new front is set up on the next frame.
  counter = static_cast<int>(waiting.size());
  first->ChangeClockType(true);
  first->SpawnProductById(checkOut ? kBillProductId : first->customerData.roomId);
}

Routine CustomerFactory::LineLayout() {
  Ref<CustomerFactory> self(this);
  for (;;) {
    // Fetched again on every pass, because the factory may have gone while the loop was suspended.
    CustomerFactory* f = self.Get();
    if (!f) co_return;
    f->LayOutLine(f->queueCustomers, f->targetPos, -kLineSpacing);
    f->PrepareFront(f->queueCustomers, f->waitingCustomers, f->totalQueueIn, false);
    f->LayOutLine(f->queueOutCustomers, f->targetOutPos, kLineSpacing);
    f->PrepareFront(f->queueOutCustomers, f->waitingOutCustomers, f->totalQueueOut, true);
    co_await NextFrame();
  }
}

// ---- taps on the lines ----

void CustomerFactory::SetRoomFocusEffect(bool visibility) {
  timeStamp = static_cast<float>(Time::time());
  isRoomEffectActive = visibility;
  for (auto& room : restRooms)
    if (RestRoom* r = room.Get()) r->ShowFocusEffect(visibility);
}

void CustomerFactory::OnSelectCheckInLine() {
  if (waitingCustomers.empty() || queueCustomers.empty()) return;
  CustomerController* first = waitingCustomers.front().Get();
  if (!first || first->state != CustomerState::PreCheckIn ||
      !ListHolds(queueCustomers, static_cast<const CustomerController*>(first)))
    return;
  if (auto* bus = MessageManager::Instance())
    bus->SendMessage(Message(PellMessageType::OnDoneLegitAction, {std::any(&first->gameObject())}));
  // The tap only selects: the guest keeps its place in both lists and its wait goes on, while
  // ActiveCustomer starts to return it.
  SetRoomFocusEffect(true);
  const bool anyFree = std::any_of(restRooms.begin(), restRooms.end(),
                                   [](const Ref<RestRoom>& r) { return r && r->state == RoomState::Idle; });
  // The highlight comes on even when no room is idle; the clerk's bubble then tells the player why
  // nothing can be chosen.
  if (!anyFree)
    if (AssistantCharacter* clerk = clerkCharacter.Get()) clerk->ThrowBubble(BubbleType::NOROOM, 0);
}

void CustomerFactory::OnSelectCheckOutLine() {
  if (waitingOutCustomers.empty() || queueOutCustomers.empty()) return;
  CustomerController* guest = waitingOutCustomers.front().Get();
  if (!guest || guest->state != CustomerState::PreCheckOut ||
      !ListHolds(queueOutCustomers, static_cast<const CustomerController*>(guest)))
    return;
  // Handlers of the message below may destroy the guest, so the handle is checked before the raw
  // pointer is used again.
  Ref<CustomerController> handle(guest);
  auto* bus = MessageManager::Instance();
  if (bus) bus->SendMessage(Message(PellMessageType::OnDoneLegitAction, {std::any(&guest->gameObject())}));
  AudioOut::Play(guestCheckOutClip);
  if (!handle) return;
  // Taken off the waiting list at once, so a second tap cannot pick the same guest and the counter
  // is cleared for the next one.
  RemoveCustomerFromWaiting(guest);
  guest->StopWaiting(kCheckOutStopMs);
  guest->state = CustomerState::AfterCheckOut;
  guest->PlayAnimation(CustomerController::LEAVE, false);
  // This factory listens for this message too: GreetClerk uses the position to turn the clerk
  // towards the leaving guest.
  if (bus) bus->SendMessage(Message(PellMessageType::OnCustomerCheckout, {std::any(guest->transform().position())}));
  StartRoutine(CheckOutHandOver(handle));
}

Routine CustomerFactory::CheckOutHandOver(Ref<CustomerController> handle) {
  Ref<CustomerFactory> self(this);
  // Both the factory and the guest may disappear during this delay, so each is fetched again
  // through its handle.
  co_await WaitRealtime(RealSeconds(kCheckOutLeaveSeconds));
  CustomerFactory* f = self.Get();
  CustomerController* guest = handle.Get();
  if (!f || !guest) co_return;
  if (guest->customerData.postOrder > 0) {
    if (IAfterCheckOutMachine* machine = f->AfterCheckOutMachine()) machine->TakeCustomer(guest);
    else
      Log::Error("a guest asks for a service after check-out, and the scene has none");
  }
  // Added after the machine has had its turn, so commands it gave the guest in TakeCustomer come
  // before the walk out. Without a service, or without a machine for it, the guest simply leaves.
  guest->AddCommand(f->GetMoveOutCommand());
  guest->AddCommand(MakeCommand<DisposeCommand>());
}

}  // namespace hotel
