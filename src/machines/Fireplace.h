#pragma once
#include "machines/QueueMachine.h"
#include "platform/Template.h"
#include "platform/ui/Color.h"

namespace hotel {

class SkeletonAnimation;
class SouvenirRefillMachine;

// Guests who arrive frozen line up at the fire before checking in. Each log the
// assistant puts on keeps the fire burning for a while; a guest in the line warms up
// during 6 s of burning, pays and goes on to the check-in line. Nobody loses patience
// here. The logs come from the refill station.
class Fireplace : public QueueMachine, public IPreCheckInMachine, public IRefillMachine {
 public:
  static constexpr float kYellow = 9, kRed = 5;
  static constexpr float kWarmUpSeconds = 6;

  Ref<GameObject> queueTarget;                 // head of the line
  Color freezeColor;                           // the frost tint of a frozen guest
  int itemMax = 3;                             // logs when full
  Ref<RoundClockController> activeClock;       // how long the fire still burns
  Ref<GameObject> items;                       // its children are the log pictures
  Ref<SouvenirRefillMachine> refiller;         // the station that brings logs
  Ref<Template> warmUpClock;                   // the small clock over a frozen guest
  Ref<SkeletonAnimation> mecanimController;    // the fire: "Idle" out, "Work" burning; skin per level
  std::vector<Guest> pendingCheckInCustomers;  // warmed, waiting to be sent to the desk
  int itemLeft = 0;
  float timeLeft = 0;        // burning time left
  float timeActiveMax = 20;  // burning time of one log

  HOTEL_FIELDS_WITH_BASE(QueueMachine, queueTarget, freezeColor, itemMax, activeClock, items, refiller, warmUpClock,
                         mecanimController)

  Fireplace() { offSet = {-0.5f, 0, 0.01f}; }

  bool IsBurning() const { return timeLeft > 0; }

  void TakeCustomer(CustomerController* customer) override;
  // Only while the refill station is at work: the fire is stocked with itemMax logs.
  void Refill() override;
  int ItemId() const override { return itemId; }

  void OnSelect() override { OnSelectPreCheckInMachine(); }
  void OnSelectPreCheckInMachine();
  bool CanProcessWork(int) const { return itemLeft > 0; }
  void Work() override;
  // A new log: the burn starts again with its full time.
  void CompleteWork() override;
  void RemoveCustomerFromQueue(CustomerController* customer);
  void RemoveCustomerFromWaiting(CustomerController* customer);

 protected:
  void InitMachine() override;
  // A log burnt in: one fewer in stock, then the burn.
  void FinishWork() override;
  Routine UpdateQueue() override;

 private:
  std::vector<Guest> warming_;  // the line as the warming pass walks it; kept for its memory
  Vec3 Head() const { return PositionOf(queueTarget); }
  std::array<float, 4> Frost() const { return {freezeColor.r, freezeColor.g, freezeColor.b, freezeColor.a}; }
  // Shows the first `count` log pictures.
  void ShowLogs(int count);
  void PlayFire(const char* state);
  Routine HeatUp();
  void CompleteTakingCustomer(CustomerController* customer);
  RoutineHandle burn_;
};

}  // namespace hotel
