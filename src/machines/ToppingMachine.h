#pragma once
#include "machines/WorkStationMachine.h"

namespace hotel {

// Turns the carried conditionItemId into itemId (a dish with its topping).
class ToppingMachine : public WorkStationMachine {
 public:
  int itemId = 0;
  int conditionItemId = 0;

  HOTEL_FIELDS_WITH_BASE(ProducerMachine, itemId, conditionItemId)

  void OnSelect() override { OnSelectTopping(); }
  void OnSelectTopping();
  // The move's precondition: a hand holds conditionItemId.
  bool HasInput(int) const { return AssistantHas(conditionItemId); }
  void Work() override;

  void OnEnable() override;
  void Start() override;

 protected:
  bool TestPrecondition() override { return AssistantHas(conditionItemId); }
  void Refuse() override { RefuseWork(BubbleType::MISSING, conditionItemId); }
  void OnWorkStarted() override {}
  void Deliver() override;
  float CompletedRemain() const override { return 0.1f; }
};

}  // namespace hotel
