#pragma once
#include "machines/TwoSidedQueueMachine.h"
#include "platform/Template.h"

namespace hotel {

// After checking out, a guest lines up at the taxi stand; the assistant calls a taxi,
// which drives up to its stop, takes the guest and drives away.
class TaxiMachine : public TwoSidedQueueMachine {
 public:
  Ref<Template> taxiTemplate;   // carries a Taxi
  Ref<GameObject> taxiWaitPos;  // where the taxi stops for its guest
  Ref<GameObject> spawnPoint;   // where a taxi appears
  Ref<GameObject> finalPoint;   // where it drives off to

  HOTEL_FIELDS_WITH_BASE(TwoSidedQueueMachine, taxiTemplate, taxiWaitPos, spawnPoint, finalPoint)

  TaxiMachine() { itemId = 2600; }

 protected:
  void SendOff(CustomerController* guest) override;
};

}  // namespace hotel
