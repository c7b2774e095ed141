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
  // The producers' reactions to the level messages: start (skin, upgrade effect,
  // timeRemain), play and pause (also the animation). Locked machines ignore them;
  // the end of the level leaves a producer as it is.
  void HandleProducerMessage(const Message& message);
};

}  // namespace hotel
