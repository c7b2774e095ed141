#include "machines/TwoSidedQueueMachine.h"

#include <cmath>

#include "gameplay/CharacterBase.h"
#include "gameplay/CustomerController.h"
#include "platform/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"

namespace hotel {
namespace {

constexpr float kArrived = 0.1f;  // from the guest's navigation destination
constexpr int kServedStopMs = 100;

}  // namespace

Vec3 TwoSidedQueueMachine::HandOverPlace(int n) const {
  const Vec3 head = Head();
  const float steps = std::ceil(static_cast<float>(n) / 2.0f);
  return {head.x + steps * static_cast<float>(offsetQueue), head.y, head.z};
}

void TwoSidedQueueMachine::TakeCustomer(CustomerController* customer) {
  if (!customer) return;
  waitingCustomers.emplace_back(customer);
  const Vec3 place = HandOverPlace(static_cast<int>(waitingCustomers.size()));
  // Left, right, two left, two right and so on.
  offsetQueue = -offsetQueue;
  Give(customer, MoveTo(place));
  Give(customer, MakeCommand<AddToQueueCommand>(this));
  Give(customer,
       MakeCommand<WaitCommand>(transform().position(), std::array<float, 3>{ReceptionGreen(), kYellow, kRed}));
  customer->SetOnCompletedAnimTimeOut(Bind(&TwoSidedQueueMachine::RemoveCustomerFromQueue));
}

void TwoSidedQueueMachine::RemoveCustomerFromQueue(CustomerController* customer) {
  if (customer) customer->state = CustomerState::Done;
  LeaveLine(customer);
}

Routine TwoSidedQueueMachine::UpdateQueue() {
  for (;;) {
    const Vec3 head = Head();
    DropDead(waitingCustomers);
    // The places are kept every second frame, and only while someone waits.
    if (!waitingCustomers.empty()) {
      frameParity_ = !frameParity_;
      if (frameParity_) KeepTwoSided(head);
    }
    CustomerController* front = Front();
    if (front && AnnouncementDue()) {
      // A guest without an agent stands wherever it was sent at once.
      NavMeshAgent* agent = front->navAgent.Get();
      const bool arrived = !agent || Near(front, CharacterBase::AgentDestination(agent), kArrived);
      if (arrived) {
        if (Transform* body = front->SpineTransform())
          body->localRotationY = front->transform().position().x < head.x ? 180.0f : 0.0f;
        co_await Announce(Guest(front), true);
      }
    }
    co_await NextFrame();
  }
}

void TwoSidedQueueMachine::OnSelectPostMachine() {
  if (!CanAcceptTap()) return;
  QueueTask(Precheck(&TwoSidedQueueMachine::HasWaitingCustomer), 0);
}

void TwoSidedQueueMachine::Work() {
  StartRoutine(ProcessWork([this] { return HasWaitingCustomer(0); }));
}

void TwoSidedQueueMachine::CompleteWork() {
  CustomerController* front = Front();
  // A front guest already served (its removal is under way) is not served again.
  if (!front || !Contains(waitingCustomers, front)) return;
  Guest guest(front);
  RemoveFrom(waitingCustomers, front);
  front->StopWaiting(kServedStopMs);  // also empties its script
  EndWorkInProgress();
  front = guest.Get();
  if (!front) return;
  front->state = CustomerState::Done;
  Pay(front, ProductReward());
  front->SetOnCompletedAnimTimeOut(Bind(&TwoSidedQueueMachine::RemoveCustomerFromQueue));
  SendOff(front);
}

}  // namespace hotel
