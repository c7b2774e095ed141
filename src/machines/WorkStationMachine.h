#pragma once
#include "machines/ProducerMachine.h"

namespace hotel {

// A producer the assistant stands at for the work time and walks away from with the
// product in a free hand. Each station says what it needs, how it refuses, how its work
// starts and what it hands over.
class WorkStationMachine : public ProducerMachine {
 public:
  // The magic boost (and nothing else): the work in progress ends on its next frame.
  void CompleteWork() override;

 protected:
  // The station's precondition, tested again when the assistant arrives.
  virtual bool TestPrecondition() = 0;
  // Feedback for a failed precondition.
  virtual void Refuse() = 0;
  // Messages, smoke and animation at the start of a work.
  virtual void OnWorkStarted() = 0;
  // The exchange of items at the end of a work.
  virtual void Deliver() = 0;
  // Sent at the end of a work, after the product is in hand.
  virtual bool AnnouncesCompletion() const { return false; }
  // What CompleteWork leaves in timeRemain.
  virtual float CompletedRemain() const { return 0; }

  Routine StationWork();
};

}  // namespace hotel
