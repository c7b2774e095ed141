#pragma once

namespace hotel {

// A guest's phase of its visit; other components write it as they pass the guest on.
enum class CustomerState : int {
  Start = 0,
  PreCheckIn = 1,
  PreOrder = 2,
  Ordering = 3,
  AfterOrder = 4,
  PreCheckOut = 5,
  AfterCheckOut = 6,
  Done = 7,
};

}  // namespace hotel
