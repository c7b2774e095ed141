#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Record.h"

namespace hotel {

class Animator;
class CustomerController;
class TaxiMachine;

// A taxi called at the taxi stand: drives to its stop, lets its guest board, waits a
// second and drives off, then is gone.
class Taxi : public Component {
 public:
  static constexpr float kArrived = 0.1f;

  Ref<GameObject> target;        // where to stop
  Ref<GameObject> disposePoint;  // where to leave
  Ref<CustomerController> currentCustomer;
  float speed = 5;               // units per second
  Ref<Animator> animator;        // "Work" driving, "Completed" standing
  Ref<TaxiMachine> taxiMachine;  // the scene's taxi stand, looked up when enabled

  HOTEL_FIELDS(speed, animator)

  void OnEnable() override;

  // The whole trip.
  Routine Trip();
  // One drive: a step toward `destination` each frame, at most one unit, never past it.
  Routine SetDestination(Vec3 destination);

 private:
  void Play(const char* state);
};

}  // namespace hotel
