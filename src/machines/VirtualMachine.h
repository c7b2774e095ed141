#pragma once
#include <vector>

#include "machines/MachineBase.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiEvent.h"

namespace hotel {

// A generic tap point: the assistant walks to it and runs a scene action there, or
// runs it at once when already standing on the spot.
class VirtualMachine : public MachineBase {
 public:
  static constexpr float kOnSpotDistance = 0.2f;

  std::vector<UiAction> workEvent;  // the actions run at the spot, bound in the scene
  UiEvent<> onWork;                 // and those bound by code

  HOTEL_FIELDS_WITH_BASE(MachineBase, workEvent)

  void OnSelect() override;
  void Work() override;
  void CompleteWork() override {}

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // In play from the level's start to its end, pauses included.
  void OnLevelStart() override;
  void OnLevelEnd() override;

 private:
  void RunWorkEvent();
};

}  // namespace hotel
