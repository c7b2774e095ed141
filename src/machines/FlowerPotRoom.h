#pragma once
#include "machines/MachineBase.h"

namespace hotel {

class Food;
class RestRoom;

// The pot place of a room. A fresh pot put here serves the room's flower order and
// wilts after the work time; the rotten pot must then be taken away.
class FlowerPotRoom : public MachineBase {
 public:
  static constexpr float kWiltSeconds = 2;

  int state = 0;  // 0 empty, 1 holds a pot
  int freshItemId = 0;
  int rottenItemId = 0;
  Ref<GameObject> spawnPos;
  Ref<RestRoom> room;
  Ref<Food> activeFood;

  HOTEL_FIELDS_WITH_BASE(MachineBase, freshItemId, rottenItemId, spawnPos, room)

  bool HoldsFresh() const;
  bool HoldsRotten() const;

  void OnSelect() override { OnSelectMachine(); }
  void OnSelectMachine();
  // A rotten pot here and a free hand, or an empty place and a fresh pot in hand.
  bool CanCharacterInteract(int) const;
  void Work() override;
  // The magic boost: a rotten pot is fresh again.
  void CompleteWork() override;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  // Locked, it hears nothing; it also serves its room's flower order.
  bool ListensWhileLocked() const override { return false; }
  void OnLevelStart() override;
  void OnOtherMessage(const Message& message) override;

 private:
  void PlacePot(int itemId);
  void ServeRoomIfOrdered();
  Routine Exchange();
};

}  // namespace hotel
