#pragma once
#include <array>
#include <vector>

#include "machines/MachineBase.h"
#include "machines/MachineStates.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Color.h"

namespace hotel {

class CustomerController;
class CommandIndexTag;
class RoundClockController;
class HotelProduct;
struct RoomData;

// A guest room: takes one guest for its stay, shows its orders with a patience clock,
// pays for what is delivered, and is left dirty until cleaned.
class RestRoom : public MachineBase {
 public:
  // The two later phases of an order's patience, seconds.
  static constexpr float kOrderYellow = 7;
  static constexpr float kOrderRed = 4;

  int cleanRoomId = 0;
  int cleanItemId = 0;
  RoomState state = RoomState::Idle;
  float timeEslapse = 0;
  bool timeManipulated = false;
  Ref<RoundClockController> clock;
  Ref<GameObject> arrowEffect, trash, doorKnob, fxRoom, door;
  Ref<Template> cleaningEffect, sleepEffect, tidyEffect;
  bool hasRestAnim = false;
  AudioClip takeRoomClip;
  std::vector<Color> fxRoomColors;  // highlight: [0] free room, [1] taken or dirty
  Ref<CustomerController> currentCustomer;
  std::array<float, 3> waitTimes{0, 0, 0};
  int currentActiveOrder = -1;
  int currentOrderIndex = 0;
  std::vector<bool> ordersRecord;
  Ref<HotelProduct> activeProp;
  Ref<GameObject> activeEffect;
  float workTimeEslapse = 0;
  // Whether the highlight is on, and its colour now.
  bool focusShown = false;
  Color focusColor;

  int CurrentActiveOrder() const { return currentActiveOrder; }
  GameObject* Target() const { return target.Get(); }

  void OnSelect() override { OnSelectRoom(); }
  void OnSelectRoom();
  void ShowFocusEffect(bool visibility);
  void CustomerTakeRoom(CustomerController* customer);
  void DoOrders();
  void Work() override;
  void CompleteOrderWork();
  // The magic boost: a dirty room is clean at once.
  void CompleteWork() override;
  void MakeRoomDirty();
  void SetWaitingRed();
  void CloseDoor(bool isClosing);
  bool AssistantHaveItem(int itemId) const;

  // The room's table record and upgrade level (at least 1).
  const RoomData* RoomRecord() const;

  void OnEnable() override;
  void OnDisable() override;

  HOTEL_FIELDS_WITH_BASE(MachineBase, cleanRoomId, cleanItemId, timeManipulated, clock, arrowEffect, trash, doorKnob,
                         fxRoom, door, cleaningEffect, sleepEffect, tidyEffect, hasRestAnim, takeRoomClip, fxRoomColors)

 protected:
  // Start: cleaning takes the cleaning station's time; the end also clears the order.
  void OnLevelStart() override;
  void OnLevelEnd() override;

 private:
  void InitMachine();
  Routine TakeRoomRoutine(Ref<CustomerController> customer);
  Routine IterateOrders();
  Routine Order();
  Routine ProcessOrderWork();
  Routine ProcessCleanUpWork();
  Vec3 EffectPosition() const;
};

}  // namespace hotel
