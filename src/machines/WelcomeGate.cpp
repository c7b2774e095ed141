#include "machines/WelcomeGate.h"

#include "data/HotelData.h"
#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "gameplay/RoundClockController.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/anim/Animator.h"

namespace hotel {
namespace {

constexpr float kAtHead = 0.2f;
constexpr int kPassStopMs = 1300;
// Real time from letting a guest through to its cheer, and from there to the desk's line.
constexpr double kCheerSeconds = 0.1;
constexpr double kToCheckInSeconds = 1.233;

}  // namespace

void WelcomeGate::InitMachine() {
  if (!SetUpUnlock(true)) return;
  timeLeft = 0;
  if (const MachineData* md = Record()) timeActiveMax = static_cast<float>(AtLevel(md->count, Level(), 0));
  PlayGate("Idle");
}

void WelcomeGate::PlayGate(const char* state) {
  if (Animator* anim = gate.Get()) anim->Play(state);
}

// ---- hand-over ----

void WelcomeGate::TakeCustomer(CustomerController* customer) {
  if (!customer) return;
  // A gate that is not in the scene sends guests straight on. Its own script below then
  // sits behind the desk's and is never reached.
  const bool away = !gameObject().activeInHierarchy();
  if (away) {
    if (auto* factory = CustomerFactory::Instance()) factory->TakeCustomer(customer);
    customer->state = CustomerState::PreCheckIn;
  }
  waitingCustomers.emplace_back(customer);
  const float n = static_cast<float>(waitingCustomers.size());
  const Vec3 head = Head();
  Give(customer, MoveTo(head + offSet * (n - 1)), away);
  Give(customer, MakeCommand<AddToQueueCommand>(this), away);
  Give(customer, MakeCommand<WaitCommand>(head, std::array<float, 3>{ReceptionGreen(), kYellow, kRed}), away);
  // Out of patience, the guest leaves the hotel.
  if (auto* factory = CustomerFactory::TryInstance()) Give(customer, factory->GetMoveOutCommand(), away);
  Give(customer, MakeCommand<DisposeCommand>(), away);
  customer->AddOnCompletedAnimTimeOut(Bind(&WelcomeGate::RemoveCustomerFromQueue));
}

void WelcomeGate::RemoveCustomerFromQueue(CustomerController* customer) { LeaveLine(customer); }

void WelcomeGate::RemoveCustomerFromWaiting(CustomerController* customer) { RemoveFrom(waitingCustomers, customer); }

// ---- the line ----

Routine WelcomeGate::UpdateQueue() {
  for (;;) {
    KeepSingleFile(Head());
    CustomerController* front = Front();
    // A guest already let through waits here only for its removal.
    if (front && Near(front, Head(), kAtHead) && front->preCheckInCompleted == 0) {
      if (IsOpen()) {
        Guest guest(front);
        front->StopWaiting(kPassStopMs);
        if (CustomerController* g = guest.Get()) CompleteTakingCustomer(g);
      } else if (AnnouncementDue()) {
        co_await Announce(Guest(front), true);
      }
    }
    co_await NextFrame();
  }
}

void WelcomeGate::CompleteTakingCustomer(CustomerController* customer) {
  customer->preCheckInCompleted += 1;
  RemoveFrom(waitingCustomers, customer);
  Pay(customer, IngredientFee());
  StartRoutine(PassOn(Guest(customer)));
}

Routine WelcomeGate::PassOn(Guest guest) {
  co_await WaitRealtime(RealSeconds(kCheerSeconds));
  CustomerController* g = guest.Get();
  if (!g) co_return;
  g->PlayAnimation(CustomerController::LIKE, false);
  g->state = CustomerState::PreCheckIn;
  co_await WaitRealtime(RealSeconds(kToCheckInSeconds));
  g = guest.Get();
  if (!g) co_return;
  if (auto* factory = CustomerFactory::Instance()) factory->TakeCustomer(g);
}

// ---- work and the open time ----

void WelcomeGate::OnSelectPreMachine() {
  // No precondition: the gate can be opened, and reopened, with nobody in line.
  if (!CanAcceptTap()) return;
  QueueTask(PrecheckDelegate{}, 0);
}

void WelcomeGate::Work() { StartRoutine(ProcessWork({})); }

void WelcomeGate::CompleteWork() {
  EndWorkInProgress();
  timeLeft = timeActiveMax;
  PlayGate("Work");
}

void WelcomeGate::Update() {
  if (timeLeft <= 0) return;
  timeLeft -= Time::deltaTime();
  RoundClockController* c = clock.Get();
  if (c) c->SetFillAmount(timeActiveMax > 0 ? Clamp01(timeLeft / timeActiveMax) : 0.0f, true);
  if (timeLeft > 0) return;
  if (c) {
    c->SetFillAmount(1.0f, false);
    c->HideClock();
  }
  PlayGate("Idle");
}

}  // namespace hotel
