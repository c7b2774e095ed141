#pragma once
#include "core/IMessageHandle.h"
#include "gameplay/AssistantCharacter.h"
#include "platform/Component.h"
#include "platform/Record.h"

namespace hotel {

// A service point of the hotel: tapped by the player, worked at by the assistant.
class MachineBase : public Component, public IMessageHandle {
 public:
  int id = 0;
  Ref<AssistantCharacter> character;
  Ref<GameObject> target;  // where the assistant stands to work
  bool isMachineUnlocked = false;
  bool isPlaying = false;
  float workDurationBase = 2;
  float workDuration = 2;
  float timeRemain = 0;
  bool isWorkDone = true;

  virtual void Work() = 0;
  virtual void CompleteWork() = 0;

  // 0.5 while the work-speed boost is active in this level, else 1.
  static float TimeMultiplier();
  // 2 while the double-coin boost is active, else 1.
  static int CoinMultiplier();

  HOTEL_FIELDS(id, character, target)
};

}  // namespace hotel
