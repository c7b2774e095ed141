#pragma once
#include <vector>

#include "machines/WorkStationMachine.h"

namespace hotel {

// Turns an item the assistant carries into another: input conditionItemId[j] becomes
// itemId[j].
class CheeseMachine : public WorkStationMachine {
 public:
  std::vector<int> conditionItemId;
  std::vector<int> itemId;
  int currentIndex = 0;

  HOTEL_FIELDS_WITH_BASE(ProducerMachine, conditionItemId, itemId)

  void OnSelect() override { OnSelectKebab(); }
  void OnSelectKebab();
  // Scans the hands, left then right, for an accepted input; the last hand that holds
  // one sets currentIndex.
  bool CanCharacterHoldItem(int);
  void Work() override;

  void OnEnable() override;
  void Start() override;

 protected:
  bool TestPrecondition() override { return CanCharacterHoldItem(0); }
  void Refuse() override;
  void OnWorkStarted() override { ShowSmoke(true); }
  void Deliver() override;
};

}  // namespace hotel
