/*
 * Runs a line of frozen guests and the fire that warms them. TakeCustomer puts guests in the line,
 * and two routines then meet in each guest's subTimeElapse: HeatUp advances it while the fire
 * burns, and UpdateQueue serves the front guest once it reaches kWarmUpSeconds. Served guests pass
 * through pendingCheckInCustomers to the customer factory. Each finished log goes through
 * FinishWork to CompleteWork, which restarts the burn.
 */
#include "machines/Fireplace.h"

#include <limits>

#include "data/HotelData.h"
#include "gameplay/AssistantCharacter.h"
#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "gameplay/RoundClockController.h"
#include "machines/SouvenirRefillMachine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/anim/SkeletonAnimation.h"

namespace hotel {
namespace {

constexpr float kAtHead = 0.2f;
constexpr int kServedStopMs = 1333;
constexpr double kSkinDelaySeconds = 0.5;  // real time: the fire's animation sets itself up first

}  // namespace

void Fireplace::InitMachine() {
  if (!SetUpUnlock(true)) return;
  itemLeft = 0;
  timeLeft = 0;
  if (const MachineData* md = Record()) timeActiveMax = AtLevel(md->activeTimes, Level(), timeActiveMax);
  ShowLogs(0);  // each level starts without logs
  StartRoutine(AfterRealtime(RealSeconds(kSkinDelaySeconds), [this] {
    if (SkeletonAnimation* fire = mecanimController.Get()) fire->SetSkin(std::to_string(Level()));
    PlayFire("Idle");
  }));
}

void Fireplace::PlayFire(const char* state) {
  if (SkeletonAnimation* fire = mecanimController.Get()) fire->Play(state);
}

void Fireplace::ShowLogs(int count) {
  GameObject* pictures = items.Get();
  if (!pictures) return;
  // Picture i shows when i < count: a count of 2 with three pictures leaves 0 and 1 on and 2 off.
  for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(pictures->childCount()) - 1; i >= 0; --i)
    pictures->GetChild(static_cast<std::size_t>(i))->SetActive(i < count);
}

// ---- hand-over ----

void Fireplace::TakeCustomer(CustomerController* customer) {
  if (!customer) return;
  auto* factory = CustomerFactory::Instance();
  // With the fireplace inactive, or for a guest who needs no warming, the frost is cleared and the
  // guest goes straight to the factory.
  if (!gameObject().activeInHierarchy() || customer->customerData.preCheckIn == 0) {
    customer->TintColor(Frost(), 0);
    if (factory) factory->TakeCustomer(customer);
    // Set after the hand-over, so it replaces any state assigned there.
    customer->state = CustomerState::PreCheckIn;
    return;
  }
  waitingCustomers.emplace_back(customer);
  const float n = static_cast<float>(waitingCustomers.size());
  const Vec3 head = Head();
  // The guest is already counted in n, so the first walks to the head itself; with the default
  // offSet the third stands at head + (-1, 0, 0.02).
  Give(customer, MoveTo(head + offSet * (n - 1)));
  customer->TintColor(Frost(), 1);
  customer->InitSubClock(warmUpClock.Get());
  Give(customer, MakeCommand<AddToQueueCommand>(this));
  // An endless first phase: the guest waits at the fire until it is warm.
  Give(customer, MakeCommand<WaitCommand>(
                     head, std::array<float, 3>{std::numeric_limits<float>::infinity(), kYellow, kRed}));
  customer->AddOnCompletedAnimTimeOut(Bind(&Fireplace::RemoveCustomerFromQueue));
  customer->AddOnWaitTimeOut(Bind(&Fireplace::RemoveCustomerFromWaiting));
}

void Fireplace::RemoveCustomerFromQueue(CustomerController* customer) {
  HandOnFromLine(customer, CustomerState::PreCheckIn, pendingCheckInCustomers);
}

void Fireplace::RemoveCustomerFromWaiting(CustomerController* customer) { RemoveFrom(waitingCustomers, customer); }

// ---- the line ----

Routine Fireplace::UpdateQueue() {
  for (;;) {
    const Vec3 head = Head();
    KeepSingleFile(head);
    CustomerController* front = Front();
    // Only a guest who has reached the head is served, so a warm guest further back waits for
    // those in front.
    if (front && Near(front, head, kAtHead)) {
      // Checked every frame; the serving takes the guest off the waiting list at once.
      if (Contains(waitingCustomers, front) && front->subTimeElapse >= kWarmUpSeconds) CompleteTakingCustomer(front);
      else if (AnnouncementDue())
        co_await Announce(Guest(front), false);
    }
    DropDead(pendingCheckInCustomers);
    if (!pendingCheckInCustomers.empty()) {
      CustomerController* next = pendingCheckInCustomers.front().Get();
      // Taken off the list before the factory call, so the same guest is not sent twice; each pass
      // sends at most one.
      pendingCheckInCustomers.erase(pendingCheckInCustomers.begin());
      if (auto* factory = CustomerFactory::Instance()) factory->TakeCustomer(next);
    }
    co_await NextFrame();
  }
}

void Fireplace::CompleteTakingCustomer(CustomerController* customer) {
  // Held weakly because paying or the animation may destroy the guest before StopWaiting.
  Guest guest(customer);
  Pay(customer, IngredientFee());
  customer->PlayAnimation(CustomerController::LIKE, false);
  if (CustomerController* g = guest.Get()) g->StopWaiting(kServedStopMs);
}

// ---- logs and the burn ----

void Fireplace::Refill() {
  // Logs come only from the refill station, while it works.
  SouvenirRefillMachine* station = refiller.Get();
  if (!station || station->isWorkDone) return;
  itemLeft = itemMax;
  if (GameObject* pictures = items.Get())
    for (auto& picture : pictures->children()) picture->SetActive(true);
}

void Fireplace::OnSelectPreCheckInMachine() {
  if (!CanAcceptTap()) return;
  QueueTask(Precheck(&Fireplace::CanProcessWork), 0);
}

void Fireplace::Work() {
  StartRoutine(ProcessWork([this] { return itemLeft > 0; }));
}

void Fireplace::FinishWork() {
  if (itemLeft > 0) itemLeft -= 1;
  ShowLogs(itemLeft);
  CompleteWork();
}

// The magic boost calls this directly, so a burn started that way uses up no log.
void Fireplace::CompleteWork() {
  EndWorkInProgress();
  // Two burns at once would drain timeLeft at double speed. The new burn resets the time rather
  // than adding to it: with 8 s left of 20, it becomes 20, not 28.
  if (burn_.Valid()) StopRoutine(burn_);
  burn_ = StartRoutine(HeatUp());
}

Routine Fireplace::HeatUp() {
  co_await NextFrame();
  PlayFire("Work");
  timeLeft = timeActiveMax;
  while (timeLeft > 0) {
    const float dt = Time::deltaTime();
    timeLeft -= dt;
    if (auto* c = activeClock.Get())
      c->SetFillAmount(timeActiveMax > 0 ? Clamp01(timeLeft / timeActiveMax) : 0.0f, true);
    // Only guests standing in the line warm up.
    DropDead(queueCustomers);
    // Walks a copy, since changes to queueCustomers during the loop would break its iteration.
    warming_.assign(queueCustomers.begin(), queueCustomers.end());  // a warmed guest may leave the line
    for (const Guest& guest : warming_) {
      CustomerController* g = guest.Get();
      if (!g) continue;
      g->FillSubClock(kWarmUpSeconds, dt);
      // The frost fades in step with the warming: after 3 of 6 s its strength is 0.5, and from 6 s
      // on it is 0.
      g->TintColor(Frost(), Clamp01(1 - g->subTimeElapse / kWarmUpSeconds));
    }
    if (timeLeft <= 0) break;
    co_await NextFrame();
  }
  PlayFire("Idle");
  HideClock(activeClock);
  // Clears the finished routine's handle, so the next CompleteWork finds no burn to stop.
  burn_ = {};
}

}  // namespace hotel
