#pragma once
#include "machines/MachineBase.h"

namespace hotel {

// The cleaning station: hands out the item a dirty room needs. Taps count from the
// level's start to its end, pauses included.
class CleanRoom : public MachineBase {
 public:
  int itemId = 0;

  HOTEL_FIELDS_WITH_BASE(MachineBase, itemId)

  void OnSelect() override { OnSelectRoom(); }
  void OnSelectRoom();
  bool CanHold(int) const { return AssistantCanHold(); }
  void Work() override;
  void CompleteWork() override {}

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // In play from the level's start to its end, pauses included.
  void OnLevelStart() override;
  void OnLevelEnd() override;

 private:
  Routine HandOut();
};

}  // namespace hotel
