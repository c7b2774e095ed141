#pragma once
#include "machines/WorkStationMachine.h"

namespace hotel {

// Makes its item from nothing while the assistant waits at it.
class KebabMachine : public WorkStationMachine {
 public:
  int itemId = 0;

  HOTEL_FIELDS_WITH_BASE(ProducerMachine, itemId)

  void OnSelect() override { OnSelectKebab(); }
  void OnSelectKebab();
  // The move's precondition: the assistant has a free hand.
  bool CanHold(int) const { return AssistantCanHold(); }
  void Work() override;

  void OnEnable() override;

 protected:
  bool TestPrecondition() override { return AssistantCanHold(); }
  void Refuse() override { RefuseWork(BubbleType::FULLHAND, 0); }
  void OnWorkStarted() override { SendLegitAction(&gameObject()); }
  void Deliver() override { GiveAssistantNewItem(itemId); }
  bool AnnouncesCompletion() const override { return true; }
};

}  // namespace hotel
