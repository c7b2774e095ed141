#pragma once
#include "machines/QueueMachine.h"

namespace hotel {

class Animator;

// The gate at the entrance: guests line up in front of it before checking in. Worked
// by the assistant, it stays open for a while, and every guest reaching the head of the
// line meanwhile pays the fee and goes on to the check-in line. A guest that reaches the
// head while it is closed asks to pass and waits with its patience clock.
class WelcomeGate : public QueueMachine, public IPreCheckInMachine {
 public:
  static constexpr float kYellow = 7, kRed = 4;

  Ref<GameObject> queueTarget;      // head of the line
  Ref<RoundClockController> clock;  // how long the gate stays open
  Ref<Animator> gate;               // "Idle" closed, "Work" open
  float timeLeft = -1;              // open time left; > 0 exactly while open
  float timeActiveMax = 0;          // open time granted by one work

  HOTEL_FIELDS_WITH_BASE(QueueMachine, queueTarget, clock, gate)

  WelcomeGate() { offSet = {-0.5f, 0, 0.01f}; }

  bool IsOpen() const { return timeLeft > 0; }

  void TakeCustomer(CustomerController* customer) override;
  void OnSelect() override { OnSelectPreMachine(); }
  void OnSelectPreMachine();
  void Work() override;
  // Opens the gate for timeActiveMax (again from the start when already open).
  void CompleteWork() override;
  void RemoveCustomerFromQueue(CustomerController* customer);
  void RemoveCustomerFromWaiting(CustomerController* customer);

  void Update() override;

 protected:
  void InitMachine() override;
  Routine UpdateQueue() override;

 private:
  Vec3 Head() const { return PositionOf(queueTarget); }
  // Lets one guest through: fee, cheer, then the check-in line.
  void CompleteTakingCustomer(CustomerController* customer);
  Routine PassOn(Guest guest);
  void PlayGate(const char* state);
};

}  // namespace hotel
