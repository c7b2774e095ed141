/*
 * Sells souvenirs to guests between their stay and check-out. TakeCustomer puts a guest on
 * waitingCustomers and scripts its walk, its joining of the line and its wait; the callbacks bound
 * there take it off the lists again. Work sells to the front of waitingCustomers and ends that
 * guest's wait. Guests who are done gather in pendingCheckOutCustomers, which UpdateQueue drains
 * through the CustomerFactory.
 */
#include "machines/SouvenirStall.h"

#include "data/HotelData.h"
#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "machines/SouvenirRefillMachine.h"
#include "platform/GameObject.h"

namespace hotel {
namespace {

constexpr float kAtHead = 0.2f;
constexpr int kServedStopMs = 1333;
// The reception's later patience phases, used when there is no desk to ask.
constexpr float kDeskYellow = 10, kDeskRed = 8;

}  // namespace

void SouvenirStall::InitMachine() {
  if (!SetUpUnlock(true)) return;
  itemLeft = 0;
  if (const MachineData* md = Record()) itemMax = AtLevel(md->count, Level(), itemMax);
  // Each level starts with an empty stall.
  if (GameObject* pictures = items.Get())
    for (auto& picture : pictures->children()) picture->SetActive(false);
}

// ---- hand-over ----

void SouvenirStall::TakeCustomer(CustomerController* customer) {
  if (!customer) return;
  auto* factory = CustomerFactory::Instance();
  // An inactive stall is skipped: the guest goes straight to the factory's check-out and never
  // enters the stall's lists.
  if (!gameObject().activeInHierarchy()) {
    if (factory) factory->TakeCustomer(customer);
    customer->state = CustomerState::PreCheckOut;
    return;
  }
  waitingCustomers.emplace_back(customer);
  // The count includes the newcomer, so the first guest walks to the head itself. With the
  // constructor's offSet the third one stops two steps away, at -1.0 in x and 0.02 in z.
  const float n = static_cast<float>(waitingCustomers.size());
  Give(customer, MoveTo(Head() + offSet * (n - 1)));
  Give(customer, MakeCommand<AddToQueueCommand>(this));
  // The reception's own wait, facing the stall's counter.
  CommandPtr wait = factory ? factory->GetReceiptWaitCommand() : nullptr;
  // The cast also fails on a null command, so a missing factory and an unexpected command type
  // both end in the fallback wait below.
  if (auto* w = dynamic_cast<WaitCommand*>(wait.get())) w->target = TargetPosition();
  else
    wait =
        MakeCommand<WaitCommand>(TargetPosition(), std::array<float, 3>{ReceptionGreen(), kDeskYellow, kDeskRed});
  Give(customer, std::move(wait));
  customer->AddOnCompletedAnimTimeOut(Bind(&SouvenirStall::RemoveCustomerFromQueue));
  customer->AddOnWaitTimeOut(Bind(&SouvenirStall::RemoveCustomerFromWaiting));
}

void SouvenirStall::RemoveCustomerFromQueue(CustomerController* customer) {
  HandOnFromLine(customer, CustomerState::PreCheckOut, pendingCheckOutCustomers);
}

void SouvenirStall::RemoveCustomerFromWaiting(CustomerController* customer) { RemoveFrom(waitingCustomers, customer); }

// ---- the line ----

Routine SouvenirStall::UpdateQueue() {
  for (;;) {
    const Vec3 head = Head();
    KeepSingleFile(head);
    CustomerController* front = Front();
    // The loop is suspended while an announcement runs, so until it ends the line is not tidied
    // and no finished guest is sent on.
    if (front && Near(front, head, kAtHead) && AnnouncementDue()) {
      co_await Announce(Guest(front), true);
    } else {
      HandPendingToCheckOut();
    }
    co_await NextFrame();
  }
}

void SouvenirStall::HandPendingToCheckOut() {
  // Dead references go first, so the front taken below is a live guest. One guest leaves per call:
  // two who finish together are sent on in separate passes of the loop.
  DropDead(pendingCheckOutCustomers);
  if (pendingCheckOutCustomers.empty()) return;
  CustomerController* next = pendingCheckOutCustomers.front().Get();
  pendingCheckOutCustomers.erase(pendingCheckOutCustomers.begin());
  if (auto* factory = CustomerFactory::Instance()) factory->TakeCustomer(next);
}

// ---- stock, taps and work ----

void SouvenirStall::Refill() {
  itemLeft = itemMax;
  if (GameObject* pictures = items.Get())
    for (auto& picture : pictures->children()) picture->SetActive(true);
}

void SouvenirStall::OnSelect() {
  OnSelectAfterOrderMachine();
  // The same tap may bring supplies to the station next to the stall.
  if (SouvenirRefillMachine* station = refiller.Get()) station->OnSelectRefiller();
}

void SouvenirStall::OnSelectAfterOrderMachine() {
  // Pruned before the test, so that a line holding nothing but departed guests counts as empty and
  // the tap queues no sale.
  DropDead(queueCustomers);
  if (!CanAcceptTap() || queueCustomers.empty()) return;
  QueueTask(Precheck(&SouvenirStall::CanProcessWork), 0);
}

void SouvenirStall::Work() {
  StartRoutine(ProcessWork([this] { return CanProcessWork(0); }));
}

void SouvenirStall::CompleteWork() {
  EndWorkInProgress();
  // With no live guest left to serve, the work ends without touching stock or pay.
  DropDead(waitingCustomers);
  if (!waitingCustomers.empty()) CompleteTakingCustomer(waitingCustomers.front().Get());
}

void SouvenirStall::CompleteTakingCustomer(CustomerController* customer) {
  // Never below an empty stock, even when a souvenir is handed out without one.
  if (itemLeft > 0) itemLeft -= 1;
  if (GameObject* pictures = items.Get()) {
    // Hides the last picture still shown: with six visible, the first sale hides index 5 and the
    // next index 4. The index is signed so that a parent without children starts at -1 and skips
    // the loop.
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(pictures->childCount()) - 1; i >= 0; --i) {
      GameObject* picture = pictures->GetChild(static_cast<std::size_t>(i));
      if (!picture->activeSelf()) continue;
      picture->SetActive(false);
      break;
    }
  }
  Guest guest(customer);
  Pay(customer, IngredientFee());
  customer->PlayAnimation(CustomerController::LIKE, false);
  // Ending the wait takes the guest off the waiting list at once.
  if (CustomerController* g = guest.Get()) g->StopWaiting(kServedStopMs);
}

}  // namespace hotel
