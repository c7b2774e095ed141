#pragma once
#include "machines/QueueMachine.h"

namespace hotel {

// After taking a room and before going in, a guest lines up at the garden and is
// handed flowers by the assistant; then it goes on to its room. One whose patience runs
// out goes to its room without flowers.
class FlowerGarden : public QueueMachine, public IPreOrderMachine {
 public:
  static constexpr float kYellow = 7, kRed = 4;

  Ref<GameObject> queueTarget;  // head of the line

  HOTEL_FIELDS_WITH_BASE(QueueMachine, queueTarget)

  FlowerGarden() {
    itemId = 3600;
    offSet = {0.5f, 0, 0.01f};
  }

  void TakeCustomer(CustomerController* customer) override;
  void OnSelect() override { OnSelectPreMachine(); }
  void OnSelectPreMachine();
  void Work() override;
  // Serves the guest at the front of the line.
  void CompleteWork() override;
  void RemoveCustomerFromQueue(CustomerController* customer);

 protected:
  Routine UpdateQueue() override;

 private:
  Vec3 Head() const { return PositionOf(queueTarget); }
  Routine GoToRoom(Guest guest);
};

}  // namespace hotel
