#pragma once
#include "machines/QueueMachine.h"

namespace hotel {

class SouvenirRefillMachine;

// After its stay and before checking out, a guest lines up at the stall and buys a
// souvenir, one per work, from a stock that the assistant refills at the refill
// station. Served or out of patience, the guest goes on to the check-out line.
class SouvenirStall : public QueueMachine, public IAfterOrderMachine, public IRefillMachine {
 public:
  Ref<GameObject> queueTarget;          // head of the line
  Ref<GameObject> items;                // its children are the souvenir pictures
  Ref<SouvenirRefillMachine> refiller;  // the station that restocks the stall
  GuestLine pendingCheckOutCustomers;   // done here, waiting to be sent to the desk
  int itemMax = 6;                      // stock when full
  int itemLeft = 0;

  HOTEL_FIELDS_WITH_BASE(QueueMachine, queueTarget, items, refiller)

  SouvenirStall() { offSet = {-0.5f, 0, 0.01f}; }

  void TakeCustomer(CustomerController* customer) override;
  // Full stock, whoever calls.
  void Refill() override;
  int ItemId() const override { return itemId; }

  // The stall's own task, then always the refill station's.
  void OnSelect() override;
  void OnSelectAfterOrderMachine();
  bool CanProcessWork(int) const { return itemLeft > 0 && HasWaitingCustomer(0); }
  void Work() override;
  // Sells a souvenir to the earliest guest handed over.
  void CompleteWork() override;
  void RemoveCustomerFromQueue(CustomerController* customer);
  void RemoveCustomerFromWaiting(CustomerController* customer);

 protected:
  void InitMachine() override;
  Routine UpdateQueue() override;

 private:
  Vec3 Head() const { return PositionOf(queueTarget); }
  void CompleteTakingCustomer(CustomerController* customer);
  void HandPendingToCheckOut();
};

}  // namespace hotel
