#pragma once
#include <string>

#include "machines/MachineBase.h"
#include "machines/MachineStates.h"

namespace hotel {

class SkeletonAnimation;

// What the machines that make items share: their production state, the smoke shown
// while they work, and their own animation (states "Work" and "Completed", a skin per
// upgrade level named by the level in decimal).
class ProducerMachine : public MachineBase {
 public:
  MachineStates state = MachineStates::Standby;
  Ref<SkeletonAnimation> animationController;
  Ref<GameObject> smoke;

  HOTEL_FIELDS_WITH_BASE(MachineBase, animationController, smoke)

  void OnDestroy() override;

 protected:
  void ShowSmoke(bool visible);
  void PlayMachineAnimation(const std::string& name);
  void PauseMachineAnimation(bool paused);
  void ApplySkin();
  // A batch made by the machine alone is done: its clock full and hidden, "Completed",
  // no smoke.
  void FinishBatch();
  // Start: skin, upgrade effect, timeRemain; play and pause also move the animation.
  // Locked producers ignore the level; its end leaves a producer as it is.
  void OnLevelStart() override;
  void OnLevelPlay() override;
  void OnLevelPause() override;
  void OnLevelEnd() override {}
  bool ListensWhileLocked() const override { return false; }
};

}  // namespace hotel
