#pragma once
#include "machines/TwoSidedQueueMachine.h"

namespace hotel {

// After checking out, a guest lines up at the float storage, is handed a float by the
// assistant and walks off with it.
class FloatStorage : public TwoSidedQueueMachine {
 public:
  Ref<GameObject> disposePos;  // where a guest with its float walks off and is removed

  HOTEL_FIELDS_WITH_BASE(TwoSidedQueueMachine, disposePos)

  FloatStorage() { itemId = 4700; }

 protected:
  void SendOff(CustomerController* guest) override;
};

}  // namespace hotel
