#pragma once
#include "machines/QueueMachine.h"

namespace hotel {

// A machine whose line forms on both sides of it: guests handed over stand one unit
// left, one unit right, two units left and so on of `targetPos`, and face the machine.
// Serving the front guest pays for the machine's product and ends its visit; what
// follows (a float, a taxi) is the machine's own.
class TwoSidedQueueMachine : public QueueMachine, public IAfterCheckOutMachine {
 public:
  static constexpr float kYellow = 7, kRed = 4;

  Ref<GameObject> targetPos;  // head of the line, between its two sides
  int offsetQueue = -1;       // side of the next place: -1 left, +1 right

  HOTEL_FIELDS_WITH_BASE(QueueMachine, targetPos)

  TwoSidedQueueMachine() { offSet = {0.25f, 0, 0.01f}; }

  void TakeCustomer(CustomerController* customer) override;
  void OnSelect() override { OnSelectPostMachine(); }
  void OnSelectPostMachine();
  void Work() override;
  // Serves the guest at the front of the line.
  void CompleteWork() override;
  void RemoveCustomerFromQueue(CustomerController* customer);

  // Where the `n`-th guest handed over walks to first, on the side offsetQueue names.
  Vec3 HandOverPlace(int n) const;

 protected:
  Routine UpdateQueue() override;
  // What the served guest does next; it is already paid and Done.
  virtual void SendOff(CustomerController* guest) = 0;
  Vec3 Head() const { return PositionOf(targetPos); }

 private:
  bool frameParity_ = false;
};

}  // namespace hotel
