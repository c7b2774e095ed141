#pragma once
#include <vector>

#include "platform/Object.h"

namespace hotel {

class CustomerController;
class AssistantCharacter;

// Roles in a guest's visit, and services between machines. Implemented by machine
// components; held elsewhere only as Ref<Interface>.
class IPreCheckInMachine {
 public:
  virtual ~IPreCheckInMachine() = default;
  virtual void TakeCustomer(CustomerController* customer) = 0;
};

class IPreOrderMachine {
 public:
  virtual ~IPreOrderMachine() = default;
  virtual void TakeCustomer(CustomerController* customer) = 0;
};

class IAfterOrderMachine {
 public:
  virtual ~IAfterOrderMachine() = default;
  virtual void TakeCustomer(CustomerController* customer) = 0;
};

class IAfterCheckOutMachine {
 public:
  virtual ~IAfterCheckOutMachine() = default;
  virtual void TakeCustomer(CustomerController* customer) = 0;
};

class IQueueMachine {
 public:
  virtual ~IQueueMachine() = default;
  // The live line, front first.
  virtual std::vector<Ref<CustomerController>>& QueueCustomers() = 0;
};

class IRefillMachine {
 public:
  virtual ~IRefillMachine() = default;
  virtual void Refill() = 0;
  virtual int ItemId() const = 0;
};

class ITakeAway {
 public:
  virtual ~ITakeAway() = default;
  virtual bool HasFood() const = 0;
  virtual int GetItemId() const = 0;
  virtual void OnTakingItem(AssistantCharacter* character) = 0;
};

}  // namespace hotel
