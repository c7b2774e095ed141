#pragma once
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/selection/ISelectHandler.h"

namespace hotel {

class CustomerFactory;

// The tap area of one reception line; hands the player's tap to the factory.
class ReceptionLineArea : public Component, public ISelectHandler {
 public:
  Ref<CustomerFactory> factory;
  bool checkOut = false;  // false: the check-in line

  void OnSelect() override;

  HOTEL_FIELDS(factory, checkOut)
};

}  // namespace hotel
