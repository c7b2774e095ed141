#pragma once
#include <string>
#include <vector>

#include "data/BoostData.h"
#include "gameplay/CustomerController.h"
#include "machines/RestRoom.h"
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"

namespace hotel {

// Sets a level up in a prepared situation, 0.1 s of game time after it starts: a guest
// already ordering in a room, dirty rooms, guests already in the check-in line. The
// prepared guests count towards the level's total like spawned ones.
class PrepareLevelForTutorial : public Component {
 public:
  static constexpr double kDelay = 0.1;
  Ref<CustomerController> customerController;
  std::vector<Ref<CustomerController>> waitingCustomers;
  Ref<RestRoom> restRoom;
  std::vector<Ref<RestRoom>> dirtyRooms;

  HOTEL_FIELDS(customerController, waitingCustomers, restRoom, dirtyRooms)

  void Start() override;
  void Prepare();

 private:
  static Routine PrepareLater(Ref<PrepareLevelForTutorial> self);
  bool done_ = false;
};

// Gives the player one boost of `type` when it starts (the boost the next step shows).
class FreeBoosterTutorial : public Component {
 public:
  BoostType type = BoostType::Candy;
  HOTEL_FIELDS(type)
  void Start() override;
};

// Overlay buttons for the boost picker and the play button under the overlay.
class BoosterTutorial : public Component {
 public:
  std::string booster = "PlayPanelState";  // path of the boost picker's object
  std::string playPanel = "PlayPanelState";
  double timeStamp = -1000;  // game time of the last play tap

  HOTEL_FIELDS(booster, playPanel)

  // Each boost picker opens this tutorial the first time its boost is unlocked; a second
  // one opened beside a showing one says the same and goes.
  void OnEnable() override;
  void OnDisable() override;
  void OnClickBooster();
  // At most once per second of game time.
  void OnClickPlay();
};

// The overlay button over the second-chance offer (free the first time).
class SecondChanceTutorial : public Component {
 public:
  std::string secondChance = "LevelCanvas/SubStates/SecondChanceState";
  HOTEL_FIELDS(secondChance)
  void OnClickSecondChance();
};

}  // namespace hotel
