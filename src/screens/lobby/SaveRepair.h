#pragma once
#include <string>
#include <vector>

#include "data/GameData.h"

namespace hotel {

class LevelDataController;

// Brings the energy and progress of a loaded save into the ranges the lobby relies
// on, so that a damaged or edited file plays on instead of misleading the game:
// hearts outside 0..5, negative currencies or unlimited energy, time stamps in the
// future or not numbers, and won marks on levels the tables do not have (which would
// send the player past every real level). Each repair is logged; the caller saves.
class SaveRepair {
 public:
  // The repairs made, one line each; empty when the save was in range.
  static std::vector<std::string> Clamp(GameData& data, double utcNow, const LevelDataController* levels);
};

}  // namespace hotel
