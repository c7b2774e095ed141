#pragma once
#include <array>
#include <vector>

#include "machines/MachineBase.h"
#include "machines/MachineStates.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"

namespace hotel {

class CustomerController;
class CommandIndexTag;
class RoundClockController;
class HotelProduct;

// A guest room: takes one guest for its stay, shows its orders with a patience clock,
// pays for what is delivered, and is left dirty until cleaned.
class RestRoom : public MachineBase {
 public:
  int cleanRoomId = 0;
  int cleanItemId = 0;
  RoomState state = RoomState::Idle;
  float timeEslapse = 0;
  bool timeManipulated = false;
  Ref<RoundClockController> clock;
  Ref<RoundClockController> workClockNormal, workClockBoost, workClock;
  Ref<GameObject> arrowEffect, trash, doorKnob, fxRoom, door;
  Ref<Template> cleaningEffect, sleepEffect, tidyEffect, upgradeBurst;
  Ref<CommandIndexTag> indexTag;
  bool hasRestAnim = false;
  AudioClip takeRoomClip;
  Ref<CustomerController> currentCustomer;
  std::array<float, 3> waitTimes{0, 0, 0};
  int currentActiveOrder = -1;
  int currentOrderIndex = 0;
  std::vector<bool> ordersRecord;
  Ref<HotelProduct> activeProp;
  Ref<GameObject> activeEffect;
  float workTimeEslapse = 0;
  // Whether the highlight is on, and in which colour index (0 free, 1 taken).
  bool focusShown = false;
  int focusColor = 0;

  int CurrentActiveOrder() const { return currentActiveOrder; }
  GameObject* Target() const { return target.Get(); }

  void OnSelectRoom();
  void ShowFocusEffect(bool visibility);
  void CustomerTakeRoom(CustomerController* customer);
  void DoOrders();
  void Work() override;
  void CompleteOrderWork();
  void CompleteWork() override;
  void MakeRoomDirty();
  void SetWaitingRed();
  void CloseDoor(bool isClosing);
  bool AssistantHaveItem(int itemId) const;

  void Handle(const Message& message) override;
  void OnEnable() override;
  void OnDisable() override;

  HOTEL_FIELDS_WITH_BASE(MachineBase, cleanRoomId, cleanItemId, timeManipulated, clock, workClockNormal,
                         workClockBoost, arrowEffect, trash, doorKnob, fxRoom, door, cleaningEffect, sleepEffect,
                         tidyEffect, upgradeBurst, indexTag, hasRestAnim, takeRoomClip)
};

}  // namespace hotel
