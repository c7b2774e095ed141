#pragma once
#include "machines/MachineBase.h"

namespace hotel {

class Food;

// A place on the flower shelf: holds a pot the assistant can take, or takes one back.
// Upgrading the shelf opens more places (those whose index is below its count).
class FlowerPotSpawn : public MachineBase {
 public:
  int state = 1;  // 0 empty, 1 holds a pot
  int freshItemId = 0;
  int rottenItemId = 0;
  int index = 0;  // the place's number on the shelf
  Ref<GameObject> spawnPos;
  Ref<Food> activeFood;

  HOTEL_FIELDS_WITH_BASE(MachineBase, state, freshItemId, rottenItemId, index, spawnPos)

  void OnSelect() override { OnMachineSelect(); }
  void OnMachineSelect();
  // Empty and a pot in hand, or a pot here and a free hand.
  bool CanCharacterInteract(int) const;
  void Work() override;
  void CompleteWork() override {}

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The places of one shelf share its flag, so none of them clears it; no work clock.
  void OnLevelStart() override;
  void OnLevelPlay() override;

 private:
  bool PlacePot(int itemId);
  Routine Exchange();
};

}  // namespace hotel
