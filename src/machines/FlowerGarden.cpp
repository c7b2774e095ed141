#include "machines/FlowerGarden.h"

#include "gameplay/CustomerController.h"
#include "platform/GameObject.h"

namespace hotel {
namespace {

constexpr float kAtHead = 0.2f;
constexpr int kServedStopMs = 100;
constexpr double kToRoomSeconds = 0.1;  // real time
// The place a guest walks to first lies a little beside its place in the line.
constexpr Vec3 kHandOverShift{0.2f, 0, 0};

}  // namespace

void FlowerGarden::TakeCustomer(CustomerController* customer) {
  if (!customer) return;
  waitingCustomers.emplace_back(customer);
  const float n = static_cast<float>(waitingCustomers.size());
  const Vec3 head = Head();
  Give(customer, MoveTo(head + offSet * (n - 1) + kHandOverShift));
  Give(customer, MakeCommand<AddToQueueCommand>(this));
  Give(customer, MakeCommand<WaitCommand>(head, std::array<float, 3>{ReceptionGreen(), kYellow, kRed}));
  // The room gives the guest its next commands once it is Ordering.
  customer->SetOnCompletedAnimTimeOut(Bind(&FlowerGarden::RemoveCustomerFromQueue));
}

void FlowerGarden::RemoveCustomerFromQueue(CustomerController* customer) {
  LeaveLine(customer);
  if (customer) StartRoutine(GoToRoom(Guest(customer)));
}

Routine FlowerGarden::GoToRoom(Guest guest) {
  co_await WaitRealtime(RealSeconds(kToRoomSeconds));
  if (CustomerController* g = guest.Get()) g->state = CustomerState::Ordering;
}

Routine FlowerGarden::UpdateQueue() {
  for (;;) {
    const Vec3 head = Head();
    KeepSingleFile(head);
    CustomerController* front = Front();
    if (front && Near(front, head, kAtHead) && front->state == CustomerState::PreOrder && AnnouncementDue()) {
      if (Transform* body = front->SpineTransform()) body->localRotationY = 0;
      co_await Announce(Guest(front), true);
    }
    co_await NextFrame();
  }
}

void FlowerGarden::OnSelectPreMachine() {
  if (!CanAcceptTap()) return;
  QueueTask(Precheck(&FlowerGarden::HasWaitingCustomer), 0);
}

void FlowerGarden::Work() {
  StartRoutine(ProcessWork([this] { return HasWaitingCustomer(0); }));
}

void FlowerGarden::CompleteWork() {
  CustomerController* front = Front();
  // A front guest already served (its removal is under way) is not served again.
  if (!front || !Contains(waitingCustomers, front)) return;
  Guest guest(front);
  RemoveFrom(waitingCustomers, front);
  front->StopWaiting(kServedStopMs);
  EndWorkInProgress();
  Pay(guest.Get(), ProductReward());
}

}  // namespace hotel
