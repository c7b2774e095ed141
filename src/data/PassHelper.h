#pragma once
#include <vector>

#include "platform/Record.h"

namespace hotel {

// Help given to a player after repeated losses; one entry per count of losses in a row.
struct HelperData {
  int id = 0;                 // the loss count it serves; 4 also serves 5 and more
  int speedMult = 0;          // assistant speed x (1 + speedMult / 100)
  int maxQueue = 0;           // replaces the level's maxQueueCount when not 0
  int orderIntervalPlus = 0;  // seconds added to the level's orderInterval
  int workTimeMult = 0;       // machine work time x (1 - workTimeMult / 100)
  int greenTimePlus = 0;      // seconds added to the first patience phase
  HOTEL_FIELDS(id, speedMult, maxQueue, orderIntervalPlus, workTimeMult, greenTimePlus)
};

struct PassHelper {
  std::vector<HelperData> passHelpers;
  HOTEL_FIELDS(passHelpers)
};

}  // namespace hotel
